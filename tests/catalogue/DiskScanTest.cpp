/*
 * Tests the folder scanner against a small temporary tree, recording each folder and file it
 * reports through its signals. Tree writes nine files, including a hidden file and a .git folder.
 * Recorder turns reported paths into tree-relative strings tagged D: or F:, so expected orders can
 * be written as plain lists. The cases cover defaults, mask, recursion and hidden filters, system
 * files, stopping, ignored and temporary folders, explicit start folders, and symbolic link loops.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/DiskScan.h"

namespace {
class Tree
{
public:
    Tree()
    {
        // .git and its file never show up in the expected events, even when hidden files are
        // included.
        for (const char* f : {"a.jpg", "b.txt", ".hidden.jpg", "Sub/s.jpg", "Sub/Deep/d.jpg", "Sub/t.txt",
                              "z.jpg", ".git/config.jpg", "Other/o.jpg"})
            writeFile(path(f), "x");
    }
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? dir_.path() : dir_.path() + "/" + relative;
    }

private:
    // QTemporaryDir removes the whole tree when Tree is destroyed.
    QTemporaryDir dir_;
};

// What the scanner reported, as paths relative to the tree ("D:" for a folder, "F:" for a file).
struct Recorder
{
    QStringList events;
    int finished = 0;
    explicit Recorder(DiskScan& scan, const QString& root)
    {
        // The root itself shows as "."; other paths drop the root and the slash after it, so
        // root/Sub/s.jpg becomes Sub/s.jpg.
        auto rel = [root](const QString& p) { return p == root ? QString(".") : p.mid(root.size() + 1); };
        QObject::connect(&scan, &DiskScan::onDirFound,
                         [this, rel](DiskScan*, const QString& f) { events << "D:" + rel(f); });
        QObject::connect(&scan, &DiskScan::onFileFound,
                         [this, rel](DiskScan*, const QString& f) { events << "F:" + rel(f); });
        QObject::connect(&scan, &DiskScan::onScanFinish, [this](DiskScan*) { ++finished; });
    }
};
} // namespace

TEST(DiskScan, DefaultsAndStartDirectory)
{
    DiskScan scan;
    EXPECT_EQ(scan.FileMask, "*.*");
    EXPECT_TRUE(scan.RecurseDirectories);
    EXPECT_TRUE(scan.IncludeHiddenFiles);
    EXPECT_TRUE(scan.IncludeSystemFiles);
    EXPECT_FALSE(scan.IgnoreTempFolders);
    EXPECT_EQ(scan.IgnoreFoldersType, IgnoreFoldersMatch::ExactMatchForFolderName);
    EXPECT_FALSE(scan.DocumentFoldersOnly);
    struct Case
    {
        const char* set;
        const char* stored;
    };
    for (const Case& c : {Case{"/home/u/Pictures/", "/home/u/Pictures"}, Case{"/home/u\\", "/home/u"},
                          Case{"/home/u", "/home/u"}, Case{"/", "/"}}) {
        // setProperty only changes startDirectory() because StartDirectory is a declared Qt
        // property, whose setter does the trimming.
        scan.setProperty("StartDirectory", QString(c.set));
        EXPECT_EQ(scan.startDirectory(), c.stored);
    }
}

TEST(DiskScan, ReportsFoldersAndFilesDepthFirst)
{
    Tree t;
    struct Case
    {
        const char* mask;
        bool recurse;
        bool hidden;
        QStringList expected;
    };
    // With *.*, files and sub-folders come mixed in case-insensitive name order (.hidden.jpg,
    // a.jpg, b.txt, Other, Sub, z.jpg). Each folder's contents follow the folder at once.
    const Case cases[] = {
        {"*.*",
         true,
         true,
         {"D:.", "F:.hidden.jpg", "F:a.jpg", "F:b.txt", "D:Other", "F:Other/o.jpg", "D:Sub", "D:Sub/Deep",
          "F:Sub/Deep/d.jpg", "F:Sub/s.jpg", "F:Sub/t.txt", "F:z.jpg"}},
        {"*.*",
         true,
         false,
         {"D:.", "F:a.jpg", "F:b.txt", "D:Other", "F:Other/o.jpg", "D:Sub", "D:Sub/Deep", "F:Sub/Deep/d.jpg",
          "F:Sub/s.jpg", "F:Sub/t.txt", "F:z.jpg"}},
        // With a mask, a folder's matches come before its sub-folders.
        {"*.jpg",
         true,
         false,
         {"D:.", "F:a.jpg", "F:z.jpg", "D:Other", "F:Other/o.jpg", "D:Sub", "F:Sub/s.jpg", "D:Sub/Deep",
          "F:Sub/Deep/d.jpg"}},
        {"*.*", false, true, {"F:.hidden.jpg", "F:a.jpg", "F:b.txt", "F:z.jpg"}},
        {"*.txt", false, true, {"F:b.txt"}},
    };
    for (const Case& c : cases) {
        DiskScan scan;
        Recorder got(scan, t.path());
        scan.setStartDirectory(t.path() + "/");
        scan.FileMask = c.mask;
        scan.RecurseDirectories = c.recurse;
        scan.IncludeHiddenFiles = c.hidden;
        // Execute runs the whole scan before returning, so the events and the single finish can be
        // checked right after it.
        scan.Execute();
        EXPECT_EQ(got.events, c.expected) << c.mask << c.recurse << c.hidden;
        EXPECT_EQ(got.finished, 1);
    }
}

TEST(DiskScan, SystemFilesOnlyWhenIncluded)
{
    Tree t;
    // The test takes a named pipe as a system file: it is reported only when IncludeSystemFiles is
    // set.
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.path("Other/pipe")).constData(), 0600), 0);
    for (bool system : {true, false}) {
        DiskScan scan;
        Recorder got(scan, t.path());
        scan.setStartDirectory(t.path("Other"));
        scan.IncludeSystemFiles = system;
        scan.Execute();
        EXPECT_EQ(got.events.contains("F:Other/pipe"), system);
        EXPECT_TRUE(got.events.contains("F:Other/o.jpg"));
    }
}

TEST(DiskScan, StopEndsTheScanAtTheNextFolder)
{
    Tree t;
    DiskScan scan;
    Recorder got(scan, t.path());
    // Stopping at the first file report lets the root's files finish, so z.jpg still appears, but
    // neither Other nor Sub is entered.
    QObject::connect(&scan, &DiskScan::onFileFound, [&](DiskScan* s, const QString&) { s->Stop(); });
    scan.setStartDirectory(t.path());
    scan.Execute();
    // The folder being listed is finished; no further folder is entered.
    EXPECT_EQ(got.events, QStringList({"D:.", "F:.hidden.jpg", "F:a.jpg", "F:b.txt", "F:z.jpg"}));
    EXPECT_EQ(got.finished, 1);

    // A stop request waiting in the event queue is seen while the scan runs.
    DiskScan queued;
    Recorder late(queued, t.path());
    queued.setStartDirectory(t.path());
    // A zero-delay timer fires only when events are processed, so Execute must run the event loop
    // during the scan; here the scan ends after the root folder.
    QTimer::singleShot(0, &queued, [&] { queued.Stop(); });
    queued.Execute();
    EXPECT_EQ(late.events.filter("D:").size(), 1);
    // Execute clears an old stop request.
    queued.Execute();
    EXPECT_GT(late.events.filter("D:").size(), 2);
}

TEST(DiskScan, IgnoredFolders)
{
    Tree t;
    // Upper-casing the root checks that ignore entries match folders without regard to case.
    const QString root = t.path().toUpper();
    struct Case
    {
        IgnoreFoldersMatch type;
        QStringList ignore;
        QStringList folders;
    };
    // Exact matching compares whole folder paths, so root/SU skips nothing. Any-text matching
    // finds /SU inside root/Sub, and /DEEP/ with its trailing slash still matches Sub/Deep.
    // Skipping a folder also skips everything below it.
    const Case cases[] = {
        {IgnoreFoldersMatch::ExactMatchForFolderName, {root + "/SUB"}, {"D:.", "D:Other"}},
        {IgnoreFoldersMatch::ExactMatchForFolderName,
         {(t.path() + "/Sub").toLower()},
         {"D:.", "D:Other"}}, // without regard to case
        {IgnoreFoldersMatch::ExactMatchForFolderName,
         {root + "/SU"},
         {"D:.", "D:Other", "D:Sub", "D:Sub/Deep"}},
        {IgnoreFoldersMatch::MatchAnyTextInFolderName, {"/DEEP/"}, {"D:.", "D:Other", "D:Sub"}},
        {IgnoreFoldersMatch::MatchAnyTextInFolderName, {"/SU"}, {"D:.", "D:Other"}},
    };
    for (const Case& c : cases) {
        DiskScan scan;
        Recorder got(scan, t.path());
        scan.setStartDirectory(t.path());
        scan.IgnoreFoldersType = c.type;
        scan.IgnoreFolders = c.ignore;
        scan.Execute();
        EXPECT_EQ(got.events.filter("D:"), c.folders) << c.ignore.join('|').toStdString();
    }
}

TEST(DiskScan, TemporaryFolders)
{
    struct Case
    {
        const char* start;
        const char* folder;
        bool temporary;
    };
    const Case cases[] = {
        {"/home/u", "/home/u/.cache/thumbnails", true},
        {"/home/u", "/home/u/Browser Cache", true},
        {"/home/u", "/home/u/.local/share/Trash/files", false},
        {"/home/u", "/home/u/.Trash-1000", true},
        {"/media/usb", "/media/usb/RECYCLER", true},
        {"/media/usb", "/media/usb/Recycled", true},
        {"/media/usb", "/media/usb/System Volume Information", true},
        {"/home/u", "/home/u/temp", true},
        {"/home/u", "/home/u/Tmp/x", true},
        {"/home/u", "/home/u/Temporary Files", true},
        {"/home/u", "/home/u/template", false},
        {"/home/u", "/home/u/Pictures", false},
        {"/tmp/shots", "/tmp/shots/day1", false}, // the start itself is inside a temporary folder
        {"/home/u/temp", "/home/u/temp/a", false},
        {"/tmp/shots", "/tmp/shots/cache", true}, // but a cache stays a cache
        {"", "/tmp/x", true},
    };
    for (const Case& c : cases) {
        DiskScan scan;
        scan.setStartDirectory(c.start);
        EXPECT_EQ(scan.isTemporaryFolder(c.folder), c.temporary) << c.start << " " << c.folder;
    }

    Tree t;
    // Sub/Cache lets the same tree show a cache folder first skipped, then scanned.
    writeFile(t.path("Sub/Cache/c.jpg"), "x");
    DiskScan scan;
    Recorder got(scan, t.path());
    scan.setStartDirectory(t.path());
    scan.IgnoreTempFolders = true;
    scan.Execute();
    EXPECT_FALSE(got.events.contains("D:Sub/Cache"));
    scan.IgnoreTempFolders = false;
    // The Recorder keeps collecting across both runs, so the check is only that the second run
    // reported the cached file.
    scan.Execute();
    EXPECT_TRUE(got.events.contains("F:Sub/Cache/c.jpg"));
}

TEST(DiskScan, StartFoldersInOrderWhenNoStartDirectory)
{
    Tree t;
    DiskScan scan;
    Recorder got(scan, t.path());
    // With no start directory, StartFolders are scanned in the order given, each as its own root.
    // The missing folder is still reported as a folder but yields no files, and the finish signal
    // fires once for the whole run.
    scan.StartFolders = {t.path("Sub/Deep"), t.path("Other"), t.path("Missing")};
    scan.Execute();
    EXPECT_EQ(got.events,
              QStringList({"D:Sub/Deep", "F:Sub/Deep/d.jpg", "D:Other", "F:Other/o.jpg", "D:Missing"}));
    EXPECT_EQ(got.finished, 1);
}

TEST(DiskScan, LinkLoopsEnd)
{
    Tree t;
    // Sub/back points at the tree root, which makes a cycle from Sub through the root back into
    // Sub.
    ASSERT_TRUE(QFile::link(t.path(), t.path("Sub/back")));
    DiskScan scan;
    Recorder got(scan, t.path());
    scan.setStartDirectory(t.path("Sub"));
    scan.Execute();
    // s.jpg is reported once, so the scan does not go round the loop a second time.
    EXPECT_EQ(got.events.filter("F:Sub/s.jpg").size(), 1);
    EXPECT_TRUE(got.events.contains("F:Sub/back/a.jpg")); // the tree above is reached once
}
