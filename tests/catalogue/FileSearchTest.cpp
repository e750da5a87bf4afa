/*
 * Tests a background file search that takes a folder, masks, a recurse flag and a sort direction,
 * and reports through a finished signal carrying the found paths and a stopped flag. The fixture's
 * run helper does one full search and returns its list. The first test checks mask matching,
 * natural name order in both directions and the recurse switch. The second checks that stop drops
 * the results, that a second start is refused while one runs, and that the object can be started
 * again. The third checks that finished and progress reach handlers only in the starting thread,
 * through its event loop.
 */
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FileSearch.h"

namespace {
class FileSearchTest : public ::testing::Test
{
protected:
    void make(const QString& relative) { writeFile(dir.filePath(relative), "x"); }
    // Strips folders so expectations compare bare names and do not depend on the temporary
    // folder's path.
    QStringList names(const QStringList& files) const
    {
        QStringList out;
        for (const QString& f : files)
            out << QFileInfo(f).fileName();
        return out;
    }
    QStringList run(const FileSearch::Request& request)
    {
        FileSearch search;
        QSignalSpy finished(&search, &FileSearch::finished);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(search.start(request));
        EXPECT_TRUE(finished.wait(10000));
        // Argument 1 of finished is the stopped flag, which must be false for a search that ran to
        // its end.
        EXPECT_FALSE(finished.first().at(1).toBool());
        return finished.first().at(0).toStringList();
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(FileSearchTest, FindsTheMaskedFilesInNaturalNameOrder)
{
    // Two files sit in subfolders and notes.txt matches no image mask.
    for (const char* f : {"p10.jpg", "p2.jpg", "sub/p3.JPG", "notes.txt", "sub/deeper/p1.png"})
        make(f);
    FileSearch::Request request;
    request.folder = dir.path();
    // Masks are separated by ';' with a trailing one, and "*.jpg" still matches "sub/p3.JPG", so
    // matching ignores case.
    request.masks = "*.jpg;*.png;";
    // Natural order compares digit runs as numbers (1 < 2 < 3 < 10), where plain text order would
    // put p10 before p2; files from different folders are merged by name alone.
    EXPECT_EQ(names(run(request)), QStringList({"p1.png", "p2.jpg", "p3.JPG", "p10.jpg"}));
    request.ascending = false;
    EXPECT_EQ(names(run(request)), QStringList({"p10.jpg", "p3.JPG", "p2.jpg", "p1.png"}));
    request.ascending = true;
    request.recurse = false;
    // Without recursion only the two top-level images remain, still in natural order.
    EXPECT_EQ(names(run(request)), QStringList({"p2.jpg", "p10.jpg"}));
    request.masks = "*.abc;*.txt;";
    // A mask that matches nothing does not disturb the one that does.
    EXPECT_EQ(names(run(request)), QStringList({"notes.txt"}));
}

TEST_F(FileSearchTest, StoppingDropsWhatWasFoundAndTheCallerStaysResponsive)
{
    // 40 folders of 50 files give 2000 files, enough work that the search is still running when
    // stop is called just after start.
    for (int folder = 0; folder < 40; ++folder)
        for (int i = 0; i < 50; ++i)
            make(QString("f%1/%2.jpg").arg(folder).arg(i));
    FileSearch search;
    QSignalSpy finished(&search, &FileSearch::finished);
    QSignalSpy progress(&search, &FileSearch::progress);
    FileSearch::Request request;
    request.folder = dir.path();
    request.masks = "*.jpg;";
    ASSERT_TRUE(search.start(request));
    EXPECT_FALSE(search.start(request)); // one search at a time
    // Files already found are dropped: finished arrives with the stopped flag set and an empty
    // list.
    search.stop();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.first().at(1).toBool());
    EXPECT_TRUE(finished.first().at(0).toStringList().isEmpty());
    // A new search after the stop finds everything.
    finished.clear();
    // The same object starts again once finished has come, and this run finds all 2000 files.
    ASSERT_TRUE(search.start(request));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toStringList().size(), 2000);
}

// A caller waiting for the end in its event loop must hear of it there, even when the search ends
// before that loop starts: the end and the progress come through the starting thread's events.
TEST_F(FileSearchTest, TheEndIsHeardInTheStartingThreadThroughItsEvents)
{
    // 300 files spread over three folders, f0 to f2, by i % 3.
    for (int i = 0; i < 300; ++i)
        make(QString("f%1/%2.jpg").arg(i % 3).arg(i));
    FileSearch search;
    QList<QThread*> heardOn;
    // DirectConnection runs the lambda in whatever thread emits, so heardOn records the emitting
    // thread of every finished and progress signal.
    QObject::connect(
        &search, &FileSearch::finished, &search, [&] { heardOn << QThread::currentThread(); },
        Qt::DirectConnection);
    QObject::connect(
        &search, &FileSearch::progress, &search, [&] { heardOn << QThread::currentThread(); },
        Qt::DirectConnection);
    FileSearch::Request request;
    request.folder = dir.path();
    request.masks = "*.jpg;";
    ASSERT_TRUE(search.start(request));
    // wait blocks until the search work ends without running this thread's event loop, so any
    // signal routed through it is still pending.
    ASSERT_TRUE(search.wait(10000));
    EXPECT_TRUE(heardOn.isEmpty()); // nothing before the starting thread's events run
    // The spy is attached only after the work has ended and still hears finished, because the
    // signal is only emitted once finished.wait runs the event loop.
    QSignalSpy finished(&search, &FileSearch::finished);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().at(0).toStringList().size(), 300);
    // Every recorded emission happened in the test thread.
    EXPECT_EQ(heardOn.count(QThread::currentThread()), heardOn.size());
}
