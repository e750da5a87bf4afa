/*
 * Drives the Files page of the configuration window through a whole Program built in Configure
 * mode. The tests check favorites list editing, descriptions, menus, file lists, and drops and
 * thumbnails in the grid view. SetUp writes settings to the SettingsStore registry key and copies
 * three pictures into a photos folder; every test stores its own settings before open(). Helpers
 * read back the favorites order, select rows through the FileListController and encode the command
 * states, so each test compares one value.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Program.h"
#include "components/ui/FileGridView.h"
#include "components/ui/ThumbnailGrid.h"
#include "display/DisplayEngine.h"
#include "platform/Registry.h"
#include "settings/SettingsStore.h"
#include "settings/ui/ConfigurationWindow.h"
#include "settings/ui/DescriptionBox.h"
#include "settings/ui/FavoritesCommands.h"
#include "settings/ui/FilesPage.h"

namespace {
// Runs five rounds of event processing, so events posted while handling earlier ones are also
// handled. It is a fixed count, not a wait for idle.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Each non-separator action becomes its text plus "*" if checked and "-" if disabled; a checked
// but disabled Ascending reads "Ascending*-".
QStringList texts(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator()) out << a->text() + (a->isChecked() ? "*" : "") + (a->isEnabled() ? "" : "-");
    return out;
}

class FilesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageService::install(&messages);
        store("KivroDirectory", QStringLiteral(KIVRO_BUILD_DIR "/src/"));
        store("SSTopTextDisplayText", "4"); // the caption shows descriptions: the box is shown
        photos = home.file("photos");
        QDir().mkpath(photos);
        // a.jpg and c.jpg are copies of orient1.jpg and b.png of gray.png. The tests rely on rows
        // 0, 1 and 2 being a.jpg, b.png and c.jpg in that order.
        for (const char* name : {"a.jpg", "b.png", "c.jpg"})
            QFile::copy(testDataPath(QString(name).endsWith("png") ? "gray.png" : "orient1.jpg"),
                        photos + "/" + name);
        store("LastDir", photos);
        store("FileDisplayMode", "0"); // the list view: these tests click its rows and leave the box for it
    }
    void TearDown() override { MessageService::install(nullptr); }

    // Each call opens its own Registry on the settings key and writes one string value.
    void store(const QString& name, const QString& value) const
    {
        Registry registry;
        registry.openKey(SettingsStore::key(), true);
        registry.writeString(name, value);
    }
    // Files of Kivro's data folder under the fake home; Default.fvt, bkmklist.dat and descrip.dat
    // are read and written there.
    QString dataFile(const QString& name) const { return home.file(".local/share/Tolvan/Kivro/" + name); }
    // The favorites mode on a default list of the three pictures.
    void startOnTheList()
    {
        // Full paths, one per line with CRLF endings; the save test expects the same format
        // written back.
        writeFile(dataFile("Default.fvt"),
                  (photos + "/a.jpg\r\n" + photos + "/b.png\r\n" + photos + "/c.jpg\r\n").toUtf8());
        store("Mode", "4");
    }
    // The Program is kept in a unique_ptr so it lives for the rest of the test and is destroyed
    // with the fixture.
    void open()
    {
        program = std::make_unique<Program>(RunMode::Configure);
        window().show();
        window().showPage(ConfigurationWindow::FilesTab);
        settle();
    }
    ConfigurationWindow& window() { return program->configurationWindow(); }
    FilesPage& page() { return *window().filesPage(); }
    DisplayEngine& engine() { return program->engine(); }
    FavoritesCommands& commands() { return *page().commands(); }
    // Bare filenames in the order of the model's fileKeys(), each looked up in the favorites table
    // by its key; folders are not part of the result.
    QStringList listOrder()
    {
        QStringList out;
        for (int key : engine().controller.model()->fileKeys())
            out << engine().tables.favoritesTable.rowByKey(key)->filename;
        return out;
    }
    // Selects whole rows, then makes the first one current without changing the selection. An
    // empty list leaves nothing selected and no new current row.
    void select(const QList<int>& rows)
    {
        FileListController& c = engine().controller;
        c.clearSelection();
        for (int r : rows)
            c.selectionModel()->select(c.model()->rowAt(r),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!rows.isEmpty())
            c.selectionModel()->setCurrentIndex(c.model()->rowAt(rows.first()),
                                                QItemSelectionModel::NoUpdate);
        settle();
    }
    // Five digits, one per action in the order up, down, remove, update, clear all, with 1 for
    // enabled; "01111" is everything but up.
    QString enabled()
    {
        QString out;
        for (QAction* a : {commands().actBookmarkUp, commands().actBookmarkDown, commands().actRemoveBookmark,
                           commands().actUpdate, commands().actClearAll})
            out += a->isEnabled() ? "1" : "0";
        return out;
    }

    FakeHome home;
    ScriptedMessages messages;
    QString photos;
    std::unique_ptr<Program> program;
};
} // namespace

TEST_F(FilesPageTest, CommandStatesFollowTheSelection)
{
    startOnTheList();
    open();
    struct Case
    {
        QList<int> rows;
        const char* upDownRemoveUpdateClear;
    };
    // Row 0 cannot move up and row 2 cannot move down. Two rows disable both moves, and with
    // nothing selected only update and clear all remain.
    const Case cases[] = {{{0}, "01111"}, {{1}, "11111"}, {{2}, "10111"}, {{0, 2}, "00111"}, {{}, "00011"}};
    for (const Case& c : cases) {
        select(c.rows);
        EXPECT_EQ(enabled(), c.upDownRemoveUpdateClear) << c.rows.size();
    }
    // Promote follows the up action. The favorites row is shown in place of the folder row in this
    // mode.
    EXPECT_EQ(page().btnPromote->isEnabled(), commands().actBookmarkUp->isEnabled());
    EXPECT_TRUE(page().favoritesRow->isVisible());
    EXPECT_FALSE(page().folderRow->isVisible());
}

TEST_F(FilesPageTest, PromoteDemoteAndRemoveAreSavedInOrderOnClose)
{
    startOnTheList();
    open();
    // Traced: a,b,c; promoting row 2 gives a,c,b; demoting row 0 gives c,a,b; removing row 2 gives
    // c,a.
    select({2});
    page().btnPromote->click();
    EXPECT_EQ(listOrder(), QStringList({"a.jpg", "c.jpg", "b.png"}));
    EXPECT_EQ(engine().controller.focusedFullFilename(), photos + "/c.jpg"); // the moved file stays focused
    select({0});
    page().btnDemote->click();
    EXPECT_EQ(listOrder(), QStringList({"c.jpg", "a.jpg", "b.png"}));
    select({2});
    page().btnRemove->click();
    EXPECT_EQ(listOrder(), QStringList({"c.jpg", "a.jpg"}));
    EXPECT_EQ(engine().favorites.changedListName(), dataFile("Default.fvt"));
    // Closing writes the changed list in its new order and records its path in bkmklist.dat.
    window().close();
    EXPECT_EQ(readFile(dataFile("Default.fvt")), (photos + "/c.jpg\r\n" + photos + "/a.jpg\r\n").toUtf8());
    EXPECT_EQ(readFile(dataFile("bkmklist.dat")), (dataFile("Default.fvt") + "\r\n").toUtf8());
}

TEST_F(FilesPageTest, MovesShowTheListInListOrderFirst)
{
    startOnTheList();
    open();
    FileTableModel& model = *engine().controller.model();
    // Sorted by name descending the view reads c.jpg, b.png, a.jpg, so row 1 is b.png, though it
    // is second in the list as well.
    model.sort(FileTableModel::FilenameColumn, Qt::DescendingOrder);
    select({1}); // b.png, shown between c.jpg and a.jpg
    EXPECT_TRUE(page().btnPromote->isEnabled());
    EXPECT_EQ(engine().controller.selectedFileCount(), 1);
    EXPECT_EQ(engine().controller.nodeFilename(engine().controller.selectedNode(0)), "b.png");
    // Promoting drops the sort (column -1) and moves b.png one step up the list order a,b,c,
    // giving b,a,c.
    page().btnPromote->click();
    EXPECT_EQ(model.sortColumn(), -1);
    EXPECT_EQ(listOrder(), QStringList({"b.png", "a.jpg", "c.jpg"}));
}

TEST_F(FilesPageTest, ADescriptionIsStoredOnLeavingTheBoxAndShownForItsFile)
{
    open();
    DescriptionBox* box = page().memDescription;
    ASSERT_TRUE(box->isVisible());
    FileListController& c = engine().controller;
    // Clicking column 2 of row 1 makes b.png the current file.
    QTest::mouseClick(page().fileViews->viewport(), Qt::LeftButton, {},
                      page().fileViews->visualRect(c.model()->rowAt(1).siblingAtColumn(2)).center());
    settle();
    const QString file = engine().display.CurrentFile().fullFilename;
    ASSERT_EQ(file, photos + "/b.png");
    box->setFocus();
    QTest::keyClicks(box, "Sunset at sea");
    page().fileViews->setFocus(); // leaving the box stores it
    settle();
    EXPECT_FALSE(box->isChanged());
    EXPECT_EQ(engine().descriptions.readDescriptionText(file), "Sunset at sea");
    // descrip.dat holds the full path, =>, then the quoted text and a closing <.
    EXPECT_TRUE(readFile(dataFile("descrip.dat")).contains(file.toUtf8() + "=>\"Sunset at sea\"<"));
    const int descriptionColumn = engine().gridColumns.descriptionColumn();
    EXPECT_EQ(c.model()->rowAt(1).siblingAtColumn(descriptionColumn).data().toString(), "Sunset at sea");

    QTest::mouseClick(page().fileViews->viewport(), Qt::LeftButton, {},
                      page().fileViews->visualRect(c.model()->rowAt(0).siblingAtColumn(2)).center());
    settle();
    EXPECT_EQ(box->toPlainText(), "");
    // Clicking row 0 showed its empty description. Down goes back to b.png, whose text appears
    // only after its picture has loaded, hence the wait.
    QTest::keyClick(page().fileViews, Qt::Key_Down);
    // The file is shown (and its description read) once its picture has loaded on a worker; when
    // the first file still loads, the newer request is taken up in the next idle moment.
    EXPECT_TRUE(runEventLoopUntil([&] { return box->toPlainText() == "Sunset at sea"; }))
        << box->toPlainText().toStdString();
}

TEST_F(FilesPageTest, ADescriptionIsAtMost255Characters)
{
    open();
    DescriptionBox* box = page().memDescription;
    box->setFocus();
    // Of 300 characters inserted only 255 are kept, and the box still counts as changed.
    box->insertPlainText(QString(300, 'x'));
    EXPECT_EQ(box->toPlainText().size(), 255);
    EXPECT_TRUE(box->isChanged());
}

TEST_F(FilesPageTest, AddingWithNothingSelectedIsRefused)
{
    open();
    // Without a current file and a selection, adding has nothing to work on: one message, and the
    // favorites table stays empty.
    engine().display.clearCurrentFile();
    engine().controller.clearSelection();
    page().btnFavorites->click();
    EXPECT_EQ(messages.texts(), QStringList({"You have not selected any files!"}));
    EXPECT_EQ(engine().tables.favoritesTable.count(), 0);
}

TEST_F(FilesPageTest, AddingSelectedFilesInFolderModeKeepsTheListsEntries)
{
    // Folder mode: without startOnTheList, Default.fvt only seeds the list with c.jpg, and the
    // added a.jpg and b.png go after it.
    writeFile(dataFile("Default.fvt"), (photos + "/c.jpg\r\n").toUtf8());
    open();
    select({0, 1});
    page().btnFavorites->click();
    QStringList names;
    for (int i = 0; i < engine().tables.favoritesTable.count(); ++i)
        names << engine().tables.favoritesTable.at(i).filename;
    EXPECT_EQ(names, QStringList({"c.jpg", "a.jpg", "b.png"}));
}

TEST_F(FilesPageTest, SortAndDisplayMenus)
{
    open();
    QMenu sort;
    page().fillGridMenu(sort);
    QMenu* sorting = nullptr;
    QMenu* display = nullptr;
    for (QAction* a : sort.actions()) {
        if (a->text() == "File Sorting") sorting = a->menu();
        if (a->text() == "File Display") display = a->menu();
    }
    ASSERT_NE(sorting, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(texts(*sorting), QStringList({"Sort by Filename", "Sort by File Size", "Sort by Windows Type",
                                            "Sort by File Date", "No Sorting*", "Ascending*-"}));
    EXPECT_EQ(texts(*display), QStringList({"Filenames", "Small Thumbs", "Thumbnails", "Large Thumbnails",
                                            "Huge Thumbnails", "Full Details*"}));
    FileTableModel& model = *engine().controller.model();
    // The second sorting entry sorts by size ascending. The menu is rebuilt to see its check move,
    // and triggering the same entry again flips the order to descending.
    sorting->actions().at(1)->trigger();
    EXPECT_EQ(model.sortColumn(), FileTableModel::FileSizeColumn);
    EXPECT_EQ(model.sortOrder(), Qt::AscendingOrder);
    QMenu again;
    page().fillGridMenu(again);
    for (QAction* a : again.actions())
        if (a->text() == "File Sorting") sorting = a->menu();
    EXPECT_EQ(texts(*sorting).at(1), "Sort by File Size*");
    sorting->actions().at(1)->trigger();
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
}

TEST_F(FilesPageTest, TheFileMenuOpensAListAndANewListIsSavedUnderAFreeName)
{
    startOnTheList();
    writeFile(home.file("mix.m3u"), ("#EXTM3U\r\n" + photos + "/b.png\r\n").toUtf8());
    open();
    // The open command takes its file from chooseListFile, here an M3U file; its #EXTM3U line
    // becomes an entry whose file is missing.
    commands().chooseListFile = [&] { return home.file("mix.m3u"); };
    commands().actOpenBookmarkFile->trigger();
    EXPECT_EQ(engine().favorites.items().first(), home.file("mix.m3u"));
    EXPECT_EQ(listOrder(), QStringList({"#EXTM3U", "b.png"})); // a comment line is a missing file
    EXPECT_EQ(window().windowTitle(), "Kivro - Favorites List: mix.m3u");

    commands().actNewBookmarkFile->trigger();
    EXPECT_EQ(listOrder(), QStringList());
    select({});
    engine().favorites.addFiles({photos + "/a.jpg"});
    QString proposed;
    // On close, the pending new list is offered FavoritesList.fvt in the data folder. The answer
    // "chosen" has no extension, and the file is written as chosen.fvt.
    commands().chooseSaveFile = [&](const QString& p) {
        proposed = p;
        return home.file("chosen");
    };
    window().close(); // pending changes of a new list go through "Save as"
    EXPECT_EQ(proposed, dataFile("FavoritesList.fvt"));
    EXPECT_EQ(readFile(home.file("chosen.fvt")), (photos + "/a.jpg\r\n").toUtf8());
    EXPECT_TRUE(readFile(dataFile("bkmklist.dat")).startsWith(home.file("chosen.fvt").toUtf8() + "\r\n"));
}

TEST_F(FilesPageTest, TheOpenDialogOffersTheListTypes)
{
    // The filter is split on ";;" and its entries must keep this order.
    EXPECT_EQ(FavoritesCommands::openDialogFilter().split(";;"),
              QStringList({"Favorites List (*.fvt)", "Bookmark File (*.bkmk *.bmk)",
                           "WinAmp PlayList ( *.m3u )", "Playlist File (*.ppl)"}));
}

TEST_F(FilesPageTest, ADescriptionThatCannotBeStoredIsReported)
{
    open();
    FileListController& c = engine().controller;
    c.gotoKeyId(c.model()->keyOf(c.model()->rowAt(0)));
    engine().display.loadFile(QString(), LoadMode::Show);
    // Without a descriptions path, leaving the box reports two messages in this order and puts the
    // stored, empty text back.
    engine().descriptions.setPath(QString()); // no descriptions file in this run
    DescriptionBox* box = page().memDescription;
    box->setFocus();
    QTest::keyClicks(box, "Lost");
    page().fileViews->setFocus();
    settle();
    EXPECT_EQ(messages.texts(),
              QStringList({"Your description cannot be changed because your description storage file "
                           "'descrip.dat' cannot be located.  You should reinstall Kivro.",
                           "An error was encountered assigning your description!"}));
    EXPECT_EQ(box->toPlainText(), ""); // what is stored shows again
}

TEST_F(FilesPageTest, TheThumbnailViewTakesDropsAndItsMenuOffersSelectAll)
{
    startOnTheList();
    store("FileDisplayMode", "3");
    open();
    ThumbnailGrid* grid = page().thumbnailGrid;
    ASSERT_TRUE(grid->isVisible());
    const QString added = home.file("d.jpg");
    ASSERT_TRUE(QFile::copy(testDataPath("orient1.jpg"), added));
    QMimeData data; // as the file manager offers it
    // A text/uri-list entry ending in CRLF, dropped on the center of item 1. The drop is accepted
    // only in favorites mode.
    data.setData("text/uri-list", QUrl::fromLocalFile(added).toEncoded() + "\r\n");
    const QPoint at = grid->itemRect(1).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    settle();
    const QStringList order = listOrder();
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order.indexOf("d.jpg"), 1); // where the list view puts a drop on its second row

    QMenu fromGrid;
    // Passing true, the call the grid makes, puts Select All first. The list view's menu has no
    // such entry.
    page().fillGridMenu(fromGrid, true);
    ASSERT_FALSE(fromGrid.actions().isEmpty());
    EXPECT_EQ(fromGrid.actions().first()->text(), "Select All");
    fromGrid.actions().first()->trigger();
    EXPECT_EQ(engine().controller.selectedFileCount(), 4);
    QMenu fromList;
    page().fillGridMenu(fromList);
    EXPECT_FALSE(texts(fromList).contains("Select All"));
}

TEST_F(FilesPageTest, TheThumbnailViewRefusesDropsInFolderMode)
{
    store("FileDisplayMode", "3");
    open();
    ThumbnailGrid* grid = page().thumbnailGrid;
    ASSERT_TRUE(grid->isVisible());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photos + "/a.jpg")});
    QDragEnterEvent enter(grid->itemRect(0).center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(FilesPageTest, IdleTimeMakesThumbnailsBeyondTheScreen)
{
    for (int i = 0; i < 80; ++i)
        QFile::copy(testDataPath("orient1.jpg"), photos + QString("/more%1.jpg").arg(i, 2, 10, QChar('0')));
    store("FileDisplayMode", "3");
    open();
    ThumbnailGrid* grid = page().thumbnailGrid;
    ASSERT_TRUE(grid->isVisible());
    const ThumbnailGeometry::Grid& shape = grid->gridShape();
    // A screen holds rowsVisible+1 rows of colCount. With 3 and 5 that is 20, and 25 must stay
    // below 83 so some pictures lie beyond the screen. The test then waits up to 10000 ms for the
    // count in disk() to pass it.
    const int onScreen = (shape.rowsVisible + 1) * shape.colCount;
    ASSERT_LT(onScreen + shape.colCount, 83);
    EXPECT_TRUE(runEventLoopUntil([&] { return grid->pictures().disk().count() > onScreen; }, 10000));
}

// Delete removes the selected favorites from the thumbnail view as it does from the list view.
TEST_F(FilesPageTest, DeleteInTheThumbnailViewRemovesTheSelectedFavorites)
{
    startOnTheList();
    store("FileDisplayMode", "3");
    open();
    ThumbnailGrid* grid = page().thumbnailGrid;
    ASSERT_TRUE(grid->isVisible());
    // Index 1 is b.png; Delete needs the grid to have focus.
    grid->selectIndex(1, Qt::NoModifier);
    settle();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    settle();
    EXPECT_EQ(listOrder(), QStringList({"a.jpg", "c.jpg"}));
}
