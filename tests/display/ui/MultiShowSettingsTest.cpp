/*
 * Drives the multiple-slideshow settings dialog through its public controls and hooks. The tests
 * check that it opens on the stored values and that it suggests the shipped texture without using
 * it. They also check that the texture box stays in step with the file name, that settings are
 * written back only on OK, and that a button press opens the grid picker. Each test builds the
 * dialog over the fixture's settings and its temporary program folder. The picker and the file
 * chooser are replaced by lambdas assigned to the dialog's hooks, so no real dialog or popup
 * opens.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/ui/MultiShowSettingsDialog.h"
#include "model/KivroSettings.h"

namespace {

// Each test gets fresh settings and an empty program folder, so the shipped texture exists only
// after addShippedTexture has been called.
struct MultiShowSettings : ::testing::Test
{
    FakeHome home;
    KivroSettings settings;
    QTemporaryDir program; // the program folder, with or without "Wallpaper/Texture.jpg"

    QString addShippedTexture()
    {
        // The Wallpaper folder is created first because QImage::save does not create missing
        // folders. The 8x8 gray image is then saved as a JPEG, chosen by its suffix, at the path
        // the dialog looks for.
        QDir(program.path()).mkpath("Wallpaper");
        const QString path = program.filePath("Wallpaper/Texture.jpg");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(path);
        return path;
    }
};

} // namespace

TEST_F(MultiShowSettings, OpensOnTheStoredValues)
{
    settings.MultiShowShadow = false;
    settings.SSMultiHorz = 7;
    settings.SSMultiVert = 2;
    settings.ShowPositionInMultiShow = true;
    settings.MultiShowBGFile = "/pictures/cloth.png";
    MultiShowSettingsDialog dlg(settings, program.path());
    EXPECT_EQ(dlg.windowTitle(), "Multiple Slideshow Settings");
    EXPECT_FALSE(dlg.chkMultiShowShadow->isChecked());
    EXPECT_EQ(dlg.chkMultiShowShadow->text(), "Display photo shadows");
    EXPECT_EQ(dlg.spnSSHorzCount->value(), 7);
    EXPECT_EQ(dlg.spnSSVertCount->value(), 2);
    EXPECT_EQ(dlg.spnSSHorzCount->minimum(), 1);
    EXPECT_EQ(dlg.spnSSVertCount->maximum(), 10);
    EXPECT_TRUE(dlg.chkHighlightMultishowSelection->isChecked());
    EXPECT_EQ(dlg.chkHighlightMultishowSelection->text(), "Highlight current image");
    EXPECT_EQ(dlg.edtMultiShowBGFile->text(), "/pictures/cloth.png");
    EXPECT_TRUE(dlg.edtMultiShowBGFile->isReadOnly());
    EXPECT_TRUE(dlg.chkMultiShowBGImage->isChecked());
    EXPECT_EQ(dlg.chkMultiShowBGImage->text(), "Use texture file for background");
    EXPECT_EQ(dlg.lblNote->text(), "Note:  Video files in your playlist will be skipped");
    EXPECT_EQ(dlg.btnSetMS->text(), "Set..");
}

TEST_F(MultiShowSettings, TheShippedTextureIsOnlySuggested)
{
    struct Case
    {
        bool shipped;
        QString stored;
        QString shown;
        bool checked;
        QString okStores;
    };
    // The expected suggestion is the cleaned path, so the dialog must show it in cleaned form for
    // the comparison to hold.
    const QString shipped = QDir::cleanPath(program.path() + "/Wallpaper/Texture.jpg");
    // Rows run in order over one program folder. Once the second row has added the texture it
    // stays there for the third row, where the stored name still wins over the suggestion and
    // comes up ticked.
    const Case cases[] = {
        {false, QString(), QString(), false, QString()}, // nothing anywhere: empty, and OK stores empty
        {true, QString(), shipped, false, QString()},    // suggested but not used until checked
        {true, "/pictures/cloth.png", "/pictures/cloth.png", true, "/pictures/cloth.png"},
    };
    for (const Case& c : cases) {
        if (c.shipped) addShippedTexture();
        settings.MultiShowBGFile = c.stored;
        MultiShowSettingsDialog dlg(settings, program.path());
        EXPECT_EQ(dlg.edtMultiShowBGFile->text(), c.shown);
        EXPECT_EQ(dlg.chkMultiShowBGImage->isChecked(), c.checked);
        // OK is clicked in every row, so the stored value shows that a suggested but unticked
        // texture is never written back.
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(settings.MultiShowBGFile, c.okStores);
    }
}

TEST_F(MultiShowSettings, TheTextureBoxChecksItsBoxWhenItHoldsAName)
{
    MultiShowSettingsDialog dlg(settings, program.path());
    // The hook replaces the file chooser. Its return value is what Browse puts in the read-only
    // edit, and a non-empty name also ticks the box.
    dlg.chooseImageFile = [](const QString&) { return QString("/pictures/linen.jpg"); };
    dlg.btnBrowse->click();
    EXPECT_EQ(dlg.edtMultiShowBGFile->text(), "/pictures/linen.jpg");
    EXPECT_TRUE(dlg.chkMultiShowBGImage->isChecked());
    dlg.chooseImageFile = [](const QString&) { return QString(); }; // cancelled: nothing changes
    dlg.btnBrowse->click();
    EXPECT_EQ(dlg.edtMultiShowBGFile->text(), "/pictures/linen.jpg");
    // Clearing the text unticks the box, so the box follows whether the edit holds a name, not
    // only what Browse does.
    dlg.edtMultiShowBGFile->clear();
    EXPECT_FALSE(dlg.chkMultiShowBGImage->isChecked());
}

TEST_F(MultiShowSettings, OkStoresEveryControlAndCancelNothing)
{
    // The same edits are made once with OK and once with Cancel, each time on default-constructed
    // settings, so Cancel must leave every field at its default.
    for (bool ok : {true, false}) {
        KivroSettings s;
        MultiShowSettingsDialog dlg(s, program.path());
        dlg.chkMultiShowShadow->setChecked(false);
        dlg.spnSSHorzCount->setValue(9);
        dlg.spnSSVertCount->setValue(5);
        dlg.chkHighlightMultishowSelection->setChecked(true);
        dlg.edtMultiShowBGFile->setText("/pictures/felt.bmp");
        dlg.chkMultiShowBGImage->setChecked(false); // a name without the box: no texture
        (ok ? dlg.btnOK : dlg.btnCancel)->click();
        const KivroSettings defaults;
        EXPECT_EQ(s.MultiShowShadow, ok ? false : defaults.MultiShowShadow);
        EXPECT_EQ(s.SSMultiHorz, ok ? 9 : defaults.SSMultiHorz);
        EXPECT_EQ(s.SSMultiVert, ok ? 5 : defaults.SSMultiVert);
        EXPECT_EQ(s.ShowPositionInMultiShow, ok ? true : defaults.ShowPositionInMultiShow);
        // The name is empty in both passes: after OK because the box is unticked, and after Cancel
        // because the default name is empty.
        EXPECT_EQ(s.MultiShowBGFile, QString());
    }
}

TEST_F(MultiShowSettings, SetOpensThePickerBelowTheButtonOnPress)
{
    settings.SSMultiHorz = 3;
    settings.SSMultiVert = 4;
    MultiShowSettingsDialog dlg(settings, program.path());
    dlg.show();
    QApplication::processEvents();
    struct Call
    {
        QPoint at;
        int rows, columns;
    };
    QList<Call> calls;
    // The answer's 6 must land in the horizontal count and its 2 in the vertical one. The picker
    // itself is given rows from the vertical count and columns from the horizontal count.
    GridSizePicker::Selection answer{true, 6, 2};
    dlg.showGridSelection = [&](const QPoint& at, int rows, int columns) {
        calls.append({at, rows, columns});
        return answer;
    };
    // A press, not a click, opens it.
    const QPoint centre = dlg.btnSetMS->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, dlg.btnSetMS->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(dlg.btnSetMS, &press);
    ASSERT_EQ(calls.size(), 1);
    // The picker opens at the button's bottom-left corner in global coordinates, directly below
    // it. With 3 across and 4 down stored, it receives rows 4 and columns 3.
    EXPECT_EQ(calls[0].at, dlg.btnSetMS->mapToGlobal(QPoint(0, dlg.btnSetMS->height())));
    EXPECT_EQ(calls[0].rows, 4);
    EXPECT_EQ(calls[0].columns, 3);
    EXPECT_EQ(dlg.spnSSHorzCount->value(), 6);
    EXPECT_EQ(dlg.spnSSVertCount->value(), 2);
    // The button must not stay drawn as pressed after the picker returns.
    EXPECT_FALSE(dlg.btnSetMS->isDown());

    answer = GridSizePicker::Selection{}; // cancelled: the spins keep their values
    QApplication::sendEvent(dlg.btnSetMS, &press);
    EXPECT_EQ(calls.size(), 2);
    // The second call sees rows 2, the vertical count that the first answer left behind.
    EXPECT_EQ(calls[1].rows, 2);
    EXPECT_EQ(dlg.spnSSHorzCount->value(), 6);
    EXPECT_EQ(dlg.spnSSVertCount->value(), 2);
}
