/*
 * Checks how TransitionPickerDialog reads and writes the word-transition settings held in a
 * fixture-owned KivroSettings. A stored word in double quotes opens as a whole word (display index
 * 0); one without them opens as each letter in sequence (index 1). OK strips or adds the quotes to
 * match the chosen display and writes the remaining options; Cancel and Escape write nothing.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "transitions/ui/TransitionPickerDialog.h"
#include "model/KivroSettings.h"

namespace {

struct TransitionPickerDialogTest : ::testing::Test
{
    FakeHome home;
    KivroSettings settings;
};

} // namespace

TEST_F(TransitionPickerDialogTest, OpensOnTheStoredWord)
{
    struct Case
    {
        const char* stored;
        const char* shown;
        int display;
    };
    // A word with only a leading quote still opens as a whole word, with that quote removed.
    const Case cases[] = {
        {"\"Hello\"", "Hello", 0}, {"Hello", "Hello", 1}, {"\":)\"", ":)", 0}, {"\"Half", "Half", 0}};
    for (const Case& c : cases) {
        settings.WordTransitionText = QString::fromUtf8(c.stored);
        settings.WordTransitionItalic = true;
        TransitionPickerDialog dlg(settings);
        EXPECT_EQ(dlg.edtWordTransitionText_->text(), c.shown);
        EXPECT_EQ(dlg.cmbWordDisplay->currentIndex(), c.display);
        EXPECT_EQ(dlg.cmbWordDisplay->itemText(1), "Each letter in sequence (where possible)");
        // Bold is set without the test touching it, so bold is on in the settings as first built.
        EXPECT_TRUE(dlg.chkBold->isChecked());
        EXPECT_TRUE(dlg.chkItalic->isChecked());
        EXPECT_FALSE(dlg.chkUnderline->isChecked());
        EXPECT_EQ(dlg.edtWordTransitionText_->maxLength(), 40);
    }
}

TEST_F(TransitionPickerDialogTest, OkStoresTheWordWithItsQuoting)
{
    struct Case
    {
        const char* typed;
        int display;
        const char* stored;
    };
    // Empty text stores a quoted ":)" whatever display is chosen.
    const Case cases[] = {{"Hi", 0, "\"Hi\""}, {"Hi", 1, "Hi"}, {"", 0, "\":)\""}, {"", 1, "\":)\""}};
    for (const Case& c : cases) {
        TransitionPickerDialog dlg(settings);
        dlg.edtWordTransitionText_->setText(QString::fromUtf8(c.typed));
        dlg.cmbWordDisplay->setCurrentIndex(c.display);
        dlg.chkAllowAlternativeTransitions->setChecked(true);
        dlg.chkBold->setChecked(false);
        dlg.chkUnderline->setChecked(true);
        dlg.btnOK->click();
        EXPECT_EQ(settings.WordTransitionText, QString::fromUtf8(c.stored));
        EXPECT_TRUE(settings.AllowAlternativeTransitions);
        EXPECT_FALSE(settings.WordTransitionBold);
        EXPECT_TRUE(settings.WordTransitionUnderline);
        // The stored face survives OK as long as the font box was not changed.
        EXPECT_EQ(settings.WordTransitionFont, "Tahoma"); // kept: no other face was picked
    }
    TransitionPickerDialog dlg(settings);
    // Picks a face other than the current one: item 1 when item 0 is current and more items exist,
    // otherwise item 0.
    QFont other = dlg.cmbFonts->itemText(0) == dlg.cmbFonts->currentText() && dlg.cmbFonts->count() > 1
                      ? QFont(dlg.cmbFonts->itemText(1))
                      : QFont(dlg.cmbFonts->itemText(0));
    dlg.cmbFonts->setCurrentFont(other);
    dlg.btnOK->click();
    EXPECT_EQ(settings.WordTransitionFont, dlg.cmbFonts->currentFont().family());
}

TEST_F(TransitionPickerDialogTest, CancelAndEscapeChangeNothing)
{
    {
        TransitionPickerDialog dlg(settings);
        dlg.edtWordTransitionText_->setText("changed");
        dlg.chkAllowAlternativeTransitions->setChecked(true);
        dlg.btnCancel->click();
    }
    TransitionPickerDialog dlg(settings);
    dlg.show();
    dlg.edtWordTransitionText_->setText("changed");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // Only the release is sent, and it is enough to close this dialog.
    QApplication::sendEvent(&dlg, &release);
    EXPECT_FALSE(dlg.isVisible());
    // ":)" and alternative transitions off are the values the fixture's settings started with.
    EXPECT_EQ(settings.WordTransitionText, ":)");
    EXPECT_FALSE(settings.AllowAlternativeTransitions);
}
