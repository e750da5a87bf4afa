#include <sys/stat.h>

#include <QFile>

#include "TdmTestFixture.h"
#include "platform/DirectoryListing.h"

namespace {

struct KindCase
{
    const char* name;
    const char* extension;
    int frnType;
};

class TdmRowFields : public TdmFixture, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(TdmRowFields, ExtensionAndKindComeFromTheName)
{
    const KindCase c = GetParam();
    db->addFileRecord(db->folderTable, c.name, "/x/", 10, QDateTime::currentDateTime(), true);
    const FileRow& r = db->folderTable.at(0);
    EXPECT_EQ(r.originalExtension, QString(c.extension));
    EXPECT_EQ(r.FRNFileType, c.frnType);
    EXPECT_EQ(r.path, "/x");
    EXPECT_EQ(r.fileId, -5);
    EXPECT_EQ(r.pathId, -5);
    EXPECT_EQ(r.storageMethod, -5);
}

INSTANTIATE_TEST_SUITE_P(Names, TdmRowFields,
                         ::testing::Values(KindCase{"a.jpg", ".JPG", 1}, KindCase{"a.jpeg", ".JPEG", 1},
                                           KindCase{"noext", "", -1}, KindCase{"pic.PSPIMAGE", ".PSPI", 1},
                                           KindCase{"clip.mp4", ".MP4", 3}, KindCase{"song.MP3", ".MP3", 4},
                                           KindCase{"dot.", "", -1}, KindCase{"old.frn", ".FRN", 1}));

TEST_F(TdmFixture, FolderIsTrimmedAndLosesTrailingSeparators)
{
    db->addFileRecord(db->folderTable, "a.jpg", "  /p/q//  ", 1, {}, true);
    db->addFileRecord(db->folderTable, "b.jpg", "C:\\Pics\\", 1, {}, true);
    db->addFileRecord(db->folderTable, "c.jpg", "/", 1, {}, true);
    EXPECT_EQ(db->folderTable.at(0).path, "/p/q");
    EXPECT_EQ(db->folderTable.at(1).path, "C:\\Pics");
    EXPECT_EQ(db->folderTable.at(2).path, "/");
    EXPECT_EQ(db->fullNameOf(db->folderTable.at(0)), "/p/q/a.jpg");
    EXPECT_EQ(db->fullNameOf(db->folderTable.at(1)), "C:\\Pics\\b.jpg");
    EXPECT_EQ(db->fullNameOf(db->folderTable.at(2)), "/c.jpg");
}

TEST_F(TdmFixture, FoundFileTakesLowSizeBitsAndLocalDate)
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
        ASSERT_TRUE(db->addFoundFile(db->folderTable, e, true, "/v"));
        const FileRow& r = db->folderTable.at(db->folderTable.count() - 1);
        EXPECT_EQ(r.FileSize, c.stored) << c.size;
        EXPECT_EQ(r.FileDate, QDateTime::fromMSecsSinceEpoch(1700000000000).toLocalTime());
        EXPECT_EQ(r.FileDate.timeSpec(), Qt::LocalTime);
    }
}

TEST_F(TdmFixture, FoundFileGateRefusesDirectoriesSystemDotsAndIgnoredTypes)
{
    auto entry = [](const char* name, bool dir = false, bool system = false) {
        DirEntry e;
        e.name = name;
        e.isDir = dir;
        e.isSystem = system;
        return e;
    };
    EXPECT_FALSE(db->addFoundFile(db->folderTable, entry("sub", true), true, "/x"));
    EXPECT_FALSE(db->addFoundFile(db->folderTable, entry("dev.jpg", false, true), true, "/x"));
    EXPECT_FALSE(db->addFoundFile(db->folderTable, entry("."), true, "/x"));
    EXPECT_FALSE(db->addFoundFile(db->folderTable, entry(".."), true, "/x"));
    EXPECT_FALSE(db->addFoundFile(db->folderTable, entry("link.lnk"), true, "/x"));
    EXPECT_FALSE(db->addFoundFile(db->folderTable, entry("a_THB.jpg"), true, "/x"));
    EXPECT_TRUE(db->addFoundFile(db->folderTable, entry("ok.jpg"), true, "/x"));
    EXPECT_EQ(names(db->folderTable), QStringList{"ok.jpg"});
}

TEST_F(TdmFixture, SystemFilesAndFoldersOnDiskNeverEnter)
{
    const QString fifo = pics + "/pipe.jpg";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(pics + "/folder.jpg");
    EXPECT_TRUE(db->addFile(db->favoritesTable, fifo, true));
    EXPECT_TRUE(db->addFile(db->favoritesTable, pics + "/folder.jpg", true));
    EXPECT_EQ(db->favoritesTable.count(), 0); // refused, not kept as missing rows
}

TEST_F(TdmFixture, HiddenFilesFollowTheSettingOfTheFirstCall)
{
    const QString hidden = make(".secret.jpg");
    settings.ShowHiddenFiles = false;
    db->addFile(db->folderTable, make("seen.jpg"), true);
    settings.ShowHiddenFiles = true; // too late for this run
    db->addFile(db->folderTable, hidden, true);
    EXPECT_EQ(names(db->folderTable), QStringList{"seen.jpg"});

    FileTables second(formats, settings, messages); // a new run, the setting now on
    second.addFile(second.folderTable, hidden, true);
    settings.ShowHiddenFiles = false;
    second.addFile(second.folderTable, make(".other.jpg"), true);
    EXPECT_EQ(names(second.folderTable), (QStringList{".secret.jpg", ".other.jpg"}));
}

TEST_F(TdmFixture, MissingFileBecomesMissingRow)
{
    EXPECT_TRUE(db->addFile(db->favoritesTable, "/nowhere/gone.jpg", true));
    EXPECT_TRUE(db->addFile(db->favoritesTable, "", true));
    ASSERT_EQ(db->favoritesTable.count(), 2);
    const FileRow& r = db->favoritesTable.at(0);
    EXPECT_EQ(r.filename, "gone.jpg");
    EXPECT_EQ(r.path, "/nowhere");
    EXPECT_EQ(r.FileSize, -9);
    EXPECT_FALSE(r.FileDate.isValid());
    EXPECT_EQ(db->favoritesTable.at(1).filename, "");
    EXPECT_EQ(db->favoritesTable.at(1).FileSize, -9);
}

TEST_F(TdmFixture, ExistingFileRowCarriesItsSize)
{
    db->addFile(db->favoritesTable, make("a.jpg", "12345"), true);
    ASSERT_EQ(db->favoritesTable.count(), 1);
    EXPECT_EQ(db->favoritesTable.at(0).FileSize, 5);
    EXPECT_EQ(db->favoritesTable.at(0).path, pics);
    EXPECT_TRUE(db->favoritesTable.at(0).FileDate.isValid());
}

TEST_F(TdmFixture, DuplicateFavoriteBeepsAndSucceedsWithoutAdding)
{
    const QString a = make("a.jpg");
    EXPECT_TRUE(db->addToFavorites(record(a), -1, true));
    EXPECT_EQ(messages.beeps, 0);
    FileRecord again = record(a);
    again.path = " " + pics + "/ "; // same folder, written differently
    EXPECT_TRUE(db->addToFavorites(again, -1, true));
    EXPECT_EQ(db->favoritesTable.count(), 1);
    EXPECT_EQ(messages.beeps, 1);

    settings.BeepOnTask = false;
    EXPECT_TRUE(db->addToFavorites(record(a), -1, true));
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(changes, QList<bool>{true});
}

TEST_F(TdmFixture, PositionKeyInsertsBeforeItsRowElseAppends)
{
    addFavorites({"a.jpg", "b.jpg", "c.jpg"});
    const int keyB = db->favoritesTable.at(1).keyId;
    ASSERT_TRUE(db->addToFavorites(record(make("d.jpg")), keyB, true));
    EXPECT_EQ(names(db->favoritesTable), (QStringList{"a.jpg", "d.jpg", "b.jpg", "c.jpg"}));
    ASSERT_TRUE(db->addToFavorites(record(make("e.jpg")), -1, true));
    ASSERT_TRUE(db->addToFavorites(record(make("f.jpg")), 9999, true));
    ASSERT_TRUE(db->addToFavorites(record(make("g.jpg")), 0, true)); // no row has key 0
    EXPECT_EQ(names(db->favoritesTable),
              (QStringList{"a.jpg", "d.jpg", "b.jpg", "c.jpg", "e.jpg", "f.jpg", "g.jpg"}));
}

TEST_F(TdmFixture, UnsupportedFormatQuestionNoSkipsCancelStopsBatch)
{
    const QStringList batch = {make("one.xyz"), make("two.xyz"), make("three.xyz")};
    messages.answers = {MessageService::No, MessageService::Cancel};
    int added = 0;
    for (const QString& f : batch) {
        if (!db->addToFavorites(record(f), -1, true)) break;
        ++added;
    }
    EXPECT_EQ(added, 1);
    EXPECT_EQ(db->favoritesTable.count(), 0);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text,
              "The file, " + batch[0] + ", is not a supported format.  Are you sure you want to add it?");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(messages.shown[0].buttons,
              MessageService::Buttons(MessageService::Yes) | MessageService::No | MessageService::Cancel);

    messages.answers = {MessageService::Yes};
    EXPECT_TRUE(db->addToFavorites(record(batch[2]), -1, true));
    EXPECT_EQ(names(db->favoritesTable), QStringList{"three.xyz"});

    // Without the question an unsupported file is skipped silently.
    const auto shown = messages.shown.size();
    EXPECT_TRUE(db->addToFavorites(record(batch[0]), -1, false));
    EXPECT_EQ(db->favoritesTable.count(), 1);
    EXPECT_EQ(messages.shown.size(), shown);
}

TEST_F(TdmFixture, MovingKeepsKeysWithPositionsAndBeepsAtTheEnds)
{
    addFavorites({"a.jpg", "b.mp4", "c.jpg"});
    const QList<int> before = keys(db->favoritesTable);
    int freezes = 0, releases = 0;
    db->freezeController = [&] { ++freezes; };
    db->releaseController = [&](bool) { ++releases; };

    db->favoritesTable.setCurrentIndex(0);
    EXPECT_FALSE(db->moveFavorite(true));
    db->favoritesTable.setCurrentIndex(2);
    EXPECT_FALSE(db->moveFavorite(false));
    EXPECT_EQ(messages.beeps, 2);
    EXPECT_EQ(names(db->favoritesTable), (QStringList{"a.jpg", "b.mp4", "c.jpg"}));

    db->favoritesTable.setCurrentIndex(1);
    EXPECT_TRUE(db->moveFavorite(false));
    EXPECT_EQ(names(db->favoritesTable), (QStringList{"a.jpg", "c.jpg", "b.mp4"}));
    EXPECT_EQ(keys(db->favoritesTable), before);
    EXPECT_EQ(db->favoritesTable.currentIndex(), 2); // the moved file stays current
    EXPECT_EQ(db->favoritesTable.at(2).originalExtension, ".MP4");
    EXPECT_EQ(db->favoritesTable.at(2).FRNFileType, 3);
    EXPECT_EQ(db->favoritesTable.at(1).FRNFileType, 1);
    EXPECT_TRUE(db->moveFavorite(true));
    EXPECT_TRUE(db->moveFavorite(true));
    EXPECT_EQ(names(db->favoritesTable), (QStringList{"b.mp4", "a.jpg", "c.jpg"}));
    EXPECT_EQ(db->favoritesTable.currentIndex(), 0);
    // The hashed look-up follows the moved values.
    EXPECT_EQ(db->getKeyOfFile(4, pics + "/b.mp4"), before[0]);
    EXPECT_EQ(freezes, 3);
    EXPECT_EQ(releases, 3);
}

TEST_F(TdmFixture, MovingOntoTheSameFileBeepsAndChangesNothing)
{
    db->addFile(db->favoritesTable, "/x/same.jpg", true);
    db->addFile(db->favoritesTable, "/x/same.jpg", true);
    db->favoritesTable.setCurrentIndex(0);
    EXPECT_FALSE(db->moveFavorite(false));
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(db->favoritesTable.currentIndex(), 0);
}

TEST_F(TdmFixture, RenameOntoAnotherRowRemovesThatRow)
{
    db->addFile(db->folderTable, make("a.jpg"), true);
    db->addFile(db->folderTable, make("b.jpg"), true);
    db->addFile(db->folderTable, "/elsewhere/c.jpg", true);
    const int keyA = db->folderTable.at(0).keyId;

    EXPECT_TRUE(db->updateEntry(3, keyA, QString(), "b.jpg"));
    EXPECT_EQ(names(db->folderTable), (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_EQ(db->folderTable.at(0).keyId, keyA);

    // Renaming onto itself fails and changes nothing.
    EXPECT_FALSE(db->updateEntry(3, keyA, pics, "b.jpg"));
    // Only the same folder counts: c.jpg in another folder survives.
    EXPECT_TRUE(db->updateEntry(3, keyA, QString(), "c.jpg"));
    EXPECT_EQ(names(db->folderTable), (QStringList{"c.jpg", "c.jpg"}));
    EXPECT_TRUE(db->updateEntry(3, keyA, "/moved/", QString()));
    EXPECT_EQ(db->folderTable.at(0).path, "/moved");
    EXPECT_FALSE(db->updateEntry(3, 4242, QString(), "x.jpg"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TdmFixture, RenameInUnknownModeSaysSo)
{
    EXPECT_FALSE(db->updateEntry(5, 1, "/a", "b.jpg"));
    ASSERT_EQ(messages.texts(), QStringList{"Error no table!"});
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons(MessageService::Ok));
}

TEST_F(TdmFixture, FocusMovesToTheNeighbourAfterADelete)
{
    addFavorites({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    const QList<int> k = keys(db->favoritesTable);
    EXPECT_TRUE(db->removeFavorite(k[1]));
    EXPECT_EQ(db->rememberedFocus().key, QString::number(k[2]));
    EXPECT_EQ(db->favoritesTable.at(db->favoritesTable.currentIndex()).keyId, k[2]);
    EXPECT_TRUE(db->removeFavorite(k[3])); // the last row: the one above takes the focus
    EXPECT_EQ(db->favoritesTable.at(db->favoritesTable.currentIndex()).keyId, k[2]);
    EXPECT_EQ(changes.back(), true);

    // Inside a dialog bracket nothing is restored until the bracket closes.
    db->dialogBracketOpen = [] { return true; };
    int restores = 0;
    db->restoreFocus = [&](FileTable&, const FileTables::FocusMemory& m) {
        ++restores;
        EXPECT_EQ(m.key, QString::number(k[2]));
    };
    db->favoritesTable.setCurrentIndex(0);
    EXPECT_TRUE(db->deleteKey(db->favoritesTable, k[0]));
    EXPECT_EQ(restores, 0);
    db->restoreRememberedFocus(db->favoritesTable);
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(db->deleteKey(db->favoritesTable, k[0]));
}

TEST_F(TdmFixture, DeletingTheOnlyRowRemembersNoNeighbour)
{
    addFavorites({"a.jpg"});
    EXPECT_TRUE(db->removeFavorite(db->favoritesTable.at(0).keyId));
    EXPECT_EQ(db->rememberedFocus().topIndex, -1);
    EXPECT_TRUE(db->rememberedFocus().key.isEmpty());
}

TEST_F(TdmFixture, LocateAndKeyLookUp)
{
    db->addFile(db->folderTable, "/p/a.jpg", true);
    db->addFile(db->folderTable, "/q/a.jpg", true);
    db->addFile(db->folderTable, "/q/b.jpg", true);
    EXPECT_TRUE(db->locateFile(db->folderTable, "/q/a.jpg"));
    EXPECT_EQ(db->folderTable.currentIndex(), 1);
    EXPECT_TRUE(db->locateFile(db->folderTable, "a.jpg")); // no folder: by name alone
    EXPECT_EQ(db->folderTable.currentIndex(), 0);
    EXPECT_TRUE(db->locateFile(db->folderTable, "\\q\\b.jpg") == false);
    EXPECT_FALSE(db->locateFile(db->folderTable, "/r/a.jpg"));

    EXPECT_EQ(db->getKeyOfFile("/q/b.jpg"), -1); // no mode yet
    db->setCurrentMode(3);
    EXPECT_EQ(db->getKeyOfFile("/q/b.jpg"), db->folderTable.at(2).keyId);
    EXPECT_EQ(db->getKeyOfFile("/q/c.jpg"), -1);
    db->setCurrentMode(4);
    EXPECT_EQ(db->getKeyOfFile("/q/b.jpg"), -1);
    EXPECT_EQ(db->getTable(2), nullptr);
}

TEST_F(TdmFixture, RecordFilterByKindText)
{
    db->addFileRecord(db->folderTable, "a.jpg", "/p", 1, {}, true);
    db->addFileRecord(db->folderTable, "b.mp4", "/p", 1, {}, true);
    db->addFileRecord(db->folderTable, "c.zzz", "/p", 1, {}, true);
    auto accepted = [&] {
        QStringList out;
        for (int i = 0; i < db->folderTable.count(); ++i)
            if (db->folderTable.accepts(db->folderTable.at(i))) out << db->folderTable.at(i).filename;
        return out;
    };
    db->setCurrentMode(3);
    int releases = 0;
    db->releaseController = [&](bool) { ++releases; };
    db->setTableFilter(true, "FRNFileType = 3", true);
    EXPECT_TRUE(db->isTableFiltered());
    EXPECT_EQ(accepted(), QStringList{"b.mp4"});
    EXPECT_EQ(releases, 1);
    db->setTableFilter(true, "FRNFileType <> -1", false);
    EXPECT_EQ(accepted(), (QStringList{"a.jpg", "b.mp4"}));
    db->setTableFilter(true, "FRNFileType = x", false);
    EXPECT_EQ(accepted().size(), 3);
    db->setTableFilter(false, QString(), false);
    EXPECT_FALSE(db->isTableFiltered());
    EXPECT_EQ(db->folderTable.filterText(), "FRNFileType = x"); // kept for the next switch-on
    EXPECT_EQ(accepted().size(), 3);
    db->setCurrentMode(0);
    EXPECT_FALSE(db->isTableFiltered());
}

TEST_F(TdmFixture, UpdateRemovesOnlyMissingFilesOffRemovableDrives)
{
    addFavorites({"here.jpg"});
    db->addFile(db->favoritesTable, "/nowhere/gone.jpg", true);
    db->addFile(db->favoritesTable, "/media/user/STICK/kept.jpg", true);
    db->addFile(db->favoritesTable, "%\\Photos\\kept2.jpg", true);
    db->addFile(db->favoritesTable, "", true); // a blank line's row
    changes.clear();
    EXPECT_EQ(db->removeMissingFavorites(), 2);
    EXPECT_EQ(names(db->favoritesTable), (QStringList{"here.jpg", "kept.jpg", "kept2.jpg"}));
    EXPECT_EQ(changes, QList<bool>{true});
    EXPECT_EQ(db->removeMissingFavorites(), 0);
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(TdmFixture, TablesOpenAndCloseOnce)
{
    EXPECT_TRUE(db->folderTable.isOpen());
    db->openTables();
    db->addFile(db->folderTable, "/a/b.jpg", true);
    EXPECT_TRUE(db->clearTable(db->folderTable));
    EXPECT_EQ(db->folderTable.count(), 0);
    EXPECT_TRUE(db->folderTable.isOpen());
    db->closeTables();
    db->closeTables();
    EXPECT_FALSE(db->favoritesTable.isOpen());
}

} // namespace
