/*
 * Checks the data folder dialog as a user meets it: its texts and accessible names, which folder
 * options are enabled, how a given path maps to one of the four options and back, and what OK
 * does. Each test builds a fresh dialog on the fixture's DataFolders. Browsing is scripted by
 * replacing the dialog's chooseFolder callback. Messages the dialog raises are recorded by the
 * installed ScriptedMessages, so a test can read them from messages.shown.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/DataFolders.h"
#include "settings/ui/DataFolderDialog.h"

namespace {

// Each test gets its own home, message recorder and DataFolders. The recorder is installed as the
// message service only between SetUp and TearDown.
struct DataFolderDialogTest : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    DataFolders folders;
    void SetUp() override { MessageService::install(&messages); }
    // Installing nullptr keeps the service from pointing at this fixture's recorder after the
    // fixture is destroyed.
    void TearDown() override { MessageService::install(nullptr); }

    // Expected standard folder of a product, always with a trailing slash; standard("Frondel") is
    // home.file(".local/share/Tolvan/Frondel/").
    QString standard(const char* product) const
    {
        return home.file(QString(".local/share/Tolvan/%1/").arg(product));
    }
};

// Returns the first checked of the four options, or nullptr when none is checked, so a test
// compares the selection with one expected pointer.
QRadioButton* checkedOption(const DataFolderDialog& dlg)
{
    for (QRadioButton* b : {dlg.rdbKivro, dlg.rdbFrondel, dlg.rdbQuillet, dlg.rdbOther})
        if (b->isChecked()) return b;
    return nullptr;
}

} // namespace

TEST_F(DataFolderDialogTest, ShowsItsTextsAndNamesEveryControlByThem)
{
    DataFolderDialog dlg(folders);
    EXPECT_EQ(dlg.windowTitle(), "Data Folder");
    EXPECT_EQ(dlg.lblSelect->text(), "Select the folder where Kivro should store and retrieve data (file "
                                     "descriptions, favorites lists, etc)");
    EXPECT_EQ(dlg.lblUnsure->text(), "If you are unsure, choose the \"Kivro\" option");
    const QStringList captions = {"Kivro Data Folder",
                                  "Frondel Data Folder",
                                  "Quillet Data Folder",
                                  "Other Folder:",
                                  "Browse...",
                                  "OK",
                                  "Cancel"};
    // Parallel to captions: entry i of one pairs with entry i of the other, so reordering one list
    // means reordering the other.
    const QList<QAbstractButton*> buttons = {dlg.rdbKivro,  dlg.rdbFrondel, dlg.rdbQuillet, dlg.rdbOther,
                                             dlg.btnBrowse, dlg.btnOK,      dlg.btnCancel};
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        EXPECT_EQ(buttons[i]->accessibleName(), captions[i]);
    }
    for (QLabel* label : {dlg.lblSelect, dlg.lblUnsure})
        EXPECT_EQ(label->accessibleName(), label->text());
    EXPECT_EQ(dlg.edtOther->accessibleName(), "Other Folder:");
    EXPECT_TRUE(dlg.edtOther->isReadOnly());
}

TEST_F(DataFolderDialogTest, SiblingOptionsAreEnabledOnShowingOnlyWhenTheirFoldersExist)
{
    struct Case
    {
        bool frondel;
        bool quillet;
    };
    // All four combinations of the two sibling folders. The whole Tolvan folder is removed first
    // so no case inherits the folders of the one before.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        QDir(home.file(".local/share/Tolvan")).removeRecursively();
        if (c.frondel) QDir().mkpath(standard("Frondel"));
        if (c.quillet) QDir().mkpath(standard("Quillet"));
        DataFolderDialog dlg(folders);
        // Enabling is asserted after show(), since the options are settled when the dialog is
        // shown, not when it is built.
        dlg.show();
        EXPECT_EQ(dlg.rdbFrondel->isEnabled(), c.frondel);
        EXPECT_EQ(dlg.rdbQuillet->isEnabled(), c.quillet);
        EXPECT_TRUE(dlg.rdbKivro->isEnabled());
        EXPECT_TRUE(dlg.rdbOther->isEnabled());
        dlg.reject();
    }
}

TEST_F(DataFolderDialogTest, SetDirectorySelectsTheMatchingOptionAndGetDirectoryAnswersIt)
{
    struct Case
    {
        QString given;
        // A pointer to member, so the expected option can be looked up on the fresh dialog of each
        // case.
        QRadioButton* DataFolderDialog::*option;
        QString box;
        QString answer;
    };
    const QString other = home.file("Mine/Data");
    // A trailing slash is optional on input (chopped(1) drops it) but always present in the
    // answer. A name differing only in case falls to Other unchanged. An empty path also selects
    // Other, with an empty box.
    const Case cases[] = {
        {standard("Kivro"), &DataFolderDialog::rdbKivro, "", standard("Kivro")},
        {standard("Kivro").chopped(1), &DataFolderDialog::rdbKivro, "", standard("Kivro")},
        {standard("Frondel"), &DataFolderDialog::rdbFrondel, "", standard("Frondel")},
        {standard("Quillet").chopped(1), &DataFolderDialog::rdbQuillet, "", standard("Quillet")},
        {other, &DataFolderDialog::rdbOther, other, other},
        // Folder names differ by case here: another case is another folder.
        {standard("KIVRO"), &DataFolderDialog::rdbOther, standard("KIVRO"), standard("KIVRO")},
        {"", &DataFolderDialog::rdbOther, "", ""},
    };
    for (const Case& c : cases) {
        DataFolderDialog dlg(folders);
        dlg.setDirectory(c.given);
        EXPECT_EQ(checkedOption(dlg), dlg.*c.option) << c.given.toStdString();
        EXPECT_EQ(dlg.edtOther->text(), c.box);
        EXPECT_EQ(dlg.getDirectory(), c.answer);
        // The box and Browse follow the Other option: enabled only while it is checked.
        const bool otherChosen = dlg.rdbOther->isChecked();
        EXPECT_EQ(dlg.edtOther->isEnabled(), otherChosen);
        EXPECT_EQ(dlg.btnBrowse->isEnabled(), otherChosen);
    }
}

TEST_F(DataFolderDialogTest, EveryOptionCanBeChosenAndOkCreatesItsFolder)
{
    // Both sibling folders are made first so their options are enabled once shown.
    QDir().mkpath(standard("Frondel"));
    QDir().mkpath(standard("Quillet"));
    const QString other = home.file("Chosen/Deep/Data");
    struct Case
    {
        QRadioButton* DataFolderDialog::*option;
        QString answer;
    };
    const Case cases[] = {{&DataFolderDialog::rdbKivro, standard("Kivro")},
                          {&DataFolderDialog::rdbFrondel, standard("Frondel")},
                          {&DataFolderDialog::rdbQuillet, standard("Quillet")},
                          {&DataFolderDialog::rdbOther, other}};
    for (const Case& c : cases) {
        DataFolderDialog dlg(folders);
        // Browse returns the nested path without opening a real file dialog. setDirectory then
        // starts every case on Other with an unrelated path, so each click has to change the
        // choice.
        dlg.chooseFolder = [&](const QString&) { return other; };
        dlg.setDirectory(home.file("Somewhere"));
        dlg.show();
        (dlg.*c.option)->click();
        // For Other, Browse is what fills the box. OK must then create every missing level of
        // Chosen/Deep/Data, which isDir checks.
        if (c.option == &DataFolderDialog::rdbOther) dlg.btnBrowse->click();
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.answer.toStdString();
        EXPECT_EQ(dlg.getDirectory(), c.answer);
        EXPECT_TRUE(QFileInfo(c.answer).isDir()) << c.answer.toStdString();
    }
    // None of the four accepted cases may raise a message.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DataFolderDialogTest, BrowseStartsInTheBoxAndKeepsItWhenCancelled)
{
    DataFolderDialog dlg(folders);
    QStringList startedIn;
    // The first Browse picks First. The second returns an empty QString, which counts as
    // cancelling and must leave the box unchanged.
    QStringList answers = {home.file("First"), QString()};
    dlg.chooseFolder = [&](const QString& start) {
        startedIn << start;
        return answers.takeFirst();
    };
    dlg.setDirectory(home.file("Start"));
    dlg.btnBrowse->click();
    EXPECT_EQ(dlg.edtOther->text(), home.file("First"));
    dlg.btnBrowse->click(); // cancelled
    EXPECT_EQ(dlg.edtOther->text(), home.file("First"));
    // Each Browse starts in the box's current text: first the setDirectory path, then the folder
    // the first Browse picked.
    EXPECT_EQ(startedIn, QStringList({home.file("Start"), home.file("First")}));
}

TEST_F(DataFolderDialogTest, OkRefusesAnEmptyChoiceAndAnUncreatableFolder)
{
    // A regular file named blocker makes blocker/data impossible to create, because its parent is
    // not a folder.
    writeFile(home.file("blocker"), "a file where a folder should be");
    struct Case
    {
        QString folder;
        QString message;
    };
    // The creation error is fixed text, a blank line, then the path that failed.
    const Case cases[] = {
        {"", "Please specify a directory."},
        {home.file("blocker/data"),
         "An error was encountered creating the folder: \n\n" + home.file("blocker/data")},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        DataFolderDialog dlg(folders);
        dlg.setDirectory(c.folder);
        dlg.show();
        dlg.btnOK->click();
        // A refused OK leaves the dialog open and its result Rejected, and raises exactly one
        // Information message with only an OK button. Cancel then closes it.
        EXPECT_TRUE(dlg.isVisible()) << c.message.toStdString();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].icon, MessageService::Information);
        EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons(MessageService::Ok));
        EXPECT_EQ(messages.shown[0].text, c.message);
        dlg.btnCancel->click();
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(DataFolderDialogTest, NothingChosenIsRefusedLikeAnEmptyBox)
{
    // No setDirectory call here, so OK must refuse the dialog as constructed with the same text as
    // an empty Other box.
    DataFolderDialog dlg(folders);
    dlg.show();
    dlg.btnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.texts(), QStringList({"Please specify a directory."}));
    dlg.reject();
}
