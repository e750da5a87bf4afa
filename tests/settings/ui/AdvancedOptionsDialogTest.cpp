/*
 * Tests for the advanced options dialog, driven through its public controls and replaceable hook
 * members. The fixture installs ScriptedMessages as the message service so notes and warnings are
 * recorded, and resets the once-per-run sensitivity note. It also gives KivroSettings distinct
 * values so each control's fill can be told apart. Each test builds the dialog over settings,
 * DataFolders and the dimensions map, calls fill to load the controls, then changes controls or
 * clicks buttons and checks what reached settings. Hooks such as saveSettings, toolbarShown and
 * clearThumbnailCaches are replaced with lambdas that count calls or capture their arguments.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "ModalDialog.h"
#include "TestSupport.h"
#include "components/PersistentStringMap.h"
#include "model/KivroSettings.h"
#include "settings/DataFolders.h"
#include "settings/ui/AdvancedOptionsDialog.h"

namespace {

struct AdvancedOptionsDialogTest : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    DataFolders folders;
    PersistentStringMap dimensions;
    KivroSettings settings;

    void SetUp() override
    {
        MessageService::install(&messages);
        // The note otherwise appears only once per run, so resetting it makes every test start as
        // a fresh run.
        AdvancedOptionsDialog::resetSensitivityNote();
        settings.ThumbnailWidth = 120;
        settings.ThumbnailHeight = 70;
        settings.ImageDisplayWidth = 425;
        settings.ImageDisplayHeight = 350;
        // 1000 matches the "High" item exactly, which the fill test relies on.
        settings.DiskCacheMaxCount = 1000;
        settings.formats.ImageFormat = "*.jpg;*.png;";
        settings.formats.VideoFormat = "*.avi;";
        settings.formats.SoundFormat = "*.mp3;";
        settings.formats.TextFormat = "*.txt;";
        settings.formats.OfficeFormat = "*.pdf;";
        settings.UseMouseWheel = true;
        settings.Sensitivity = 7;
        settings.OnlyEscCanCancelSS = false;
        settings.HideFileExt = true;
        settings.ShowHiddenFiles = true;
        settings.DataPath = home.file("data/");
    }
    // Uninstalling keeps later code from reporting into a fixture that no longer exists.
    void TearDown() override { MessageService::install(nullptr); }
};

// Sets every control to a value unlike the fixture's, so a test can tell whether OK stored them or
// Cancel dropped them. Index 0 of the cache box is "No Stored Thumbnails", which OK stores as a
// count of 0.
void changeEverything(AdvancedOptionsDialog& dlg)
{
    dlg.trkThumbWidth->setValue(150);
    dlg.trkThumbHeight->setValue(60);
    dlg.spnLargeWidth->setValue(800);
    dlg.spnLargeHeight->setValue(600);
    dlg.cmbDiskCache->setCurrentIndex(0);
    dlg.chkUseMouseWheel->setChecked(false);
    dlg.trkThreshold->setValue(15);
    dlg.chkOnlyEscCanCancelSS->setChecked(true);
    dlg.chkShowExtensions->setChecked(false);
    dlg.chkShowHidden->setChecked(false);
    dlg.edtImageFormats->setText("*.gif;");
    dlg.edtDataPath->setText("/elsewhere/");
}

} // namespace

TEST_F(AdvancedOptionsDialogTest, NamesEveryControlByItsText)
{
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    EXPECT_EQ(dlg.windowTitle(), "Advanced Options");
    ASSERT_EQ(dlg.tabs->count(), 3);
    EXPECT_EQ(dlg.tabs->tabText(0), "Thumbnails");
    EXPECT_EQ(dlg.tabs->tabText(1), "File Types");
    EXPECT_EQ(dlg.tabs->tabText(2), "Advanced");
    EXPECT_EQ(dlg.tabs->currentIndex(), 0);
    // The buttons and texts lists pair up by position. Each button's accessible name must equal
    // its visible text.
    const QList<QAbstractButton*> buttons = {dlg.btnDefault,
                                             dlg.chkShowExtensions,
                                             dlg.chkShowHidden,
                                             dlg.btnBuildExtensions,
                                             dlg.chkUseMouseWheel,
                                             dlg.chkOnlyEscCanCancelSS,
                                             dlg.btnClearCache,
                                             dlg.btnSetDatPath,
                                             dlg.btnOK,
                                             dlg.btnCancel,
                                             dlg.btnHelp};
    const QStringList texts = {"Default",
                               "Show file extensions",
                               "Show \"Hidden\" Files",
                               "Expand Format Support",
                               "Enable support for Wheel Mouse navigation",
                               "Only cancel the screen saver when \"Esc\" is pressed",
                               "Clear Cache",
                               "Specify...",
                               "OK",
                               "Cancel",
                               "Help"};
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), texts[i]);
        EXPECT_EQ(buttons[i]->accessibleName(), texts[i]);
    }
    // OK is the default button, so Enter accepts the dialog.
    EXPECT_TRUE(dlg.btnOK->isDefault());
    const QStringList cacheItems = {"No Stored Thumbnails", "Low (200 Thumbnails)",
                                    "Typical (500 Thumbnails)", "High (1000 Thumbnails)",
                                    "Unlimited Storage"};
    ASSERT_EQ(dlg.cmbDiskCache->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dlg.cmbDiskCache->itemText(i), cacheItems[i]);
    EXPECT_EQ(dlg.edtImageFormats->accessibleName(), "Image Formats:");
    EXPECT_EQ(dlg.edtDataPath->accessibleName(), "Settings Storage Folder:");
    EXPECT_EQ(dlg.trkThreshold->minimum(), 3);
    EXPECT_EQ(dlg.trkThreshold->maximum(), 20);
    EXPECT_EQ(dlg.trkThumbWidth->minimum(), 40);
    EXPECT_EQ(dlg.trkThumbHeight->maximum(), 200);
    EXPECT_EQ(dlg.spnLargeWidth->singleStep(), 25);
}

TEST_F(AdvancedOptionsDialogTest, FillsEveryControlFromTheSettings)
{
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.fill();
    EXPECT_EQ(dlg.trkThumbWidth->value(), 120);
    EXPECT_EQ(dlg.trkThumbHeight->value(), 70);
    EXPECT_EQ(dlg.lblThumbSize->text(), "(120,70)");
    EXPECT_EQ(dlg.spnLargeWidth->value(), 425);
    EXPECT_EQ(dlg.spnLargeHeight->value(), 350);
    EXPECT_EQ(dlg.cmbDiskCache->currentText(), "High (1000 Thumbnails)");
    EXPECT_EQ(dlg.edtImageFormats->text(), "*.jpg;*.png;");
    EXPECT_EQ(dlg.edtVideoFormats->text(), "*.avi;");
    EXPECT_EQ(dlg.edtSoundFormats->text(), "*.mp3;");
    EXPECT_EQ(dlg.edtTextFormats->text(), "*.txt;");
    EXPECT_EQ(dlg.edtOtherFormats->text(), "*.pdf;");
    EXPECT_TRUE(dlg.edtImageFormats->isReadOnly());
    EXPECT_TRUE(dlg.chkUseMouseWheel->isChecked());
    EXPECT_EQ(dlg.trkThreshold->value(), 7);
    EXPECT_FALSE(dlg.chkOnlyEscCanCancelSS->isChecked());
    EXPECT_FALSE(dlg.chkShowExtensions->isChecked()); // the opposite of "HideFileExt"
    EXPECT_TRUE(dlg.chkShowHidden->isChecked());
    EXPECT_EQ(dlg.edtDataPath->text(), home.file("data/"));
    EXPECT_TRUE(dlg.isFilled());
}

TEST_F(AdvancedOptionsDialogTest, OkStoresEveryValueAndSaves)
{
    int saves = 0;
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.saveSettings = [&] {
        ++saves;
        return true;
    };
    dlg.fill();
    changeEverything(dlg);
    // Clicking OK must accept the dialog and call saveSettings exactly once.
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(settings.ThumbnailWidth, 150);
    EXPECT_EQ(settings.ThumbnailHeight, 60);
    EXPECT_EQ(settings.ImageDisplayWidth, 800);
    EXPECT_EQ(settings.ImageDisplayHeight, 600);
    EXPECT_EQ(settings.DiskCacheMaxCount, 0);
    EXPECT_FALSE(settings.UseMouseWheel);
    EXPECT_EQ(settings.Sensitivity, 15);
    EXPECT_TRUE(settings.OnlyEscCanCancelSS);
    // Unchecking "Show file extensions" stores HideFileExt as true.
    EXPECT_TRUE(settings.HideFileExt);
    EXPECT_FALSE(settings.ShowHiddenFiles);
    EXPECT_EQ(settings.formats.ImageFormat, "*.gif;");
    EXPECT_EQ(settings.DataPath, "/elsewhere/");
}

TEST_F(AdvancedOptionsDialogTest, CancelAndEscapeStoreNothing)
{
    // The same checks run once for the Cancel button and once for the Escape key.
    for (const bool escape : {false, true}) {
        const KivroSettings before = settings;
        int saves = 0;
        AdvancedOptionsDialog dlg(settings, folders, dimensions);
        dlg.saveSettings = [&] {
            ++saves;
            return true;
        };
        // The lambda runs after exec has shown the dialog, so the changes and the Escape or Cancel
        // all happen inside the modal loop.
        whenModalOpens<AdvancedOptionsDialog>([escape](AdvancedOptionsDialog& d) {
            changeEverything(d);
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&d, &esc);
            } else
                d.btnCancel->click();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(settings.ThumbnailWidth, before.ThumbnailWidth);
        EXPECT_EQ(settings.Sensitivity, before.Sensitivity);
        EXPECT_EQ(settings.DataPath, before.DataPath);
        EXPECT_EQ(settings.formats, before.formats);
        EXPECT_EQ(settings.HideFileExt, before.HideFileExt);
    }
}

TEST_F(AdvancedOptionsDialogTest, UnlistedCacheCountShowsTypicalAndSavesFiveHundred)
{
    // 750 is not one of the listed counts. Fill shows Typical, and OK then stores 500, so the
    // unlisted count is replaced rather than kept.
    settings.DiskCacheMaxCount = 750;
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.fill();
    EXPECT_EQ(dlg.cmbDiskCache->currentText(), "Typical (500 Thumbnails)");
    dlg.btnOK->click();
    EXPECT_EQ(settings.DiskCacheMaxCount, 500);
}

TEST_F(AdvancedOptionsDialogTest, DefaultAndSlidersSizeThePreview)
{
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.fill();
    // Default sets the sliders to 92x84 and the preview panel takes that size. The small thumb is
    // half of each side less 3: 92/2-3=43 and 84/2-3=39. After the width is set to 41, 41/2 gives
    // 20, less 3 is 17.
    dlg.btnDefault->click();
    EXPECT_EQ(dlg.trkThumbWidth->value(), 92);
    EXPECT_EQ(dlg.trkThumbHeight->value(), 84);
    EXPECT_EQ(dlg.lblThumbSize->text(), "(92,84)");
    EXPECT_EQ(dlg.pnlThumbPreview->size(), QSize(92, 84));
    EXPECT_EQ(dlg.pnlSmallThumb->size(), QSize(43, 39));
    dlg.trkThumbWidth->setValue(41);
    EXPECT_EQ(dlg.lblThumbSize->text(), "(41,84)");
    EXPECT_EQ(dlg.pnlSmallThumb->size(), QSize(17, 39)); // half rounded towards zero, less 3
}

TEST_F(AdvancedOptionsDialogTest, SensitivityNoteShowsOncePerRunOnlyWithTheToolbar)
{
    // The note may appear at most once across both dialogs. Slider moves during fill or with the
    // toolbar hidden show nothing, and after the first note no later move adds another, not even
    // in a new dialog.
    bool toolbar = false;
    const QString note = "Mouse movement will not close the screen saver when you are using the "
                         "Toolbar option, so this setting is not relevant.";
    {
        AdvancedOptionsDialog dlg(settings, folders, dimensions);
        dlg.toolbarShown = [&] { return toolbar; };
        dlg.fill(); // filling moves the slider without a note
        dlg.trkThreshold->setValue(9);
        EXPECT_TRUE(messages.shown.isEmpty());
        toolbar = true;
        dlg.trkThreshold->setValue(10);
        dlg.trkThreshold->setValue(11);
    }
    AdvancedOptionsDialog again(settings, folders, dimensions);
    again.toolbarShown = [&] { return toolbar; };
    again.fill();
    again.trkThreshold->setValue(12);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, note);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Information);
}

TEST_F(AdvancedOptionsDialogTest, OnlyEscDisablesTheSensitivityControls)
{
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.fill();
    // Checking Only-Esc must disable the sensitivity label, both end labels and the slider.
    // Unchecking it must enable them again.
    for (const bool onlyEsc : {true, false}) {
        dlg.chkOnlyEscCanCancelSS->setChecked(onlyEsc);
        for (QWidget* w :
             std::initializer_list<QWidget*>{dlg.lblSensitivity, dlg.lblMore, dlg.lblLess, dlg.trkThreshold})
            EXPECT_EQ(w->isEnabled(), !onlyEsc);
    }
}

TEST_F(AdvancedOptionsDialogTest, ClearCacheEmptiesEveryCache)
{
    const QString cache = home.file("cache/");
    ASSERT_TRUE(QDir().mkpath(cache));
    // "~x1.jpg" stands for a cached thumbnail and "~cche.idx" for the index. Only the first is
    // expected to be removed.
    ASSERT_TRUE(writeFile(cache + "~x1.jpg", "a"));
    ASSERT_TRUE(writeFile(cache + "~cche.idx", "b"));
    dimensions.setCacheDirectory(cache);
    dimensions.setCacheFilename("~ImgeDim.che");
    ASSERT_TRUE(dimensions.setValue("/p/a.jpg", "10x20"));
    int gridCleared = 0;
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.thumbnailCacheFolder = cache;
    // The grid hook returning true counts as success, so no warning is expected.
    dlg.clearThumbnailCaches = [&] {
        ++gridCleared;
        return true;
    };
    dlg.btnClearCache->click();
    EXPECT_EQ(gridCleared, 1);
    EXPECT_FALSE(QFile::exists(cache + "~x1.jpg"));
    EXPECT_TRUE(QFile::exists(cache + "~cche.idx"));
    // Clearing empties the in-memory dimensions map and also deletes its cache file.
    EXPECT_EQ(dimensions.memoryCount(), 0);
    EXPECT_FALSE(QFile::exists(cache + "~ImgeDim.che"));
    EXPECT_TRUE(messages.shown.isEmpty());

    // A failing grid hook makes the dialog show the warning "Cache Clear Error!".
    dlg.clearThumbnailCaches = [] { return false; };
    dlg.btnClearCache->click();
    ASSERT_EQ(messages.texts(), QStringList{"Cache Clear Error!"});
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
}

TEST_F(AdvancedOptionsDialogTest, HooksAreCalled)
{
    AdvancedOptionsDialog dlg(settings, folders, dimensions);
    dlg.fill();
    int expanded = 0;
    QString topic;
    QString proposed;
    // The hook changes settings directly, but the format boxes are not refilled. OK writes the box
    // text back, so the rebuilt value is overwritten.
    dlg.expandFormatSupport = [&] {
        ++expanded;
        settings.formats.ImageFormat = "*.rebuilt;";
    };
    dlg.showHelp = [&](const QString& t) { topic = t; };
    const QString chosen = home.file("chosen");
    folders.showDataFolderDialog = [&](const QString& selected) -> std::optional<QString> {
        proposed = selected;
        return chosen;
    };
    // The current data folder is made to exist before Specify... is clicked. The folder dialog
    // hook receives that path as its proposal.
    ASSERT_TRUE(QDir().mkpath(settings.DataPath));
    dlg.btnBuildExtensions->click();
    dlg.btnHelp->click();
    dlg.btnSetDatPath->click();
    EXPECT_EQ(expanded, 1);
    EXPECT_EQ(dlg.edtImageFormats->text(), "*.jpg;*.png;"); // the boxes are not refilled
    EXPECT_EQ(topic, "KIVROAdvanced_Options.htm");
    EXPECT_EQ(proposed, settings.DataPath);
    // The chosen folder comes back with a trailing slash, and OK stores it in that form.
    EXPECT_EQ(dlg.edtDataPath->text(), chosen + "/");
    dlg.btnOK->click();
    EXPECT_EQ(settings.formats.ImageFormat, "*.jpg;*.png;");
    EXPECT_EQ(settings.DataPath, chosen + "/");
}
