/*
 * Tests FileTables through its fixture. They cover how a row's extension, kind and folder come
 * from a name, which listed or on-disk entries the add gate refuses, and favourites insertion with
 * duplicates, position keys and the unsupported-format question. They also cover moving
 * favourites, renames, deletes with remembered focus, look-ups by file and key, text filters on
 * the kind field, pruning of missing favourites and opening and closing the tables. Results are
 * read from table rows, the scripted message log (shown boxes and beeps) and the fixture's changes
 * list. sys/stat.h supplies mkfifo for the system-file test.
 */
#include <sys/stat.h>

#include <QFile>

#include "FileTablesFixture.h"
#include "platform/DirectoryListing.h"

namespace {

// One row case: the name to add, the stored extension expected and the FRNFileType expected.
struct KindCase
{
    const char* name;
    const char* extension;
    int frnType;
};

class FileTablesRowFields : public FileTablesFixture, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(FileTablesRowFields, ExtensionAndKindComeFromTheName)
{
    const KindCase c = GetParam();
    // The folder "/x/" is passed with a trailing separator, which the stored path must lose.
    tables->addFileRecord(tables->folderTable, c.name, "/x/", 10, QDateTime::currentDateTime(), true);
    const FileRow& r = tables->folderTable.at(0);
    // The stored extension is upper-cased with its dot and holds at most four characters after it:
    // "pic.PSPIMAGE" gives ".PSPI".
    EXPECT_EQ(r.originalExtension, QString(c.extension));
    // Expected kinds across the cases: 1 for image masks and the false extension FRN, 3 for mp4, 4
    // for mp3, and -1 when there is no extension.
    EXPECT_EQ(r.FRNFileType, c.frnType);
    EXPECT_EQ(r.path, "/x");
    EXPECT_EQ(r.fileId, -5);
    EXPECT_EQ(r.pathId, -5);
    EXPECT_EQ(r.storageMethod, -5);
}

// Both "noext" and "dot." end with an empty extension and kind -1.
INSTANTIATE_TEST_SUITE_P(Names, FileTablesRowFields,
                         ::testing::Values(KindCase{"a.jpg", ".JPG", 1}, KindCase{"a.jpeg", ".JPEG", 1},
                                           KindCase{"noext", "", -1}, KindCase{"pic.PSPIMAGE", ".PSPI", 1},
                                           KindCase{"clip.mp4", ".MP4", 3}, KindCase{"song.MP3", ".MP3", 4},
                                           KindCase{"dot.", "", -1}, KindCase{"old.frn", ".FRN", 1}));

TEST_F(FileTablesFixture, FolderIsTrimmedAndLosesTrailingSeparators)
{
    // Surrounding spaces and every trailing separator are removed: "  /p/q//  " becomes "/p/q".
    tables->addFileRecord(tables->folderTable, "a.jpg", "  /p/q//  ", 1, {}, true);
    tables->addFileRecord(tables->folderTable, "b.jpg", "C:\\Pics\\", 1, {}, true);
    // The root "/" keeps its one separator, so fullNameOf gives "/c.jpg" and not "//c.jpg".
    tables->addFileRecord(tables->folderTable, "c.jpg", "/", 1, {}, true);
    EXPECT_EQ(tables->folderTable.at(0).path, "/p/q");
    EXPECT_EQ(tables->folderTable.at(1).path, "C:\\Pics");
    EXPECT_EQ(tables->folderTable.at(2).path, "/");
    EXPECT_EQ(tables->fullNameOf(tables->folderTable.at(0)), "/p/q/a.jpg");
    // fullNameOf joins with the separator the folder uses, backslash for "C:\Pics".
    EXPECT_EQ(tables->fullNameOf(tables->folderTable.at(1)), "C:\\Pics\\b.jpg");
    EXPECT_EQ(tables->fullNameOf(tables->folderTable.at(2)), "/c.jpg");
}

TEST_F(FileTablesFixture, FoundFileTakesLowSizeBitsAndLocalDate)
{
    struct
    {
        qint64 size;
        qint32 stored;
    } cases[] = {{5, 5}, {0x100000005LL, 5}, {0xFFFFFFFFLL, -1}, {0x80000000LL, qint32(0x80000000u)}};
    for (const auto& c : cases) {
        DirEntry e;
        e.name = "big.jpg";
        e.size = c.size;
        e.mtimeMs = 1700000000000;
        ASSERT_TRUE(tables->addFoundFile(tables->folderTable, e, true, "/v"));
        // Rows pile up over the loop, so each case checks the newest row.
        const FileRow& r = tables->folderTable.at(tables->folderTable.count() - 1);
        EXPECT_EQ(r.FileSize, c.stored) << c.size;
        // The date comes from mtimeMs and is held in local time, not UTC.
        EXPECT_EQ(r.FileDate, QDateTime::fromMSecsSinceEpoch(1700000000000).toLocalTime());
        EXPECT_EQ(r.FileDate.timeSpec(), Qt::LocalTime);
    }
}

TEST_F(FileTablesFixture, FoundFileGateRefusesDirectoriesSystemDotsAndIgnoredTypes)
{
    auto entry = [](const char* name, bool dir = false, bool system = false) {
        DirEntry e;
        e.name = name;
        e.isDir = dir;
        e.isSystem = system;
        return e;
    };
    // Every refused entry returns false and leaves no row.
    EXPECT_FALSE(tables->addFoundFile(tables->folderTable, entry("sub", true), true, "/x"));
    EXPECT_FALSE(tables->addFoundFile(tables->folderTable, entry("dev.jpg", false, true), true, "/x"));
    EXPECT_FALSE(tables->addFoundFile(tables->folderTable, entry("."), true, "/x"));
    EXPECT_FALSE(tables->addFoundFile(tables->folderTable, entry(".."), true, "/x"));
    // These two are refused by name: "a_THB.jpg" despite its .jpg extension.
    EXPECT_FALSE(tables->addFoundFile(tables->folderTable, entry("link.lnk"), true, "/x"));
    EXPECT_FALSE(tables->addFoundFile(tables->folderTable, entry("a_THB.jpg"), true, "/x"));
    EXPECT_TRUE(tables->addFoundFile(tables->folderTable, entry("ok.jpg"), true, "/x"));
    EXPECT_EQ(names(tables->folderTable), QStringList{"ok.jpg"});
}

TEST_F(FileTablesFixture, SystemFilesAndFoldersOnDiskNeverEnter)
{
    const QString fifo = pics + "/pipe.jpg";
    // A named pipe is not a regular file; ASSERT stops the test if it cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(pics + "/folder.jpg");
    // addFile reports true even though the entry is refused.
    EXPECT_TRUE(tables->addFile(tables->favoritesTable, fifo, true));
    EXPECT_TRUE(tables->addFile(tables->favoritesTable, pics + "/folder.jpg", true));
    EXPECT_EQ(tables->favoritesTable.count(), 0); // refused, not kept as missing rows
}

TEST_F(FileTablesFixture, HiddenFilesFollowTheSettingOfTheFirstCall)
{
    // The leading dot makes the file hidden.
    const QString hidden = make(".secret.jpg");
    settings.ShowHiddenFiles = false;
    tables->addFile(tables->folderTable, make("seen.jpg"), true);
    settings.ShowHiddenFiles = true; // too late for this run
    tables->addFile(tables->folderTable, hidden, true);
    EXPECT_EQ(names(tables->folderTable), QStringList{"seen.jpg"});

    FileTables second(formats, settings, messages); // a new run, the setting now on
    second.addFile(second.folderTable, hidden, true);
    settings.ShowHiddenFiles = false;
    second.addFile(second.folderTable, make(".other.jpg"), true);
    // The second object read the setting as on at its first call, so both hidden files enter even
    // after it is turned off.
    EXPECT_EQ(names(second.folderTable), (QStringList{".secret.jpg", ".other.jpg"}));
}

TEST_F(FileTablesFixture, MissingFileBecomesMissingRow)
{
    // An empty name also gives a row, with an empty filename and the same -9 size.
    EXPECT_TRUE(tables->addFile(tables->favoritesTable, "/nowhere/gone.jpg", true));
    EXPECT_TRUE(tables->addFile(tables->favoritesTable, "", true));
    ASSERT_EQ(tables->favoritesTable.count(), 2);
    // A missing file's row takes its name and folder from the path, FileSize -9 and an invalid
    // date.
    const FileRow& r = tables->favoritesTable.at(0);
    EXPECT_EQ(r.filename, "gone.jpg");
    EXPECT_EQ(r.path, "/nowhere");
    EXPECT_EQ(r.FileSize, -9);
    EXPECT_FALSE(r.FileDate.isValid());
    EXPECT_EQ(tables->favoritesTable.at(1).filename, "");
    EXPECT_EQ(tables->favoritesTable.at(1).FileSize, -9);
}

TEST_F(FileTablesFixture, ExistingFileRowCarriesItsSize)
{
    tables->addFile(tables->favoritesTable, make("a.jpg", "12345"), true);
    ASSERT_EQ(tables->favoritesTable.count(), 1);
    // The size comes from disk: five bytes for "12345"; the path is pics with no trailing
    // separator.
    EXPECT_EQ(tables->favoritesTable.at(0).FileSize, 5);
    EXPECT_EQ(tables->favoritesTable.at(0).path, pics);
    EXPECT_TRUE(tables->favoritesTable.at(0).FileDate.isValid());
}

TEST_F(FileTablesFixture, DuplicateFavoriteBeepsAndSucceedsWithoutAdding)
{
    const QString a = make("a.jpg");
    EXPECT_TRUE(tables->addToFavorites(record(a), -1, true));
    EXPECT_EQ(messages.beeps, 0);
    FileRecord again = record(a);
    // The duplicate check trims the folder and drops its trailing separator, so this matches the
    // first row.
    again.path = " " + pics + "/ "; // same folder, written differently
    // A duplicate returns true, adds nothing and beeps when BeepOnTask is on.
    EXPECT_TRUE(tables->addToFavorites(again, -1, true));
    EXPECT_EQ(tables->favoritesTable.count(), 1);
    EXPECT_EQ(messages.beeps, 1);

    settings.BeepOnTask = false;
    EXPECT_TRUE(tables->addToFavorites(record(a), -1, true));
    EXPECT_EQ(messages.beeps, 1);
    // Only the one real addition fired bookmarkFileChanged.
    EXPECT_EQ(changes, QList<bool>{true});
}

TEST_F(FileTablesFixture, PositionKeyInsertsBeforeItsRowElseAppends)
{
    // The new row goes in before the row holding the given key: d lands between a and b.
    addFavorites({"a.jpg", "b.jpg", "c.jpg"});
    const int keyB = tables->favoritesTable.at(1).keyId;
    ASSERT_TRUE(tables->addToFavorites(record(make("d.jpg")), keyB, true));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"a.jpg", "d.jpg", "b.jpg", "c.jpg"}));
    ASSERT_TRUE(tables->addToFavorites(record(make("e.jpg")), -1, true));
    ASSERT_TRUE(tables->addToFavorites(record(make("f.jpg")), 9999, true));
    // Keys -1, 9999 and 0 match no row, so e, f and g are appended.
    ASSERT_TRUE(tables->addToFavorites(record(make("g.jpg")), 0, true)); // no row has key 0
    EXPECT_EQ(names(tables->favoritesTable),
              (QStringList{"a.jpg", "d.jpg", "b.jpg", "c.jpg", "e.jpg", "f.jpg", "g.jpg"}));
}

TEST_F(FileTablesFixture, UnsupportedFormatQuestionNoSkipsCancelStopsBatch)
{
    const QStringList batch = {make("one.xyz"), make("two.xyz"), make("three.xyz")};
    // Answers are used in order, one per question.
    messages.answers = {MessageService::No, MessageService::Cancel};
    int added = 0;
    for (const QString& f : batch) {
        // No skips the file but still returns true; Cancel returns false, so the loop stops and
        // the third file is never asked about.
        if (!tables->addToFavorites(record(f), -1, true)) break;
        ++added;
    }
    // One file counted as done, even though the favourites table holds nothing.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(tables->favoritesTable.count(), 0);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text,
              "The file, " + batch[0] + ", is not a supported format.  Are you sure you want to add it?");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(messages.shown[0].buttons,
              MessageService::Buttons(MessageService::Yes) | MessageService::No | MessageService::Cancel);

    messages.answers = {MessageService::Yes};
    EXPECT_TRUE(tables->addToFavorites(record(batch[2]), -1, true));
    EXPECT_EQ(names(tables->favoritesTable), QStringList{"three.xyz"});

    // Without the question an unsupported file is skipped silently.
    const auto shown = messages.shown.size();
    // With the question turned off, an unsupported file returns true, is not added and shows
    // nothing.
    EXPECT_TRUE(tables->addToFavorites(record(batch[0]), -1, false));
    EXPECT_EQ(tables->favoritesTable.count(), 1);
    EXPECT_EQ(messages.shown.size(), shown);
}

TEST_F(FileTablesFixture, MovingKeepsKeysWithPositionsAndBeepsAtTheEnds)
{
    addFavorites({"a.jpg", "b.mp4", "c.jpg"});
    const QList<int> before = keys(tables->favoritesTable);
    int freezes = 0, releases = 0;
    tables->freezeController = [&] { ++freezes; };
    // Freeze and release are counted to check they bracket each successful move.
    tables->releaseController = [&](bool) { ++releases; };

    tables->favoritesTable.setCurrentIndex(0);
    // Moving the first row up or the last row down is refused with a beep.
    EXPECT_FALSE(tables->moveFavorite(true));
    tables->favoritesTable.setCurrentIndex(2);
    EXPECT_FALSE(tables->moveFavorite(false));
    EXPECT_EQ(messages.beeps, 2);
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"a.jpg", "b.mp4", "c.jpg"}));

    tables->favoritesTable.setCurrentIndex(1);
    EXPECT_TRUE(tables->moveFavorite(false));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"a.jpg", "c.jpg", "b.mp4"}));
    // Keys stay with their positions while row values move, so the key list is unchanged.
    EXPECT_EQ(keys(tables->favoritesTable), before);
    EXPECT_EQ(tables->favoritesTable.currentIndex(), 2); // the moved file stays current
    EXPECT_EQ(tables->favoritesTable.at(2).originalExtension, ".MP4");
    // The extension and kind travel with the moved file.
    EXPECT_EQ(tables->favoritesTable.at(2).FRNFileType, 3);
    EXPECT_EQ(tables->favoritesTable.at(1).FRNFileType, 1);
    // Two moves up take b.mp4 from index 2 to 0.
    EXPECT_TRUE(tables->moveFavorite(true));
    EXPECT_TRUE(tables->moveFavorite(true));
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"b.mp4", "a.jpg", "c.jpg"}));
    EXPECT_EQ(tables->favoritesTable.currentIndex(), 0);
    // The hashed look-up follows the moved values.
    EXPECT_EQ(tables->getKeyOfFile(SourceMode::Favorites, pics + "/b.mp4"), before[0]);
    // Three calls each: one per successful move, none for the two refused at the ends.
    EXPECT_EQ(freezes, 3);
    EXPECT_EQ(releases, 3);
}

TEST_F(FileTablesFixture, MovingOntoTheSameFileBeepsAndChangesNothing)
{
    // Two rows with the same full name; the file does not exist, so both are missing rows.
    tables->addFile(tables->favoritesTable, "/x/same.jpg", true);
    tables->addFile(tables->favoritesTable, "/x/same.jpg", true);
    tables->favoritesTable.setCurrentIndex(0);
    // Swapping a file with an identical one is refused with a beep, and the current row stays.
    EXPECT_FALSE(tables->moveFavorite(false));
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(tables->favoritesTable.currentIndex(), 0);
}

TEST_F(FileTablesFixture, RenameOntoAnotherRowRemovesThatRow)
{
    tables->addFile(tables->folderTable, make("a.jpg"), true);
    tables->addFile(tables->folderTable, make("b.jpg"), true);
    tables->addFile(tables->folderTable, "/elsewhere/c.jpg", true);
    const int keyA = tables->folderTable.at(0).keyId;

    // An empty folder argument keeps the current folder. Renaming a.jpg to b.jpg in the same
    // folder removes the old b.jpg row; the renamed row keeps keyA and its place.
    EXPECT_TRUE(tables->updateEntry(SourceMode::Folder, keyA, QString(), "b.jpg"));
    EXPECT_EQ(names(tables->folderTable), (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_EQ(tables->folderTable.at(0).keyId, keyA);

    // Renaming onto itself fails and changes nothing.
    EXPECT_FALSE(tables->updateEntry(SourceMode::Folder, keyA, pics, "b.jpg"));
    // Only the same folder counts: c.jpg in another folder survives.
    EXPECT_TRUE(tables->updateEntry(SourceMode::Folder, keyA, QString(), "c.jpg"));
    EXPECT_EQ(names(tables->folderTable), (QStringList{"c.jpg", "c.jpg"}));
    // A new folder alone moves the row, and its trailing separator is dropped: "/moved".
    EXPECT_TRUE(tables->updateEntry(SourceMode::Folder, keyA, "/moved/", QString()));
    EXPECT_EQ(tables->folderTable.at(0).path, "/moved");
    // An unknown key fails quietly, without a message box.
    EXPECT_FALSE(tables->updateEntry(SourceMode::Folder, 4242, QString(), "x.jpg"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FileTablesFixture, RenameInUnknownModeSaysSo)
{
    // Mode value 5 has no table: a Warning with only an Ok button, and false.
    EXPECT_FALSE(tables->updateEntry(static_cast<SourceMode>(5), 1, "/a", "b.jpg"));
    ASSERT_EQ(messages.texts(), QStringList{"Error no table!"});
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons(MessageService::Ok));
}

TEST_F(FileTablesFixture, FocusMovesToTheNeighbourAfterADelete)
{
    addFavorites({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    const QList<int> k = keys(tables->favoritesTable);
    EXPECT_TRUE(tables->removeFavorite(k[1]));
    // Deleting k[1] remembers the row below, k[2], as the focus, held as the key's decimal text,
    // and makes it current.
    EXPECT_EQ(tables->rememberedFocus().key, QString::number(k[2]));
    EXPECT_EQ(tables->favoritesTable.at(tables->favoritesTable.currentIndex()).keyId, k[2]);
    EXPECT_TRUE(tables->removeFavorite(k[3])); // the last row: the one above takes the focus
    EXPECT_EQ(tables->favoritesTable.at(tables->favoritesTable.currentIndex()).keyId, k[2]);
    EXPECT_EQ(changes.back(), true);

    // Inside a dialog bracket nothing is restored until the bracket closes.
    tables->dialogBracketOpen = [] { return true; };
    int restores = 0;
    // With the bracket open, deleting k[0] from rows k[0] and k[2] remembers k[2], but
    // restoreFocus only runs on the explicit restore below.
    tables->restoreFocus = [&](FileTable&, const FileTables::FocusMemory& m) {
        ++restores;
        EXPECT_EQ(m.key, QString::number(k[2]));
    };
    tables->favoritesTable.setCurrentIndex(0);
    EXPECT_TRUE(tables->deleteKey(tables->favoritesTable, k[0]));
    EXPECT_EQ(restores, 0);
    tables->restoreRememberedFocus(tables->favoritesTable);
    EXPECT_EQ(restores, 1);
    // Deleting a key already gone returns false.
    EXPECT_FALSE(tables->deleteKey(tables->favoritesTable, k[0]));
}

TEST_F(FileTablesFixture, DeletingTheOnlyRowRemembersNoNeighbour)
{
    addFavorites({"a.jpg"});
    EXPECT_TRUE(tables->removeFavorite(tables->favoritesTable.at(0).keyId));
    // With no neighbour, topIndex is -1 and the key is empty.
    EXPECT_EQ(tables->rememberedFocus().topIndex, -1);
    EXPECT_TRUE(tables->rememberedFocus().key.isEmpty());
}

TEST_F(FileTablesFixture, LocateAndKeyLookUp)
{
    tables->addFile(tables->folderTable, "/p/a.jpg", true);
    tables->addFile(tables->folderTable, "/q/a.jpg", true);
    tables->addFile(tables->folderTable, "/q/b.jpg", true);
    // A full path picks the exact row: /q/a.jpg is row 1.
    EXPECT_TRUE(tables->locateFile(tables->folderTable, "/q/a.jpg"));
    EXPECT_EQ(tables->folderTable.currentIndex(), 1);
    // A bare name selects the first row with that name, row 0.
    EXPECT_TRUE(tables->locateFile(tables->folderTable, "a.jpg")); // no folder: by name alone
    EXPECT_EQ(tables->folderTable.currentIndex(), 0);
    // A backslash path is not matched against the "/q" rows.
    EXPECT_TRUE(tables->locateFile(tables->folderTable, "\\q\\b.jpg") == false);
    EXPECT_FALSE(tables->locateFile(tables->folderTable, "/r/a.jpg"));

    // With no current mode set, no table is searched and the key is -1.
    EXPECT_EQ(tables->getKeyOfFile("/q/b.jpg"), -1); // no mode yet
    tables->setCurrentMode(SourceMode::Folder);
    EXPECT_EQ(tables->getKeyOfFile("/q/b.jpg"), tables->folderTable.at(2).keyId);
    EXPECT_EQ(tables->getKeyOfFile("/q/c.jpg"), -1);
    tables->setCurrentMode(SourceMode::Favorites);
    // Favorites mode searches only favourites, where the file is absent.
    EXPECT_EQ(tables->getKeyOfFile("/q/b.jpg"), -1);
    // Mode value 2 has no table.
    EXPECT_EQ(tables->getTable(static_cast<SourceMode>(2)), nullptr);
}

TEST_F(FileTablesFixture, RecordFilterByKindText)
{
    tables->addFileRecord(tables->folderTable, "a.jpg", "/p", 1, {}, true);
    tables->addFileRecord(tables->folderTable, "b.mp4", "/p", 1, {}, true);
    tables->addFileRecord(tables->folderTable, "c.zzz", "/p", 1, {}, true);
    auto accepted = [&] {
        QStringList out;
        for (int i = 0; i < tables->folderTable.count(); ++i)
            if (tables->folderTable.accepts(tables->folderTable.at(i)))
                out << tables->folderTable.at(i).filename;
        return out;
    };
    tables->setCurrentMode(SourceMode::Folder);
    int releases = 0;
    tables->releaseController = [&](bool) { ++releases; };
    // The first call, with its last argument true, releases the controller once; the filter
    // compares FRNFileType with the number given.
    tables->setTableFilter(true, "FRNFileType = 3", true);
    EXPECT_TRUE(tables->isTableFiltered());
    EXPECT_EQ(accepted(), QStringList{"b.mp4"});
    EXPECT_EQ(releases, 1);
    tables->setTableFilter(true, "FRNFileType <> -1", false);
    EXPECT_EQ(accepted(), (QStringList{"a.jpg", "b.mp4"}));
    // A value that is not a number leaves every row accepted.
    tables->setTableFilter(true, "FRNFileType = x", false);
    EXPECT_EQ(accepted().size(), 3);
    // Switching off keeps the last filter text but accepts every row.
    tables->setTableFilter(false, QString(), false);
    EXPECT_FALSE(tables->isTableFiltered());
    EXPECT_EQ(tables->folderTable.filterText(), "FRNFileType = x"); // kept for the next switch-on
    EXPECT_EQ(accepted().size(), 3);
    // With the mode cleared, isTableFiltered reports false.
    tables->setCurrentMode(std::nullopt);
    EXPECT_FALSE(tables->isTableFiltered());
}

TEST_F(FileTablesFixture, UpdateRemovesOnlyMissingFilesOffRemovableDrives)
{
    addFavorites({"here.jpg"});
    tables->addFile(tables->favoritesTable, "/nowhere/gone.jpg", true);
    tables->addFile(tables->favoritesTable, "/media/user/STICK/kept.jpg", true);
    tables->addFile(tables->favoritesTable, "%\\Photos\\kept2.jpg", true);
    tables->addFile(tables->favoritesTable, "", true); // a blank line's row
    changes.clear();
    // Two rows are removed: gone.jpg and the blank row. The paths under /media/user and starting
    // with "%" are kept although their files do not exist.
    EXPECT_EQ(tables->removeMissingFavorites(), 2);
    EXPECT_EQ(names(tables->favoritesTable), (QStringList{"here.jpg", "kept.jpg", "kept2.jpg"}));
    // One change signal for the whole pass.
    EXPECT_EQ(changes, QList<bool>{true});
    // A second pass finds nothing to remove and fires no signal.
    EXPECT_EQ(tables->removeMissingFavorites(), 0);
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(FileTablesFixture, TablesOpenAndCloseOnce)
{
    // The tables are already open after construction; openTables again keeps them usable.
    EXPECT_TRUE(tables->folderTable.isOpen());
    tables->openTables();
    tables->addFile(tables->folderTable, "/a/b.jpg", true);
    // clearTable empties the table but leaves it open.
    EXPECT_TRUE(tables->clearTable(tables->folderTable));
    EXPECT_EQ(tables->folderTable.count(), 0);
    EXPECT_TRUE(tables->folderTable.isOpen());
    tables->closeTables();
    // A second close is harmless.
    tables->closeTables();
    EXPECT_FALSE(tables->favoritesTable.isOpen());
}

} // namespace
