/*
 * Tests saving and loading favorites list files, and the list box that manages several such files.
 * A list is plain text with one full path per line, each ending in CRLF. Entries not found on disk
 * are kept as rows whose FileSize is -9, so a reload followed by a save writes the same lines
 * back. FavoritesListBox adds a FavoritesLists object in configuration mode, plus a save-dialog
 * callback that records proposed names and returns queued answers. This lets choosing, saving,
 * merging, deleting and clearing lists be traced through the file system and the scripted
 * messages.
 */
#include <QFile>
#include <QFileInfo>

#include "FileTablesFixture.h"
#include "catalogue/FavoritesLists.h"

namespace {

class FavoritesFile : public FileTablesFixture
{
protected:
    // Named lists go in the same data folder where freeListName proposes names and bkmklist.dat is
    // written.
    QString data(const QString& name) const { return home.file("data/" + name); }
};

TEST_F(FavoritesFile, ThreeRowsRoundTripInOrder)
{
    addFavorites({"c.jpg", "a.jpg", "b.jpg"});
    const QString list = data("three.fvt");
    ASSERT_TRUE(tables->saveFavoritesFile(list));
    // Rows are written in table order, not sorted, and the last change notification after a
    // successful save is false.
    EXPECT_EQ(readFile(list), (pics + "/c.jpg\r\n" + pics + "/a.jpg\r\n" + pics + "/b.jpg\r\n").toUtf8());
    EXPECT_EQ(changes.back(), false);

    ASSERT_TRUE(tables->loadFavoritesFile(list, false));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"c.jpg", "a.jpg", "b.jpg"}));
    // Reloaded rows name existing files, so each gets its folder and a FileSize of 1 instead of
    // the missing marker.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tables->favoritesTable.at(i).path, pics);
        EXPECT_EQ(tables->favoritesTable.at(i).FileSize, 1);
    }
}

// Linux folder names may end in blanks or other white space; a list keeps naming the same file.
TEST_F(FavoritesFile, FolderNamesEndingInBlanksSurviveASaveAndReload)
{
    // The folder cr\r\r puts carriage returns inside a line, and the reader must not take them for
    // line ends. The trailing blanks and tabs must not be trimmed either.
    const QStringList folders = {"Trip ", "tab\t", "cr\r\r", " both "};
    QStringList fullNames;
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(pics + "/" + folder));
        fullNames << make(folder + "/a.jpg");
        ASSERT_TRUE(tables->addToFavorites(record(fullNames.back()), -1, true));
    }
    const QString list = data("blanks.fvt");
    ASSERT_TRUE(tables->saveFavoritesFile(list));
    EXPECT_EQ(readFile(list), (fullNames.join("\r\n") + "\r\n").toUtf8());
    ASSERT_TRUE(tables->loadFavoritesFile(list, false));
    ASSERT_EQ(tables->favoritesTable.count(), folders.size());
    for (int i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(tables->fullNameOf(tables->favoritesTable.at(i)), fullNames[i]);
        EXPECT_EQ(tables->favoritesTable.at(i).FileSize, 1) << "found on disk: " << i;
    }
}

// A relative name is never looked up in the working folder, whatever it starts with.
TEST_F(FavoritesFile, RelativeNamesAreMissingRowsWhateverTheWorkingFolderHolds)
{
    const QString before = QDir::currentPath();
    // The working folder holds all three names and is restored before any assertion can return
    // early from the test.
    ASSERT_TRUE(QDir::setCurrent(pics));
    const QStringList names = {"a.jpg", ":a.jpg", "sub/a.jpg"};
    QDir().mkpath("sub");
    for (const QString& name : names)
        make(name);
    const QString list = data("relative.fvt");
    writeFile(list, (names.join("\r\n") + "\r\n").toUtf8());
    const bool loaded = tables->loadFavoritesFile(list, false);
    QDir::setCurrent(before);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(tables->favoritesTable.count(), names.size());
    // Each line stays a row but is marked missing with FileSize -9.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(tables->favoritesTable.at(i).FileSize, -9) << names[i].toStdString();
}

TEST_F(FavoritesFile, BlobLinesInAnyCaseMakeNoRow)
{
    ASSERT_TRUE(tables->loadFavoritesFile(testDataPath("favorites-with-blob-lines.fvt"), false));
    // Only real-entry.jpg from that file becomes a row.
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"real-entry.jpg"});
}

TEST_F(FavoritesFile, CommentAndBlankLinesBecomeMissingRowsAndSurviveASave)
{
    // Comment and blank lines are not dropped but kept as missing rows whose filename is the line
    // itself, so saving writes the file back byte for byte.
    ASSERT_TRUE(tables->loadFavoritesFile(testDataPath("playlist-with-comment-lines.m3u"), false));
    ASSERT_EQ(tables->favoritesTable.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tables->favoritesTable.at(i).FileSize, -9) << i;
    EXPECT_EQ(tables->favoritesTable.at(0).filename, "#EXTM3U");
    EXPECT_EQ(tables->favoritesTable.at(2).filename, "track one.mp3");
    // A blank line becomes a row with an empty filename.
    EXPECT_EQ(tables->favoritesTable.at(3).filename, "");

    const QString copy = data("copy.m3u");
    ASSERT_TRUE(tables->saveFavoritesFile(copy));
    EXPECT_EQ(readFile(copy), readFile(testDataPath("playlist-with-comment-lines.m3u")));
}

TEST_F(FavoritesFile, WindowsCodePageListStillLoads)
{
    ASSERT_TRUE(tables->loadFavoritesFile(testDataPath("favorites-written-on-windows.fvt"), false));
    // The accented name in the code-page list comes back as café.jpg.
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{QString::fromUtf8("café.jpg"), "plain.jpg"}));
}

TEST_F(FavoritesFile, LoadingReplacesUnlessMerging)
{
    addFavorites({"a.jpg", "b.jpg"});
    const QString other = data("other.fvt");
    // other.fvt holds b.jpg, which the table already has, then c.jpg, then c.jpg again.
    writeFile(other, (pics + "/b.jpg\r\n" + make("c.jpg") + "\r\n" + pics + "/c.jpg\r\n").toUtf8());

    // Merging appends only entries not already present, so b and the second c are skipped.
    // Replacing keeps every line, duplicates included.
    ASSERT_TRUE(tables->loadFavoritesFile(other, true));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    ASSERT_TRUE(tables->loadFavoritesFile(other, false));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"b.jpg", "c.jpg", "c.jpg"}));
}

TEST_F(FavoritesFile, UnreadableListMessageOnlyInConfigurationAndNeverForDefault)
{
    const QString missing = data("gone.fvt");
    // Outside configuration mode, a missing list fails without a message.
    EXPECT_FALSE(tables->loadFavoritesFile(missing, false));
    EXPECT_TRUE(messages.shown.isEmpty());

    tables->setConfigurationMode(true);
    // The default list file fails without a message even in configuration mode.
    EXPECT_FALSE(tables->loadFavoritesFile(tables->defaultListFile(), false));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(tables->loadFavoritesFile(missing, false));
    EXPECT_EQ(messages.texts(), QStringList{"An error was encoutered loading the file, " + missing +
                                            ".  Please ensure that it is still available!"});
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
}

TEST_F(FavoritesFile, SavingAnEmptyListAsksToDeleteOrInforms)
{
    const QString existing = data("old.fvt");
    writeFile(existing, "/x/y.jpg\r\n");
    QStringList dropped;
    tables->dropThumbnail = [&](const QString& f) { dropped << f; };

    // With no rows, saving over an existing file asks whether to delete it. No keeps the file; Yes
    // removes it and passes its name to dropThumbnail. Both count as success.
    messages.answers = {MessageService::No};
    EXPECT_TRUE(tables->saveFavoritesFile(existing));
    EXPECT_TRUE(QFileInfo::exists(existing));
    messages.answers = {MessageService::Yes};
    EXPECT_TRUE(tables->saveFavoritesFile(existing));
    EXPECT_FALSE(QFileInfo::exists(existing));
    EXPECT_EQ(dropped, QStringList{existing});
    const QString question =
        "There are no bookmarks to be saved!  Do you want to delete the bookmark file, " + existing + "?";
    EXPECT_EQ(messages.shown[0].text, question);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Confirmation);
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons(MessageService::Yes) | MessageService::No);

    messages.shown.clear();
    // A list file that does not exist yet gets an information message instead, and no file is
    // created.
    EXPECT_TRUE(tables->saveFavoritesFile(data("new.fvt")));
    EXPECT_EQ(messages.texts(), QStringList{"There are no bookmarks to be saved!"});
    EXPECT_EQ(messages.shown[0].icon, MessageService::Information);
    EXPECT_FALSE(QFileInfo::exists(data("new.fvt")));
}

TEST_F(FavoritesFile, FailedWriteReportsAndKeepsChanges)
{
    addFavorites({"a.jpg"});
    const QString bad = home.file("no/such/folder/list.fvt");
    // Clearing changes first shows that a failed save sends no change notification, so the list
    // stays marked changed.
    changes.clear();
    EXPECT_FALSE(tables->saveFavoritesFile(bad));
    EXPECT_EQ(messages.texts(), QStringList{"Error encoutnered saving the file " + bad});
    EXPECT_TRUE(changes.isEmpty());
}

// ---- the list box and its commands

class FavoritesListBox : public FavoritesFile
{
protected:
    // Both the tables and the list box are in configuration mode, so file errors show messages.
    // chooseSaveFileName records the proposed name and returns the next queued answer, or an empty
    // string, which acts as cancel.
    FavoritesListBox() : lists(*tables, messages)
    {
        tables->setConfigurationMode(true);
        lists.setConfigurationMode(true);
        lists.chooseSaveFileName = [this](const QString& proposed) {
            proposedNames << proposed;
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        };
    }

    // Writes each entry with a CRLF ending and returns the list's full path.
    QString writeList(const QString& name, const QStringList& entries)
    {
        QByteArray content;
        for (const QString& e : entries)
            content += (e + "\r\n").toUtf8();
        writeFile(data(name), content);
        return data(name);
    }

    FavoritesLists lists;
    QStringList proposedNames;
    QStringList saveAnswers;
};

TEST_F(FavoritesListBox, NamesOfTheBoxResolveToFiles)
{
    // With nothing chosen, the current list is the default file.
    EXPECT_EQ(lists.getCurrentBookmarkListFilename(), tables->defaultListFile());
    lists.addToBookmarkListAndPosition("/x/a.fvt");
    lists.addToBookmarkListAndPosition(FavoritesLists::newListText());
    lists.addToBookmarkListAndPosition("/x/b.fvt");
    // Adding a known item moves it to the top, and the new-list text added here leaves no item,
    // giving a, b.
    lists.addToBookmarkListAndPosition("/x/a.fvt");
    EXPECT_EQ(lists.items(), (QStringList{"/x/a.fvt", "/x/b.fvt"}));
    EXPECT_EQ(lists.selectedIndex(), 0);
    lists.addToBookmarkListAndPosition(FavoritesLists::defaultListText());
    EXPECT_EQ(lists.getCurrentBookmarkListFilename(), tables->defaultListFile());
    // The default text was stored as the default file's path, so adding that path leaves one
    // default entry; an empty name is ignored.
    lists.addToBookmarkListAndPosition(tables->defaultListFile()); // the same list in its other form
    EXPECT_EQ(lists.items(), (QStringList{tables->defaultListFile(), "/x/a.fvt", "/x/b.fvt"}));
    lists.addToBookmarkListAndPosition(QString());
    EXPECT_EQ(lists.items().size(), 3);
}

TEST_F(FavoritesListBox, ItemTextShowsNameAndLineCount)
{
    writeList("Default.fvt", {"/a/1.jpg", "/a/2.jpg"});
    const QString trip = writeList("Summer Trip.fvt", {"/a/1.jpg", "/a/2.jpg", "/a/3.jpg"});
    lists.addToBookmarkListAndPosition("/gone/Lost List.fvt");
    lists.addToBookmarkListAndPosition(trip);
    lists.addToBookmarkListAndPosition(tables->defaultListFile());
    // Item text is the base name, or the default label, followed by the line count in brackets. A
    // missing file shows no count, and the count is read again on each call.
    EXPECT_EQ(lists.itemText(0), "<Default Favorites List> (2)");
    EXPECT_EQ(lists.itemText(1), "Summer Trip (3)");
    EXPECT_EQ(lists.itemText(2), "Lost List");
    writeList("Summer Trip.fvt", {"/a/1.jpg"});
    EXPECT_EQ(lists.itemText(1), "Summer Trip (1)");
}

TEST_F(FavoritesListBox, FreeNameCountsUpFromTwo)
{
    EXPECT_EQ(lists.freeListName(), data("FavoritesList.fvt"));
    writeFile(data("FavoritesList.fvt"), "");
    EXPECT_EQ(lists.freeListName(), data("FavoritesList 2.fvt"));
    writeFile(data("FavoritesList 2.fvt"), "");
    EXPECT_EQ(lists.freeListName(), data("FavoritesList 3.fvt"));
}

TEST_F(FavoritesListBox, KnownListsRoundTripThroughBkmklist)
{
    lists.addToBookmarkListAndPosition("/x/b.fvt");
    lists.addToBookmarkListAndPosition("/x/a.fvt");
    ASSERT_TRUE(lists.writeKnownLists());
    // bkmklist.dat keeps box order, most recently added first, one path per line with CRLF.
    EXPECT_EQ(readFile(data("bkmklist.dat")), QByteArray("/x/a.fvt\r\n/x/b.fvt\r\n"));
    FavoritesLists again(*tables, messages);
    ASSERT_TRUE(again.readKnownLists());
    EXPECT_EQ(again.items(), (QStringList{"/x/a.fvt", "/x/b.fvt"}));
}

TEST_F(FavoritesListBox, ChoosingTheChangedListAgainDoesNothing)
{
    const QString a = writeList("a.fvt", {pics + "/1.jpg"});
    const QString b = writeList("b.fvt", {pics + "/2.jpg"});
    ASSERT_TRUE(lists.loadBookmarkFile(a));
    ASSERT_TRUE(tables->addToFavorites(record(make("3.jpg")), -1, true));
    EXPECT_EQ(lists.changedListName(), a);
    // Choosing the list that is already loaded and changed returns false and keeps the unsaved
    // rows.
    EXPECT_FALSE(lists.chooseItem(0));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"1.jpg", "3.jpg"}));

    // Taking another list saves the pending changes without a question.
    lists.addToBookmarkListAndPosition(b);
    lists.addToBookmarkListAndPosition(a);
    // Index 1 is b, since adding a moved a to the top; the chosen list then moves to the front
    // itself.
    ASSERT_TRUE(lists.chooseItem(1));
    EXPECT_EQ(readFile(a), (pics + "/1.jpg\r\n" + pics + "/3.jpg\r\n").toUtf8());
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"2.jpg"});
    EXPECT_EQ(lists.items().front(), b);
    EXPECT_TRUE(lists.changedListName().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FavoritesListBox, NewListWithChangesGoesThroughSaveAs)
{
    // newList puts the new-list text at the top with an empty table.
    ASSERT_TRUE(lists.newList());
    EXPECT_EQ(lists.items().front(), FavoritesLists::newListText());
    addFavorites({"a.jpg"});
    EXPECT_EQ(lists.changedListName(), FavoritesLists::newListText());

    // Cancelling the save dialog keeps the unsaved list.
    EXPECT_FALSE(lists.newList());
    // The proposed name is the first free name in the data folder.
    EXPECT_EQ(proposedNames, QStringList{data("FavoritesList.fvt")});
    EXPECT_EQ(tables->favoritesTable.count(), 1);

    // A name without an extension gets .fvt when saved, and the saved file replaces the new-list
    // text in the box.
    saveAnswers = {data("Holiday")};
    ASSERT_TRUE(lists.promptToSaveBookmarkFileChanges());
    EXPECT_EQ(readFile(data("Holiday.fvt")), (pics + "/a.jpg\r\n").toUtf8());
    EXPECT_EQ(lists.items(), QStringList{data("Holiday.fvt")});
    EXPECT_TRUE(lists.changedListName().isEmpty());
}

TEST_F(FavoritesListBox, SaveAsOverExistingFileAsks)
{
    addFavorites({"a.jpg"});
    const QString existing = writeList("taken.fvt", {"/old/entry.jpg"});
    saveAnswers = {existing};
    messages.answers = {MessageService::No};
    // Answering No to the overwrite question gives up the save and leaves the old file as it was.
    EXPECT_FALSE(lists.saveBookmarkFileAs(FavoritesLists::newListText()));
    EXPECT_EQ(messages.texts(),
              QStringList{"Are you sure you want to overwrite the file, " + existing + "?"});
    EXPECT_EQ(messages.shown[0].buttons,
              MessageService::Buttons(MessageService::Yes) | MessageService::No | MessageService::Cancel);
    EXPECT_EQ(readFile(existing), QByteArray("/old/entry.jpg\r\n"));
}

TEST_F(FavoritesListBox, FailedSaveReportsBothMessages)
{
    const QString bad = home.file("missing-folder/list.fvt");
    lists.addToBookmarkListAndPosition(bad);
    addFavorites({"a.jpg"});
    // The table's write error and the list box's own message both appear, and the list stays
    // marked changed.
    EXPECT_FALSE(lists.saveBookmarkFile(bad));
    EXPECT_EQ(messages.texts(), (QStringList{"Error encoutnered saving the file " + bad,
                                             "An error was encountered saving the file, " + bad + "."}));
    EXPECT_EQ(lists.changedListName(), bad);
}

TEST_F(FavoritesListBox, MergeAppendsWithoutDuplicatesAndMarksChanged)
{
    addFavorites({"a.jpg", "b.jpg"});
    // Clearing the changed mark first shows that the merge itself sets it, on the default list
    // since no other list was loaded.
    lists.setBookmarkFileChanged(false);
    const QString other = writeList("other.fvt", {pics + "/b.jpg", make("c.jpg")});
    ASSERT_TRUE(lists.mergeList(other));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(lists.changedListName(), tables->defaultListFile());
}

TEST_F(FavoritesListBox, ClearAllAsksOnlyAboveThirtyRows)
{
    // Thirty rows clear without a question; thirty-one ask, and Cancel leaves every row in place.
    for (int rows : {30, 31}) {
        tables->clearTable(tables->favoritesTable);
        for (int i = 0; i < rows; ++i)
            tables->addFile(tables->favoritesTable, QString("/x/%1.jpg").arg(i), true);
        messages.shown.clear();
        messages.answers = {MessageService::Cancel};
        const bool cleared = lists.clearAll();
        EXPECT_EQ(cleared, rows == 30) << rows;
        EXPECT_EQ(tables->favoritesTable.count(), rows == 30 ? 0 : rows);
        EXPECT_EQ(messages.shown.size(), rows == 30 ? 0 : 1);
    }
    EXPECT_EQ(messages.shown[0].text, "Are you sure you want to clear all the items in your Favorites List?");
    EXPECT_EQ(messages.shown[0].buttons,
              MessageService::Buttons(MessageService::Ok) | MessageService::Cancel);
    messages.answers = {MessageService::Ok};
    EXPECT_TRUE(lists.clearAll());
    EXPECT_EQ(tables->favoritesTable.count(), 0);
    // After clearing, the list is marked changed.
    EXPECT_FALSE(lists.changedListName().isEmpty());
}

TEST_F(FavoritesListBox, DeletingTheOnlyListStartsANewOne)
{
    const QString only = writeList("only.fvt", {pics + "/1.jpg"});
    ASSERT_TRUE(lists.loadBookmarkFile(only));
    ASSERT_TRUE(lists.canDeleteCurrentList());
    // After the only list is deleted, the box holds just the new-list text and the table is empty.
    // Neither that text nor the default list can be deleted.
    ASSERT_TRUE(lists.deleteCurrentList());
    EXPECT_FALSE(QFileInfo::exists(only));
    EXPECT_EQ(lists.items(), QStringList{FavoritesLists::newListText()});
    EXPECT_EQ(tables->favoritesTable.count(), 0);
    EXPECT_FALSE(lists.canDeleteCurrentList());
    lists.addToBookmarkListAndPosition(FavoritesLists::defaultListText());
    EXPECT_FALSE(lists.canDeleteCurrentList());
}

TEST_F(FavoritesListBox, DeletingAChangedListDoesNotSaveItBack)
{
    const QString keep = writeList("keep.fvt", {pics + "/k.jpg"});
    const QString doomed = writeList("doomed.fvt", {pics + "/1.jpg"});
    lists.addToBookmarkListAndPosition(keep);
    ASSERT_TRUE(lists.loadBookmarkFile(doomed));
    addFavorites({"2.jpg"});
    // The changed doomed list is removed without being saved, and keep becomes the current list
    // with its own row.
    ASSERT_TRUE(lists.deleteCurrentList());
    EXPECT_FALSE(QFileInfo::exists(doomed));
    EXPECT_EQ(lists.items(), QStringList{keep});
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"k.jpg"});
}

TEST_F(FavoritesListBox, StartUpPrefersTheDefaultListWhenTheTopOneIsGone)
{
    writeList("Default.fvt", {pics + "/d.jpg"});
    lists.addToBookmarkListAndPosition(tables->defaultListFile());
    lists.addToBookmarkListAndPosition("/x/other.fvt");
    lists.addToBookmarkListAndPosition("/gone/top.fvt");
    // The top file is missing, so startup loads the default list and moves it to the top.
    ASSERT_TRUE(lists.chooseStartupList());
    EXPECT_EQ(lists.items().front(), tables->defaultListFile());
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"d.jpg"});

    const QString top = writeList("top.fvt", {pics + "/t.jpg"});
    lists.addToBookmarkListAndPosition(top);
    // Once top.fvt exists and sits on top, startup loads it instead.
    ASSERT_TRUE(lists.chooseStartupList());
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"t.jpg"});
}

TEST_F(FavoritesListBox, FirstRunLoadsTheMissingDefaultListSilently)
{
    // On a first run, the missing default list is added and fails to load with no message, and its
    // item shows no line count.
    EXPECT_FALSE(lists.chooseStartupList());
    EXPECT_EQ(lists.items(), QStringList{tables->defaultListFile()});
    EXPECT_EQ(lists.itemText(0), "<Default Favorites List>");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FavoritesListBox, BackgroundMusicFallsBackToTheProgramFoldersSong)
{
    const QString program = home.file("program");
    lists.setProgramFolder(program);
    // With no music list, Background.mp3 in the program folder is used if present; once a list is
    // saved, its entries are used instead.
    EXPECT_TRUE(lists.loadBgMusicFile().isEmpty());
    writeFile(program + "/Background.mp3", "ID3");
    EXPECT_EQ(lists.loadBgMusicFile(), QStringList{program + "/Background.mp3"});
    ASSERT_TRUE(lists.saveBgMusicFile({"/m/one.mp3", "/m/two.ogg"}));
    EXPECT_EQ(lists.loadBgMusicFile(), (QStringList{"/m/one.mp3", "/m/two.ogg"}));

    // As the current Favorites List, its changes are saved before the music box reads it.
    ASSERT_TRUE(lists.loadBookmarkFile(lists.bgMusicFile()));
    addFavorites({"three.mp3"});
    const auto music = lists.checkBookmarksModeForBgMusicFile();
    ASSERT_TRUE(music.has_value());
    // Three entries means the pending added row was written before the music list was read.
    EXPECT_EQ(music->size(), 3);
    EXPECT_EQ(music->back(), pics + "/three.mp3");
}

TEST_F(FavoritesListBox, AddCommandStopsAtCancelAndBeepsOnce)
{
    const QStringList files = {make("a.jpg"), make("b.xyz"), make("c.jpg")};
    messages.answers = {MessageService::Cancel};
    // Cancel ends the batch at b.xyz, so c.jpg is not added in the first call.
    EXPECT_EQ(lists.addFiles(files), 1);
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"a.jpg"});
    EXPECT_EQ(messages.beeps, 1);
    // The result counts files handled, not rows added: this call returns 2 though only c.jpg is
    // new.
    EXPECT_EQ(lists.addFiles({files[0], files[2]}), 2); // a.jpg again: task beep, batch goes on
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(messages.beeps, 3);
}

TEST_F(FavoritesListBox, RemoveCommandStopsAtTheFirstMissingKey)
{
    addFavorites({"a.jpg", "b.jpg", "c.jpg"});
    const QList<int> k = keys(tables->favoritesTable);
    // 4242 is no row's key, so removal stops there: a.jpg goes, c.jpg stays, and the call returns
    // 1.
    EXPECT_EQ(lists.removeFiles({k[0], 4242, k[2]}), 1);
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"b.jpg", "c.jpg"}));
}

TEST_F(FavoritesListBox, DroppedFolderAddsItsOwnVisibleFilesInListingOrder)
{
    const QString drop = home.file("drop");
    writeFile(drop + "/B.jpg", "x");
    writeFile(drop + "/a.jpg", "x");
    writeFile(drop + "/.hidden.jpg", "x");
    writeFile(drop + "/notes.xyz", "x"); // unsupported: skipped without a question
    writeFile(drop + "/sub/deep.jpg", "x");
    addFavorites({"first.jpg", "last.jpg"});
    lists.setBookmarkFileChanged(false);
    // A dropped folder adds only its own files, not sub-folders. .hidden.jpg stays out even with
    // ShowHiddenFiles set, and a.jpg precedes B.jpg regardless of case.
    settings.ShowHiddenFiles = true;

    const int beforeLast = tables->favoritesTable.at(1).keyId;
    // Rows are inserted before the row keyed beforeLast, in drop order: the folder's files first,
    // then single.jpg.
    ASSERT_TRUE(lists.doBookmarksStrings({drop, make("single.jpg")}, beforeLast));
    EXPECT_EQ(names(tables->favoritesTable),
              (QStringList{"first.jpg", "a.jpg", "B.jpg", "single.jpg", "last.jpg"}));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(lists.changedListName().isEmpty());
}

} // namespace
