/*
 * Tests FolderScan, which walks a folder and hands each listed entry, with its folder ending in
 * "/", to a callback. Collector stands in for the table's gate: it logs every entry handed over
 * and appends non-folders as rows, while Tree builds a file tree in a temporary folder. The tests
 * cover mask filtering and depth-first order taken from the listings, file look-ups on scanned
 * rows, the cut-off that turns subfolders off after a huge folder, and folders that vanish or
 * never existed, reported through messages. They also cover symlinked folders and loops, and the
 * normalisePath hook.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/FileTable.h"
#include "catalogue/FolderScan.h"

namespace {
// Records what the scan hands over and, like the table's gate, adds files (not folders) as rows.
struct Collector
{
    FileTable table{"folderTable"};
    QStringList handed; // folder + name of every entry handed over
    std::function<void(const DirEntry&)> onEntry;

    FolderScan::AddFoundFileFn callback()
    {
        return [this](const DirEntry& e, const QString& folder) {
            handed << folder + e.name;
            if (onEntry) onEntry(e);
            if (e.isDir) return;
            FileRow row;
            row.filename = e.name;
            // The folder arrives with a trailing "/", removed here so rows hold a bare folder,
            // while handed joins it to the name directly.
            row.path = folder.chopped(1);
            // Sizes above 32 bits are cut to their low bits, as in the real table.
            row.FileSize = qint32(e.size);
            row.FileDate = e.lastWrite();
            table.append(row);
        };
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < table.count(); ++i)
            out << table.at(i).path + "/" + table.at(i).filename;
        return out;
    }
};

class Tree
{
public:
    void file(const QString& relative, const QByteArray& content = "x")
    {
        writeFile(path(relative), content);
    }
    void folder(const QString& relative) { QDir().mkpath(path(relative)); }
    // With no relative part this is the folder plus "/", which callers chop when they need it
    // bare.
    QString path(const QString& relative = {}) const { return dir_.path() + "/" + relative; }

private:
    QTemporaryDir dir_;
};

QStringList under(const Tree& tree, const QStringList& relatives)
{
    QStringList out;
    for (const QString& r : relatives)
        out << tree.path(r);
    return out;
}
} // namespace

TEST(FolderScan, DepthFirstInListingOrderThroughTheTypeFilter)
{
    Tree t;
    for (const char* f :
         {"z.txt", "a.jpg", "B/b1.jpg", "B/b.txt", "B/C/c.jpg", "d.JPG", "e.mp4", "noext", "f.pg"})
        t.file(f);
    struct Case
    {
        bool subFolders;
        const char* filter;
        QStringList expected;
    };
    // Listing order ignores case and mixes files with folders, each folder walked where it falls:
    // with "*.*" that is a.jpg, then B's b.txt, b1.jpg and C/c.jpg, then d.JPG. Masks may be split
    // by ';' or ','.
    const Case cases[] = {
        {true, "*.jpg;*.mp4;", {"a.jpg", "B/b1.jpg", "B/C/c.jpg", "d.JPG", "e.mp4", "f.pg"}},
        {false, "*.jpg,*.mp4", {"a.jpg", "d.JPG", "e.mp4", "f.pg"}},
        {true, "*.txt;*.nothing;", {"B/b.txt", "noext", "z.txt"}},
        {true,
         "*.*",
         {"a.jpg", "B/b.txt", "B/b1.jpg", "B/C/c.jpg", "d.JPG", "e.mp4", "f.pg", "noext", "z.txt"}},
    };
    for (const Case& c : cases) {
        Collector got;
        FolderScan scan(got.callback());
        scan.fillFolderTable(t.path().chopped(1), c.filter, c.subFolders); // a trailing "/" is added
        EXPECT_EQ(got.rows(), under(t, c.expected)) << c.filter;
    }
}

// More folders than the scan lists ahead of itself, nested several levels: the rows come in the
// order of a plain depth-first walk of the sorted listings.
TEST(FolderScan, ManyNestedFoldersComeInDepthFirstListingOrder)
{
    Tree t;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 9; ++b) {
            // 12 top folders alternate "top" and "Top"; a third of the subfolders start with '_',
            // and each holds x.jpg plus Deep{b % 4}/y.JPG.
            const QString folder =
                QString("%1%2/%3sub%4/").arg(a % 2 ? "Top" : "top").arg(a).arg(b % 3 ? "" : "_").arg(b);
            t.file(folder + "x.jpg");
            t.file(folder + QString("Deep%1/y.JPG").arg(b % 4));
            // Rewritten on each of the nine inner passes, so there are 12 top files, not 108.
            t.file(QString("top%1.jpg").arg(a));
        }
    QStringList expected;
    // The expected list comes from a plain recursive walk of DirectoryListing, so the order
    // matches whatever order the listing returns.
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        std::vector<DirEntry> entries;
        ASSERT_TRUE(DirectoryListing::list(folder, entries));
        for (const DirEntry& e : entries) {
            if (e.isDir)
                walk(folder + e.name + '/');
            else if (e.name.endsWith(".jpg", Qt::CaseInsensitive))
                expected << folder + e.name;
        }
    };
    walk(t.path());
    Collector got;
    FolderScan scan(got.callback());
    scan.fillFolderTable(t.path(), "*.jpg;", true);
    // 12 × 9 × 2 = 216 nested files plus 12 top files gives 228 rows.
    EXPECT_EQ(got.rows().size(), 12 * 9 * 2 + 12);
    EXPECT_EQ(got.rows(), expected);
}

TEST(FolderScan, ScannedRowsCanBeFoundByFile)
{
    Tree t;
    // Sub0 to Sub4 each get "same.jpg" for i below 5; the other 45 files are f05 to f49, nine per
    // folder.
    for (int i = 0; i < 50; ++i)
        t.file(QString("Sub%1/%2.jpg")
                   .arg(i % 5)
                   .arg(i < 5 ? QString("same") : QString("f%1").arg(i, 2, 10, QChar('0'))));
    Collector got;
    FolderScan scan(got.callback());
    scan.fillFolderTable(t.path(), "*.*", true);
    ASSERT_EQ(got.table.count(), 50);
    for (int i = 0; i < got.table.count(); ++i) {
        const FileRow& row = got.table.at(i);
        // Every row is found at its own index by name and folder, including the five rows that
        // share the name "same.jpg".
        EXPECT_EQ(got.table.findFile(row.filename, row.path), i);
    }
    EXPECT_EQ(got.table.findFilename("same.jpg"), 9); // the first in table order: after Sub0's f05 ... f45
    // Rows added after the first look-up are found too.
    FileRow extra;
    extra.filename = "late.jpg";
    extra.path = t.path("Sub0");
    got.table.append(extra);
    // The appended row, index 50, is found although it came after the earlier look-ups.
    EXPECT_EQ(got.table.findFile("late.jpg", t.path("Sub0")), 50);
}

TEST(FolderScan, WithoutSubFoldersAFolderIsHandedToTheGateLikeAnyEntry)
{
    Tree t;
    t.file("a.jpg");
    t.file("Sub/b.jpg");
    Collector got;
    FolderScan scan(got.callback());
    scan.fillFolderTable(t.path(), "*.*", false);
    // Without subfolders the Sub folder is still handed over like a file.
    EXPECT_EQ(got.handed, under(t, {"a.jpg", "Sub"})); // the gate turns the folder away
    EXPECT_EQ(got.rows(), under(t, {"a.jpg"}));
}

TEST(FolderScan, HugeFolderSwitchesSubFoldersOffForTheWholeScan)
{
    for (int files : {1000, 1001}) {
        Tree t;
        for (int i = 0; i < files; ++i)
            t.file(QString("Big/f%1.jpg").arg(i, 4, 10, QChar('0')));
        t.file("Big/zz/inside.jpg");
        t.file("Big/zzz.jpg"); // listed after the sub-folder
        t.file("Later/later.jpg");
        t.file("top.jpg");
        Collector got;
        FolderScan scan(got.callback());
        scan.fillFolderTable(t.path(), "*.jpg;", true);
        const QStringList rows = got.rows();
        const bool cut = files > 1000;
        // With 1000 files nothing is cut: 1000 + inside, zzz, later and top = 1004 rows. With 1001
        // only the 1001 f files and top.jpg remain: 1002.
        EXPECT_EQ(rows.size(), cut ? files + 1 : files + 4) << files;
        EXPECT_EQ(rows.contains(t.path("Big/zz/inside.jpg")), !cut);
        EXPECT_EQ(rows.contains(t.path("Big/zzz.jpg")), !cut);     // the big folder's listing stops
        EXPECT_EQ(rows.contains(t.path("Later/later.jpg")), !cut); // no sub-folder for the rest of the scan
        EXPECT_TRUE(rows.contains(t.path("top.jpg")));             // the parent's files still come
        // includeSubFolders reports the switch as it stands after the scan.
        EXPECT_EQ(scan.includeSubFolders(), !cut);
    }
}

TEST(FolderScan, FolderThatVanishedIsReportedAndTheParentGoesOn)
{
    Tree t;
    t.file("a.jpg");
    t.file("Gone/g.jpg");
    t.file("Kept/k.jpg");
    ScriptedMessages messages;
    Collector got;
    // The first file's arrival removes a folder that the parent's listing still names.
    got.onEntry = [&](const DirEntry& e) {
        if (e.name == "a.jpg") QDir(t.path("Gone")).removeRecursively();
    };
    // Messages are passed here; the scans in the other tests run without any.
    FolderScan scan(got.callback(), &messages);
    scan.fillFolderTable(t.path(), "*.jpg;", true);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons(MessageService::Ok));
    EXPECT_EQ(messages.shown[0].text,
              t.path("Gone/") + " is not accessible!\n\nThis folder was moved or removed.");
    EXPECT_EQ(got.rows(), under(t, {"a.jpg", "Kept/k.jpg"}));

    ScriptedMessages missing;
    Collector none;
    FolderScan start(none.callback(), &missing);
    start.fillFolderTable(t.path("Nowhere"), "*.*", true);
    EXPECT_EQ(missing.texts(),
              QStringList({t.path("Nowhere/") + " is not accessible!\n\nThis folder was moved or removed."}));
    // A start folder that does not exist gives the same message and hands over nothing.
    EXPECT_TRUE(none.handed.isEmpty());
}

TEST(FolderScan, LinkedFoldersAreScannedOnceAndLoopsEnd)
{
    Tree t;
    t.file("A/a.jpg");
    t.file("B/b.jpg");
    ASSERT_TRUE(QFile::link(t.path(), t.path("A/up"))); // back to the top
    ASSERT_TRUE(QFile::link(t.path("B"), t.path("C"))); // a second name for B
    Collector got;
    FolderScan scan(got.callback());
    scan.fillFolderTable(t.path(), "*.jpg;", true);
    // B/b.jpg comes once, under B, and the A/up link back to the top does not loop the scan.
    EXPECT_EQ(got.rows(), under(t, {"A/a.jpg", "B/b.jpg"}));
}

TEST(FolderScan, NormalisesTheFolderThroughTheController)
{
    Tree t;
    t.file("a.jpg");
    Collector got;
    FolderScan scan(got.callback());
    QString asked;
    scan.normalisePath = [&](const QString& folder) {
        asked = folder;
        // The hook receives the raw folder and returns the one actually scanned, without a
        // trailing "/".
        return t.path().chopped(1);
    };
    scan.fillFolderTable("%/Pictures", "*.jpg;", false);
    EXPECT_EQ(asked, "%/Pictures");
    ASSERT_EQ(got.table.count(), 1);
    // The row's folder is the normalised one, not "%/Pictures".
    EXPECT_EQ(got.table.at(0).path, t.path().chopped(1));
}
