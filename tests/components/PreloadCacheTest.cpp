/*
 * Tests PreloadCache, which runs a read for a file and a size text in the background and holds at
 * most one resulting picture until it is taken with the same file and text. The Reads fixture
 * supplies reads that are counted, wait on a semaphore, can fail, and give an 8x8 picture of one
 * colour. settle pumps the Qt event loop until the cache stops loading or five seconds pass, so
 * finished reads are delivered before the checks.
 */
#include <atomic>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSemaphore>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/PreloadCache.h"

namespace {

// A cache whose reads give a picture of a given colour, counted, optionally held up until released.
struct Reads
{
    FakeHome home;
    PreloadCache cache;
    std::atomic<int> count{0};
    // The 1000 permits let reads pass at once; a test takes all of them to hold a read back until
    // it releases them.
    QSemaphore gate{1000};

    QString file(const QString& name)
    {
        const QString path = home.file(name);
        writeFile(path, "x");
        return path;
    }
    PreloadCache::Read read(QColor colour, bool fails = false)
    {
        return [this, colour, fails]() -> std::optional<PreloadCache::Picture> {
            gate.acquire();
            ++count;
            if (fails) return std::nullopt;
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(colour);
            return PreloadCache::Picture{image, 1};
        };
    }
    void settle()
    {
        QElapsedTimer t;
        t.start();
        // The five-second cap keeps a read that never ends from hanging the test; processEvents
        // lets the read's result arrive.
        while (cache.isLoading() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

} // namespace

TEST(PreloadCache, HandsTheReadPictureOutOnceForTheSameRead)
{
    Reads r;
    const QString a = r.file("a.jpg");
    r.cache.preLoad(a, "1920x1080", r.read(Qt::red));
    r.cache.preLoad(a, "1920x1080", r.read(Qt::red)); // the same read is not started twice
    r.settle();
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(r.cache.take(a, "800x600")); // read another way: not handed out, and dropped
    // Because the mismatched take dropped the picture, even the matching text now finds nothing.
    EXPECT_FALSE(r.cache.take(a, "1920x1080"));

    r.cache.preLoad(a, "1920x1080", r.read(Qt::red));
    r.settle();
    const auto picture = r.cache.take(a, "1920x1080");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(r.cache.take(a, "1920x1080")); // one picture, once
}

TEST(PreloadCache, AStepDuringTheReadGetsItsPictureWhenTheReadEnds)
{
    Reads r;
    const QString a = r.file("a.jpg");
    // With all 1000 permits taken, the read blocks inside gate.acquire until they are released.
    r.gate.acquire(1000); // the read waits
    r.cache.preLoad(a, "s", r.read(Qt::green));
    std::optional<PreloadCache::Picture> got;
    bool called = false;
    EXPECT_FALSE(r.cache.whenRead(a, "other", [](auto) {}));
    // whenRead accepts only the read in progress with the same text, and calls back later with
    // that read's result.
    ASSERT_TRUE(r.cache.whenRead(a, "s", [&](std::optional<PreloadCache::Picture> p) {
        called = true;
        got = std::move(p);
    }));
    // The callback must not run while the read is still blocked.
    EXPECT_FALSE(called);
    r.gate.release(1000);
    r.settle();
    ASSERT_TRUE(called);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->image.pixelColor(0, 0), QColor(Qt::green));
}

TEST(PreloadCache, AFailedReadIsNotRepeatedAndAnotherFileReplacesTheHeldOne)
{
    Reads r;
    const QString bad = r.file("bad.jpg"), a = r.file("a.jpg"), b = r.file("b.jpg");
    r.cache.preLoad(bad, "s", r.read(Qt::red, true));
    r.settle();
    r.cache.preLoad(bad, "s", r.read(Qt::red, true));
    r.settle();
    // Preloading a file again after its read failed starts no second read.
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(r.cache.take(bad, "s"));

    r.cache.preLoad(a, "s", r.read(Qt::red));
    r.settle();
    r.cache.preLoad(b, "s", r.read(Qt::blue)); // at most one picture is held
    r.settle();
    EXPECT_FALSE(r.cache.holds(a));
    EXPECT_TRUE(r.cache.holds(b));
    // Turning caching off drops the held picture, and the preLoad after it starts no read.
    r.cache.setCachingEnabled(false);
    EXPECT_FALSE(r.cache.holds(b));
    r.cache.preLoad(a, "s", r.read(Qt::red));
    EXPECT_FALSE(r.cache.isLoading());
}
