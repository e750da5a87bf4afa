/*
 * Drives AddFilesWizard through its three steps: choosing a folder, choosing file types, and
 * choosing a sort order before Finish. The fixture gives every format list one or two masks and
 * writes seven files under a fake home, two of them in no list. It then points the default folder
 * there. Tests click buttons, read step, title and check states, and use ScriptedMessages for
 * warnings and confirmation questions. finish collects what the wizard hands to addFiles.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/ui/AddFilesWizard.h"
#include "model/KivroSettings.h"

namespace {
class AddFilesWizardTest : public ::testing::Test
{
protected:
    AddFilesWizardTest()
    {
        settings.formats.ImageFormat = "*.jpg;*.png;";
        settings.formats.VideoFormat = "*.avi;";
        settings.formats.SoundFormat = "*.mp3;";
        settings.formats.TextFormat = "*.txt;";
        settings.formats.OfficeFormat = "*.doc;";
        // data.abc and more.xyz match no list and are reached only through custom masks. p3.png
        // sits in a subfolder, so the subfolder option shows in the results.
        for (const char* f : {"photos/p10.jpg", "photos/p2.jpg", "photos/sub/p3.png", "photos/clip.avi",
                              "photos/song.mp3", "photos/data.abc", "photos/more.xyz"})
            writeFile(home.file(f), "x");
        settings.DefaultAddPixFolder = home.file("photos");
    }
    // Runs the wizard to its end with the given choices; gives the files it hands over.
    QStringList finish(AddFilesWizard& wizard)
    {
        // The hand-over arrives through addFiles, and the wait runs the event loop for up to ten
        // seconds until the dialog finishes. Bare file names are returned so expected lists do not
        // depend on the temporary home path.
        QStringList added;
        wizard.addFiles = [&](const QStringList& files) { added = files; };
        QSignalSpy closed(&wizard, &QDialog::finished);
        wizard.btnNext->click();
        if (!closed.wait(10000)) ADD_FAILURE() << "the wizard did not close";
        QStringList names;
        for (const QString& f : added)
            names << QFileInfo(f).fileName();
        return names;
    }

    FakeHome home;
    ScriptedMessages messages;
    KivroSettings settings;
};
} // namespace

TEST_F(AddFilesWizardTest, ThreeStepsWithTheirCaptionsAndChecks)
{
    AddFilesWizard wizard(settings, messages);
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), "Add Files to Favorites (Step 1 of 3)");
    EXPECT_EQ(wizard.selectedFolder(), home.file("photos"));
    EXPECT_FALSE(wizard.btnPrevious->isEnabled());
    wizard.btnNext->click();
    EXPECT_EQ(wizard.step(), 2);
    EXPECT_EQ(wizard.windowTitle(), "Add Files to Favorites (Step 2 of 3)");
    EXPECT_TRUE(wizard.chkImages->isChecked());
    EXPECT_TRUE(wizard.chkVideos->isChecked());
    // The custom mask box stays disabled until its check box is ticked.
    EXPECT_FALSE(wizard.edtCustom->isEnabled());
    for (QCheckBox* box : {wizard.chkImages, wizard.chkVideos})
        box->setChecked(false);
    wizard.btnNext->click();
    // With every type unticked, Next stays on step 2 and warns instead of moving on.
    EXPECT_EQ(wizard.step(), 2);
    EXPECT_EQ(messages.texts(), QStringList({"You have not selected any file types to add!"}));
    wizard.chkImages->setChecked(true);
    wizard.btnNext->click();
    EXPECT_EQ(wizard.step(), 3);
    // The last step drops the step count from the title and turns Next into Finish.
    EXPECT_EQ(wizard.windowTitle(), "Add Files to Favorites");
    EXPECT_EQ(wizard.btnNext->text(), "Finish");
    EXPECT_TRUE(wizard.rdbFilename->isChecked());
    EXPECT_TRUE(wizard.chkAscending->isChecked());
    wizard.btnPrevious->click();
    EXPECT_EQ(wizard.step(), 2);
}

TEST_F(AddFilesWizardTest, FinishAddsTheFoundFilesInTheChosenOrder)
{
    struct Case
    {
        const char* order;
        bool ascending;
        bool subfolders;
        QStringList names;
    };
    // Only images and videos are ticked by default, so song.mp3 never appears. Filename order is
    // natural (p2 before p10), and leaving out subfolders drops p3.png. By file type the two .jpg
    // files tie and come as p10 then p2, not in name order.
    const Case cases[] = {
        {"Filename", true, true, {"clip.avi", "p2.jpg", "p3.png", "p10.jpg"}},
        {"Filename", false, true, {"p10.jpg", "p3.png", "p2.jpg", "clip.avi"}},
        {"Filename", true, false, {"clip.avi", "p2.jpg", "p10.jpg"}},
        {"File Type", true, false, {"clip.avi", "p10.jpg", "p2.jpg"}},
    };
    for (const Case& c : cases) {
        AddFilesWizard wizard(settings, messages);
        wizard.show();
        wizard.chkSubfolders->setChecked(c.subfolders);
        wizard.btnNext->click();
        wizard.btnNext->click();
        // Sort orders are picked by their radio button captions.
        for (QRadioButton* r : wizard.findChildren<QRadioButton*>())
            if (r->text() == c.order) r->setChecked(true);
        wizard.chkAscending->setChecked(c.ascending);
        EXPECT_EQ(finish(wizard), c.names) << c.order << c.ascending;
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    }
}

TEST_F(AddFilesWizardTest, OnlyTheCustomMasks)
{
    AddFilesWizard wizard(settings, messages);
    wizard.show();
    wizard.btnNext->click();
    wizard.chkImages->setChecked(false);
    wizard.chkVideos->setChecked(false);
    wizard.chkCustom->setChecked(true);
    EXPECT_TRUE(wizard.edtCustom->isEnabled());
    wizard.edtCustom->setText("*.abc;*.xyz;");
    EXPECT_EQ(wizard.maskList(), "*.abc;*.xyz;");
    wizard.btnNext->click();
    EXPECT_EQ(finish(wizard), QStringList({"data.abc", "more.xyz"}));
}

TEST_F(AddFilesWizardTest, NothingFoundKeepsTheWizardOpen)
{
    AddFilesWizard wizard(settings, messages);
    wizard.show();
    wizard.btnNext->click();
    wizard.chkImages->setChecked(false);
    wizard.chkVideos->setChecked(false);
    // No .txt file exists in the folder.
    wizard.chkTexts->setChecked(true); // no text files there
    wizard.btnNext->click();
    bool added = false;
    wizard.addFiles = [&](const QStringList&) { added = true; };
    wizard.btnNext->click();
    // The warning may come only after the event loop runs, so this polls for it.
    QTRY_VERIFY_WITH_TIMEOUT(!messages.shown.isEmpty(), 10000);
    EXPECT_EQ(messages.texts(),
              QStringList({"No files of the supported type could be located in the location "
                           "that you specified.  Please select a new location!"}));
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_FALSE(added);
}

TEST_F(AddFilesWizardTest, CancelOnTheLastStepAsksFirst)
{
    AddFilesWizard wizard(settings, messages);
    wizard.show();
    wizard.btnCancel->click(); // earlier steps close without a question
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());

    AddFilesWizard last(settings, messages);
    last.show();
    last.btnNext->click();
    last.btnNext->click();
    messages.answers = {MessageService::No};
    // Escape on the last step asks the same question as Cancel; answering No keeps the wizard
    // open.
    QTest::keyClick(&last, Qt::Key_Escape);
    EXPECT_TRUE(last.isVisible());
    EXPECT_EQ(messages.texts(), QStringList({"Are you sure you want to cancel addition of files?"}));
    messages.answers = {MessageService::Yes};
    last.btnCancel->click();
    EXPECT_FALSE(last.isVisible());
    EXPECT_EQ(last.result(), QDialog::Rejected);
}

TEST_F(AddFilesWizardTest, TheFirstStepWantsAFolderAndRemembersIt)
{
    settings.DefaultAddPixFolder = home.file("no such folder");
    AddFilesWizard wizard(settings, messages);
    wizard.show();
    // The stored folder does not exist, so the first step starts at the fake home's Pictures
    // folder.
    EXPECT_EQ(wizard.selectedFolder(), home.file("Pictures")); // the user's pictures instead
    wizard.selectFolder(home.file("photos/sub"));
    wizard.btnNext->click();
    // Moving on from the first step stores the chosen folder back into the settings.
    EXPECT_EQ(settings.DefaultAddPixFolder, home.file("photos/sub"));
}
