/*
 * Checks MemoryWallSettingsDialog. The fixture makes Frames and Wallpaper folders under a
 * temporary program folder, routes messages to a script and can add three frame pictures plus one
 * broken file. rows() renders the frame list as each row's text followed by "+" or "-" for its
 * check box. The tests cover listing, an empty folder, pan speeds, the background picture, the
 * preview, validation and saving on OK, and Cancel.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/FrameCatalogue.h"
#include "display/ui/MemoryWallSettingsDialog.h"
#include "model/KivroSettings.h"

namespace {
struct MemoryWallDialog : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    KivroSettings settings;
    QTemporaryDir program;
    FrameCatalogue frames;
    QString framesFolder = program.filePath("Frames/");
    QString wallpaperFolder = program.filePath("Wallpaper/");

    // The scripted messages are installed before any dialog is built, so every message the dialog
    // shows is captured.
    void SetUp() override
    {
        MessageService::install(&messages);
        QDir().mkpath(framesFolder);
        QDir().mkpath(wallpaperFolder);
        frames.setFramesFolder(framesFolder);
    }
    // Uninstalling stops the service pointing at this fixture's messages once the fixture is gone.
    void TearDown() override { MessageService::install(nullptr); }
    // The broken file has a picture extension but text content, so it is still listed but cannot
    // be shown. Names follow "Name - number.ext", and the row text is the part before the dash, so
    // "Oak - 40.jpg" shows as "Oak ".
    void addFrames()
    {
        QImage frame(100, 100, QImage::Format_RGB32);
        frame.fill(Qt::darkYellow);
        for (const char* name : {"Oak - 40.jpg", "Gilded - 56.jpg", "Silver - 24.png"})
            frame.save(framesFolder + name);
        writeFile(framesFolder + "Broken - 10.png", "not a picture");
    }
    QStringList rows(const MemoryWallSettingsDialog& dlg) const
    {
        QStringList out;
        for (int i = 0; i < dlg.cbxFrames->count(); ++i)
            out << dlg.cbxFrames->item(i)->text() +
                       (dlg.cbxFrames->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return out;
    }
};
} // namespace

// Rows are sorted by name. With no in-use list every frame is checked, including Broken; once a
// list is set, only the frames in it are checked.
TEST_F(MemoryWallDialog, ListsTheFramesByDisplayNameCheckedWhenInUse)
{
    addFrames();
    MemoryWallSettingsDialog all(settings, frames, wallpaperFolder);
    EXPECT_EQ(all.windowTitle(), "Memory Wall Effect Settings");
    EXPECT_EQ(rows(all), QStringList({"Broken +", "Gilded +", "Oak +", "Silver +"})); // no list: every frame

    frames.setFramesInUse({"Oak - 40.jpg", "Silver - 24.png"});
    MemoryWallSettingsDialog some(settings, frames, wallpaperFolder);
    EXPECT_EQ(rows(some), QStringList({"Broken -", "Gilded -", "Oak +", "Silver +"}));
}

// With no frames, showing the dialog raises an error but leaves it open, and OK with nothing
// checked only informs the user and keeps the dialog open.
TEST_F(MemoryWallDialog, EmptyFramesFolderSaysSoAndStaysOpen)
{
    MemoryWallSettingsDialog dlg(settings, frames, wallpaperFolder);
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Error);
    EXPECT_EQ(messages.shown[0].text, "No frames were found.  Please reinstall Kivro.");
    EXPECT_TRUE(dlg.isVisible());
    dlg.btnOK->click(); // nothing can be checked
    EXPECT_EQ(messages.texts().last(), "You have not selected any picture frames.");
    EXPECT_TRUE(dlg.isVisible());
}

// The five named speeds round-trip unchanged. Any other stored value, such as 2500 or 0, shows as
// Normal and is saved back as 3000 on OK.
TEST_F(MemoryWallDialog, PanSpeedNamesAndValues)
{
    addFrames();
    struct Case
    {
        int stored;
        QString shown;
        int written;
    } cases[] = {{1000, "Very Fast", 1000}, {2000, "Fast", 2000},      {3000, "Normal", 3000},
                 {4500, "Slow", 4500},      {6000, "Very Slow", 6000}, {2500, "Normal", 3000},
                 {0, "Normal", 3000}};
    for (const Case& c : cases) {
        settings.MemoryWallTransDuration = c.stored;
        MemoryWallSettingsDialog dlg(settings, frames, wallpaperFolder);
        EXPECT_EQ(dlg.cmbDuration->currentText(), c.shown) << c.stored;
        dlg.btnOK->click();
        EXPECT_EQ(settings.MemoryWallTransDuration, c.written) << c.stored;
    }
}

// A picture named Yellow Shaded Stripes.jpg in the wallpaper folder is offered in the box but left
// unticked, so OK stores no file. A stored file is shown ticked. The last constructor argument is
// the file chooser, and an empty answer from it leaves the box unchanged.
TEST_F(MemoryWallDialog, WallpaperSetOrSuggested)
{
    addFrames();
    MemoryWallSettingsDialog none(settings, frames, wallpaperFolder);
    EXPECT_TRUE(none.edtMemoryWallBGFile->text().isEmpty());
    EXPECT_FALSE(none.chkMemoryWallBGImage->isChecked());

    const QString stripes = wallpaperFolder + "Yellow Shaded Stripes.jpg";
    QImage(8, 8, QImage::Format_RGB32).save(stripes);
    MemoryWallSettingsDialog suggested(settings, frames, wallpaperFolder);
    EXPECT_EQ(suggested.edtMemoryWallBGFile->text(), stripes);
    EXPECT_FALSE(suggested.chkMemoryWallBGImage->isChecked());
    suggested.btnOK->click();
    EXPECT_TRUE(settings.MemoryWallBGFile.isEmpty());

    settings.MemoryWallBGFile = "/walls/mine.jpg";
    MemoryWallSettingsDialog stored(settings, frames, wallpaperFolder, [] { return QString(); });
    EXPECT_EQ(stored.edtMemoryWallBGFile->text(), "/walls/mine.jpg");
    EXPECT_TRUE(stored.chkMemoryWallBGImage->isChecked());
    stored.btnBrowse->click(); // cancelled: the box keeps its text
    EXPECT_EQ(stored.edtMemoryWallBGFile->text(), "/walls/mine.jpg");
}

TEST_F(MemoryWallDialog, ClickingARowPreviewsTheFrame)
{
    addFrames();
    MemoryWallSettingsDialog dlg(settings, frames, wallpaperFolder);
    // Index 2 is Oak after sorting; a readable frame gives a preview, while Broken clears it.
    dlg.cbxFramesClick(dlg.cbxFrames->item(2)); // Oak
    EXPECT_FALSE(dlg.framePreview->pixmap().isNull());
    dlg.cbxFramesClick(dlg.cbxFrames->item(0)); // Broken: cleared
    EXPECT_TRUE(dlg.framePreview->pixmap().isNull());
}

// With every frame unchecked, OK shows an information message and does not accept. After Silver
// and then Gilded are checked, the saved list follows row order rather than the order of checking.
// The chooser's path also ticks the background box, and Slow is saved as 4500.
TEST_F(MemoryWallDialog, OkNeedsAFrameAndThenTakesEverythingOver)
{
    addFrames();
    MemoryWallSettingsDialog dlg(settings, frames, wallpaperFolder,
                                 [] { return QStringLiteral("/walls/Cork.jpg"); });
    for (int i = 0; i < dlg.cbxFrames->count(); ++i)
        dlg.cbxFrames->item(i)->setCheckState(Qt::Unchecked);
    dlg.btnOK->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Information);
    EXPECT_EQ(messages.shown[0].text, "You have not selected any picture frames.");
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    dlg.cbxFrames->item(3)->setCheckState(Qt::Checked); // Silver
    dlg.cbxFrames->item(1)->setCheckState(Qt::Checked); // Gilded
    dlg.btnBrowse->click();
    EXPECT_TRUE(dlg.chkMemoryWallBGImage->isChecked());
    dlg.spnMemoryWallImageSize->setValue(60);
    dlg.spnMemoryWallMaxBAndW->setValue(20);
    dlg.cmbDuration->setCurrentText("Slow");
    EXPECT_EQ(dlg.spnMemoryWallImageSize->singleStep(), 5);
    EXPECT_EQ(dlg.spnMemoryWallMaxBAndW->maximum(), 100);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(frames.framesInUse(), QStringList({"Gilded - 56.jpg", "Silver - 24.png"})); // list order
    EXPECT_EQ(settings.MemoryWallBGFile, "/walls/Cork.jpg");
    EXPECT_EQ(settings.MemoryWallImageSize, 60);
    EXPECT_EQ(settings.MemoryWallMaxBAndW, 20);
    EXPECT_EQ(settings.MemoryWallTransDuration, 4500);
}

// Changes made in the dialog reach neither the frame list nor the settings when Cancel is clicked.
TEST_F(MemoryWallDialog, CancelChangesNothing)
{
    addFrames();
    frames.setFramesInUse({"Oak - 40.jpg"});
    settings.MemoryWallTransDuration = 2000;
    MemoryWallSettingsDialog dlg(settings, frames, wallpaperFolder);
    dlg.cbxFrames->item(1)->setCheckState(Qt::Checked);
    dlg.cmbDuration->setCurrentText("Very Slow");
    dlg.btnCancel->click();
    EXPECT_EQ(frames.framesInUse(), QStringList({"Oak - 40.jpg"}));
    EXPECT_EQ(settings.MemoryWallTransDuration, 2000);
}
