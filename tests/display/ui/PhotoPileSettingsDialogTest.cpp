/*
 * Checks the photo pile settings dialog: its four spin boxes with their ranges and step of five,
 * and the background texture, which is either stored or suggested from a wallpaper folder. It also
 * checks that OK writes every control back while Cancel writes nothing. The dialog is built over
 * the fixture's settings and a temporary folder holding one picture, "Light Wood.jpg". An optional
 * third argument supplies the Browse result, so no file dialog opens.
 */
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/ui/PhotoPileSettingsDialog.h"
#include "model/KivroSettings.h"

namespace {
struct PhotoPileSettingsDialogTest : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    KivroSettings settings;
    QTemporaryDir wallpaper;
    QString lightWood;
    void SetUp() override
    {
        // The scripted message service is installed for each test and removed in TearDown, so
        // nothing reaches it after the fixture is gone.
        MessageService::install(&messages);
        lightWood = wallpaper.filePath("Light Wood.jpg");
        // A 32x32 picture is written, so the folder holds a real image under that name.
        QImage(32, 32, QImage::Format_RGB32).save(lightWood);
    }
    void TearDown() override { MessageService::install(nullptr); }
};
} // namespace

TEST_F(PhotoPileSettingsDialogTest, ShowsTheSettingsWithStepsOfFive)
{
    settings.MaximumPileOfPix = 3;
    settings.PileOfPixImageSize = 40;
    settings.PileOfPixMaxRotate = 30;
    settings.PileOfPixMaxBAndW = 15;
    PhotoPileSettingsDialog dlg(settings, wallpaper.path());
    EXPECT_EQ(dlg.windowTitle(), "Photo Pile Settings");
    struct Case
    {
        QSpinBox* box;
        int value, low, high;
    } cases[] = {{dlg.spnMaximumPileOfPix, 3, 1, 5000},
                 {dlg.spnPileOfPixImageSize, 40, 10, 90},
                 {dlg.spnPileOfPixMaxRotate, 30, 0, 180},
                 {dlg.spnPileOfPixMaxBAndW, 15, 0, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->value(), c.value);
        EXPECT_EQ(c.box->minimum(), c.low);
        EXPECT_EQ(c.box->maximum(), c.high);
        EXPECT_EQ(c.box->singleStep(), 5);
        // stepUp must add exactly one step, capped at the maximum. For example, a rotation of 30
        // becomes 35, which is within 180.
        c.box->stepUp();
        EXPECT_EQ(c.box->value(), qMin(c.value + 5, c.high));
    }
}

TEST_F(PhotoPileSettingsDialogTest, TextureSetOrSuggested)
{
    struct Case
    {
        const char* what;
        QString stored;
        bool wallpaperThere;
        QString shown;
        bool checked;
    } cases[] = {
        {"stored", "/pictures/mine.jpg", true, "/pictures/mine.jpg", true},
        {"suggested", "", true, "LIGHTWOOD", false},
        {"nothing to suggest", "", false, "", false},
    };
    for (const Case& c : cases) {
        settings.PileOfPixBGFile = c.stored;
        PhotoPileSettingsDialog dlg(settings,
                                    c.wallpaperThere ? wallpaper.path() : wallpaper.filePath("none"));
        // LIGHTWOOD in the table marks the fixture's picture path, which is substituted here.
        EXPECT_EQ(dlg.edtPOPBGFile->text(), c.shown == "LIGHTWOOD" ? lightWood : c.shown) << c.what;
        EXPECT_EQ(dlg.chkPOPBGImage->isChecked(), c.checked) << c.what;
        EXPECT_TRUE(dlg.edtPOPBGFile->isReadOnly());
        // OK with a suggestion left unchecked stores no texture.
        dlg.btnOK->click();
        // The stored row keeps its own name, and both other rows end with an empty setting.
        EXPECT_EQ(settings.PileOfPixBGFile, c.checked ? c.stored : QString()) << c.what;
    }
}

TEST_F(PhotoPileSettingsDialogTest, BrowseChecksAndOkTakesEverythingOver)
{
    PhotoPileSettingsDialog dlg(settings, wallpaper.path(),
                                [] { return QStringLiteral("/chosen/Cork.jpg"); });
    // Browse fills the edit from the supplied function and ticks the box. Clearing the edit
    // unticks it, and the second Browse ticks it again before OK.
    dlg.btnBrowse->click();
    EXPECT_EQ(dlg.edtPOPBGFile->text(), "/chosen/Cork.jpg");
    EXPECT_TRUE(dlg.chkPOPBGImage->isChecked());
    dlg.edtPOPBGFile->clear();
    EXPECT_FALSE(dlg.chkPOPBGImage->isChecked());
    dlg.btnBrowse->click();
    dlg.spnMaximumPileOfPix->setValue(3);
    dlg.spnPileOfPixImageSize->setValue(55);
    dlg.spnPileOfPixMaxRotate->setValue(0);
    dlg.spnPileOfPixMaxBAndW->setValue(100);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(settings.MaximumPileOfPix, 3);
    EXPECT_EQ(settings.PileOfPixImageSize, 55);
    EXPECT_EQ(settings.PileOfPixMaxRotate, 0);
    EXPECT_EQ(settings.PileOfPixMaxBAndW, 100);
    EXPECT_EQ(settings.PileOfPixBGFile, "/chosen/Cork.jpg");
}

TEST_F(PhotoPileSettingsDialogTest, CancelChangesNothing)
{
    settings.PileOfPixBGFile = "/kept.jpg";
    // A full copy is taken before any change, so the fields can be compared afterwards.
    const KivroSettings before = settings;
    PhotoPileSettingsDialog dlg(settings, wallpaper.path(), [] { return QStringLiteral("/other.jpg"); });
    dlg.btnBrowse->click();
    dlg.spnMaximumPileOfPix->setValue(7);
    // Browse, a new count and an unticked box all happen before Cancel, and none of them may reach
    // the settings.
    dlg.chkPOPBGImage->setChecked(false);
    dlg.btnCancel->click();
    EXPECT_EQ(settings.MaximumPileOfPix, before.MaximumPileOfPix);
    EXPECT_EQ(settings.PileOfPixBGFile, "/kept.jpg");
}
