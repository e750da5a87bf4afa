/*
 * Drives MusicPage over a real MusicPlaylist. The music box is ticked only while the playlist has
 * entries, and adding files ticks it. Moving and removing rows edit the playlist and keep a
 * selection, clearing more than ten entries asks first, and applySettings stores the choices. The
 * fixture points page.messages at ScriptedMessages, so each question the page asks is recorded in
 * shown and answered from answers.
 */
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/MusicPlaylist.h"
#include "model/KivroSettings.h"
#include "settings/ui/MusicPage.h"

namespace {
struct MusicPageTest : ::testing::Test
{
    ScriptedMessages messages;
    MusicPlaylist playlist;
    KivroSettings settings;
    // Declared after playlist, so the playlist the page is bound to is already built when the page
    // is; members are built in declaration order.
    MusicPage page{playlist};
    MusicPageTest() { page.messages = &messages; }
};
} // namespace

TEST(MusicPageFilter, NamesTheKnownSoundTypesElseTheCommonOnes)
{
    // Patterns split on semicolons or on commas become *.ext entries; an empty list falls back to
    // a fixed set that starts with *.aif.
    EXPECT_EQ(MusicPage::soundFilter("*.mp3;*.wav;"), "Supported Sound Files (*.mp3 *.wav);;All Files (*)");
    EXPECT_EQ(MusicPage::soundFilter(".ogg, .flac"), "Supported Sound Files (*.ogg *.flac);;All Files (*)");
    EXPECT_TRUE(MusicPage::soundFilter("").startsWith("All Sound Files (*.aif "));
    EXPECT_TRUE(MusicPage::soundFilter("").endsWith(";;All Files (*)"));
}

TEST_F(MusicPageTest, MusicIsOnOnlyWithAPlaylist)
{
    settings.BGMusicEnabled = true;
    page.loadSettings(settings);
    // BGMusicEnabled alone is not enough: with an empty playlist the box stays clear and the list
    // disabled.
    EXPECT_FALSE(page.chkBGMusic->isChecked());
    EXPECT_FALSE(page.lbxBGMusic->isEnabled());
    EXPECT_FALSE(page.chkMuteSystemDuringSS->isHidden());

    playlist.entries = {"/m/a.mp3", "/m/b.mp3"};
    page.loadSettings(settings);
    EXPECT_TRUE(page.chkBGMusic->isChecked());
    EXPECT_TRUE(page.chkMuteSystemDuringSS->isHidden()); // no muting while music plays
    EXPECT_TRUE(page.btnAddSound->isEnabled());
    EXPECT_FALSE(page.btnRemoveBG->isEnabled()); // nothing selected
    page.lbxBGMusic->setCurrentRow(1);
    EXPECT_TRUE(page.btnRemoveBG->isEnabled());
    EXPECT_TRUE(page.bkmkup->isEnabled());
}

TEST_F(MusicPageTest, AddingFilesSwitchesMusicOnAndEditsFollowTheList)
{
    page.loadSettings(settings);
    // Replaces the file dialog, so addSoundFiles gets these three paths without opening a window.
    page.chooseSoundFiles = [](const QString&) { return QStringList{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}; };
    page.addSoundFiles(); // as the question on applying does, with music still off
    EXPECT_TRUE(page.chkBGMusic->isChecked());
    ASSERT_EQ(page.lbxBGMusic->count(), 3);

    page.lbxBGMusic->setCurrentRow(0);
    page.bkmkup->click(); // wraps to the end
    // a, b, c becomes b, c, a, and the selection follows the moved entry to row 2.
    EXPECT_EQ(playlist.entries, QStringList({"/m/b.mp3", "/m/c.mp3", "/m/a.mp3"}));
    EXPECT_EQ(page.lbxBGMusic->currentRow(), 2);
    page.btnRemoveBG->click();
    EXPECT_EQ(playlist.entries, QStringList({"/m/b.mp3", "/m/c.mp3"}));
    // Removing the last row selects the new last row.
    EXPECT_EQ(page.lbxBGMusic->selectedItems().value(0)->text(), "/m/c.mp3");
}

TEST_F(MusicPageTest, ClearingMoreThanTenEntriesAsksFirst)
{
    for (int i = 0; i < 11; ++i)
        playlist.entries << QString("/m/%1.mp3").arg(i);
    settings.BGMusicEnabled = true;
    page.loadSettings(settings);
    // Answers are taken in order; Cancel leaves all 11 entries.
    messages.answers = {MessageService::Cancel};
    page.btnClearSounds->click();
    EXPECT_EQ(playlist.count(), 11);
    messages.answers = {MessageService::Ok};
    page.btnClearSounds->click();
    EXPECT_TRUE(playlist.isEmpty());
    EXPECT_EQ(messages.shown.size(), 2);

    playlist.entries = {"/m/a.mp3"};
    // refreshList brings the list widget in line with the entry set directly on the playlist.
    page.refreshList();
    page.btnClearSounds->click(); // ten or fewer: no question
    EXPECT_TRUE(playlist.isEmpty());
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST_F(MusicPageTest, ApplyStoresTheThreeChoices)
{
    playlist.entries = {"/m/a.mp3"};
    page.loadSettings(settings);
    page.chkBGMusic->setChecked(true);
    page.chkSoundRandom->setChecked(true);
    ASSERT_TRUE(page.applySettings(settings));
    EXPECT_TRUE(settings.BGMusicEnabled);
    EXPECT_TRUE(settings.BGMusicRandom);
    page.chkBGMusic->setChecked(false);
    page.chkMuteSystemDuringSS->setChecked(true);
    ASSERT_TRUE(page.applySettings(settings));
    EXPECT_FALSE(settings.BGMusicEnabled);
    EXPECT_TRUE(settings.MuteSystemDuringSS);
}
