/*
 * Tests ThumbnailPictures, which answers pictureFor for a cell either at once or, when threaded,
 * with a pending result followed by a pictureReady signal that carries the cell number. The tests
 * check that the disk cache survives to a second instance. They check that queued cells outside
 * the wanted range are dropped, that a failure is reported once per cell through onDebugInfo until
 * resetLoads, and that missing, zipped, unsupported and oversized files get icons. They also cover
 * the owner's onGetThumbnail hook, permanent thumbnail folders, pre-caching and clearing.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/ThumbnailPictures.h"

namespace {

class Pictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(home.file("photos"));
        cacheFolder = home.file("cache");
    }
    // Writes a 640 x 480 JPEG only the first time. Later calls return the existing file whatever
    // colour they pass.
    QString photo(int i, QRgb colour = qRgb(220, 30, 30))
    {
        const QString file = home.file(QString("photos/p%1.jpg").arg(i));
        if (!QFileInfo::exists(file)) {
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(colour);
            image.save(file, "JPEG", 90);
        }
        return file;
    }
    ThumbnailPictures::File file(int cell, const QString& name) const
    {
        // The date is read from the file itself, so it matches the date the disk cache names its
        // pictures by.
        return {cell, name, QFileInfo(name).lastModified(), cell, 0};
    }
    std::unique_ptr<ThumbnailPictures> make(bool threaded, int threads = 1)
    {
        auto p = std::make_unique<ThumbnailPictures>(threads);
        p->threaded = threaded;
        p->disk().setDirectory(cacheFolder);
        // Collects every debug message. Several tests require this list to stay empty.
        p->onDebugInfo = [this](const QString& t) { debug << t; };
        return p;
    }

    FakeHome home;
    QString cacheFolder;
    QStringList debug;
    const QSize box{100, 90};
};

TEST_F(Pictures, SecondStartTakesTheDiskCacheWithoutDecoding)
{
    const QString name = photo(1);
    {
        auto first = make(false);
        const ThumbnailPictures::Picture got = first->pictureFor(file(0, name), box, false);
        ASSERT_FALSE(got.image.isNull());
        // 640 x 480 reduced into 100 x 90 gives 100 x 75.
        EXPECT_EQ(got.image.size(), QSize(100, 75));
    }
    // The index file appears once the first instance is destroyed at the end of the block.
    ASSERT_TRUE(QFileInfo::exists(cacheFolder + "/~cche.idx"));
    // The photo no longer decodes, but keeps its date: only the cache can give its picture.
    const QDateTime date = QFileInfo(name).lastModified();
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("garbage");
        // The old modification time is restored so the cached picture's name still matches. A
        // non-null result can then only come from the disk cache.
        f.setFileTime(date, QFileDevice::FileModificationTime);
    }
    auto second = make(false);
    const ThumbnailPictures::Picture got = second->pictureFor(file(0, name), box, false);
    ASSERT_FALSE(got.image.isNull()) << debug.join('\n').toStdString();
    EXPECT_NEAR(qRed(got.image.pixel(50, 37)), 220, 8);
    EXPECT_TRUE(debug.isEmpty()) << debug.join('\n').toStdString();
}

TEST_F(Pictures, WorkerMakesThePictureAndTheCellIsToldOnThisThread)
{
    auto pictures = make(true);
    QSignalSpy ready(pictures.get(), &ThumbnailPictures::pictureReady);
    const QString name = photo(2, qRgb(20, 20, 220));
    const ThumbnailPictures::Picture first = pictures->pictureFor(file(4, name), box, false);
    EXPECT_TRUE(first.pending);
    EXPECT_TRUE(first.image.isNull());
    // Waits up to ten seconds while running the event loop. The signal is delivered on the test's
    // thread.
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(ready.first().at(0).toInt(), 4);
    // The finished picture is now held, so the same request is answered at once and is not
    // pending.
    const ThumbnailPictures::Picture second = pictures->pictureFor(file(4, name), box, false);
    EXPECT_FALSE(second.pending);
    ASSERT_FALSE(second.image.isNull());
    EXPECT_NEAR(qBlue(second.image.pixel(50, 37)), 220, 8);
}

TEST_F(Pictures, CellsScrolledAwayAreDroppedBeforeTheyStart)
{
    auto pictures = make(true, 1);
    QSignalSpy ready(pictures.get(), &ThumbnailPictures::pictureReady);
    // With one worker and only cells 15..19 wanted, the 15 cells queued from 0 to 14 are dropped
    // before they start.
    pictures->setWanted(15, 19);
    for (int cell = 0; cell < 20; ++cell)
        pictures->pictureFor(file(cell, photo(cell)), box, false);
    pictures->loader().waitForIdle();
    QTest::qWait(50); // the queued results
    QList<int> cells;
    for (const QList<QVariant>& args : ready)
        cells << args.at(0).toInt();
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (QList<int>{15, 16, 17, 18, 19}));
    EXPECT_EQ(pictures->loader().droppedCount(), 15);
}

TEST_F(Pictures, FailuresAreReportedPerCellAndNotRetried)
{
    auto pictures = make(false);
    const QString bad = home.file("photos/broken.jpg");
    ASSERT_TRUE(QFile::copy(testDataPath("not-an-image.jpg"), bad));
    EXPECT_TRUE(pictures->pictureFor(file(3, bad), box, false).image.isNull());
    ASSERT_EQ(debug.size(), 1);
    // The message names the file, the cell in brackets and the error text.
    EXPECT_EQ(debug.first(), "GetThumbnail [Error for " + bad + " (3): Image Load Error]");
    // A second request for the same cell neither decodes again nor logs again. After resetLoads it
    // does both.
    pictures->pictureFor(file(3, bad), box, false);
    EXPECT_EQ(debug.size(), 1);
    pictures->resetLoads();
    pictures->pictureFor(file(3, bad), box, false);
    EXPECT_EQ(debug.size(), 2);
}

TEST_F(Pictures, IconsForMissingStoredAndUnsupportedFiles)
{
    auto pictures = make(false);
    EXPECT_EQ(pictures->pictureFor(file(0, home.file("photos/none.jpg")), box, false).icon,
              ThumbnailPictures::Icon::Missing);
    ThumbnailPictures::File zipped = file(1, home.file("photos/in.zip/a.jpg"));
    // A storageMethod of 3 gives the Zip icon without any attempt to read the file.
    zipped.storageMethod = 3;
    EXPECT_EQ(pictures->pictureFor(zipped, box, false).icon, ThumbnailPictures::Icon::Zip);
    // With only PNG in the format list, a JPEG gives the File icon and no picture.
    pictures->supportedFormats = "*.PNG;";
    const ThumbnailPictures::Picture jpeg = pictures->pictureFor(file(2, photo(5)), box, false);
    EXPECT_TRUE(jpeg.image.isNull());
    EXPECT_EQ(jpeg.icon, ThumbnailPictures::Icon::File);
}

TEST_F(Pictures, OwnersThumbnailComesFirst)
{
    auto pictures = make(false);
    // The hook's 300 x 300 picture is used instead of the file and reduced to 90 x 90. Nothing
    // from it is saved to the disk cache.
    pictures->onGetThumbnail = [](int, const QString&, int, QImage& thumb) {
        thumb = QImage(300, 300, QImage::Format_RGB32);
        thumb.fill(Qt::yellow);
        return true;
    };
    const ThumbnailPictures::Picture got = pictures->pictureFor(file(0, photo(6)), box, false);
    EXPECT_EQ(got.image.size(), QSize(90, 90));
    EXPECT_EQ(pictures->disk().count(), 0);
}

TEST_F(Pictures, OnePicturePerRowSkipsTheDiskCache)
{
    auto pictures = make(false);
    // With one picture per row, 640 x 480 is reduced into 700 x 300, giving 400 x 300, and the
    // disk cache is bypassed.
    const ThumbnailPictures::Picture got = pictures->pictureFor(file(0, photo(7)), {700, 300}, true);
    EXPECT_EQ(got.image.size(), QSize(400, 300));
    EXPECT_EQ(pictures->disk().count(), 0);
}

TEST_F(Pictures, PermanentThumbnailsCountOnlyInAFolderWithInfoTxt)
{
    auto pictures = make(false);
    const QString name = photo(8, qRgb(200, 0, 0));
    const QString folder = home.file("permanent");
    QDir().mkpath(folder);
    QImage ready(100, 75, QImage::Format_RGB32);
    ready.fill(qRgb(0, 0, 250));
    // A blue ready-made thumbnail is stored under the permanent name. Without info.txt in the
    // folder it is ignored, and the red photo is decoded instead.
    ASSERT_TRUE(ready.save(folder + "/" + ThumbnailMaker::permanentName(name), "JPEG"));
    ThumbnailOptions options;
    options.permanentDirectory = folder;
    pictures->setOptions(options);
    EXPECT_GT(qRed(pictures->pictureFor(file(0, name), box, false).image.pixel(50, 37)), 150); // made anew
    // Both caches are cleared, so the second request cannot be answered from the picture made by
    // the first.
    pictures->clear(ThumbnailPictures::Scope::Both);
    ASSERT_TRUE(writeFile(folder + "/info.txt", "ready-made thumbnails"));
    const QImage got = pictures->pictureFor(file(0, name), box, false).image;
    EXPECT_GT(qBlue(got.pixel(50, 37)), 200);
    EXPECT_LT(qRed(got.pixel(50, 37)), 60);
}

TEST_F(Pictures, ClearingMemoryKeepsTheDiskCache)
{
    auto pictures = make(false);
    pictures->pictureFor(file(0, photo(9)), box, false);
    ASSERT_EQ(pictures->disk().count(), 1);
    pictures->clear(ThumbnailPictures::Scope::Memory);
    EXPECT_EQ(pictures->disk().count(), 1);
    pictures->clear(ThumbnailPictures::Scope::Disk);
    EXPECT_EQ(pictures->disk().count(), 0);
}

TEST_F(Pictures, FilesAboveTheSizeLimitsShowTheirIcon)
{
    const QString picture = photo(10);
    const QString video = home.file("photos/clip.mp4");
    ASSERT_TRUE(QFile::copy(testDataPath("red-320x240-1s.mp4"), video));
    const qint64 pictureSize = QFileInfo(picture).size();
    const qint64 videoSize = QFileInfo(video).size();
    struct Case
    {
        const char* what;
        bool isVideo;
        qint64 maxFileSize;
        qint64 maxVideoFileSize;
        bool made;
    };
    // A limit of 0 means no limit, and each limit applies only to its own kind of file. A size
    // equal to the limit is still made.
    const Case cases[] = {
        {"no limits", false, 0, 0, true},
        {"picture at its limit", false, pictureSize, 0, true},
        {"picture one byte over", false, pictureSize - 1, 0, false},
        {"picture under a video limit", false, 0, 1, true},
        {"video, no limits", true, 0, 0, true},
        {"video at its limit", true, 0, videoSize, true},
        {"video one byte over", true, 0, videoSize - 1, false},
        {"video under a picture limit", true, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All instances share one cache folder, so clearing both caches keeps an earlier case's
        // saved picture from answering this one.
        auto pictures = make(false);
        pictures->clear(ThumbnailPictures::Scope::Both);
        pictures->maxFileSize = c.maxFileSize;
        pictures->maxVideoFileSize = c.maxVideoFileSize;
        const QString name = c.isVideo ? video : picture;
        const ThumbnailPictures::Picture got = pictures->pictureFor(file(0, name), box, false);
        EXPECT_EQ(!got.image.isNull(), c.made);
        EXPECT_EQ(got.icon, c.made ? ThumbnailPictures::Icon::None : ThumbnailPictures::Icon::File);
        EXPECT_FALSE(got.pending);
        EXPECT_EQ(pictures->disk().contains(name), c.made);
    }
    EXPECT_TRUE(debug.isEmpty()) << debug.join('\n').toStdString();
}

TEST_F(Pictures, AFileAboveTheLimitIsNotQueuedForAWorker)
{
    auto pictures = make(true);
    const QString name = photo(11);
    // One byte over the limit: the icon is returned at once, and no work is queued.
    pictures->maxFileSize = QFileInfo(name).size() - 1;
    const ThumbnailPictures::Picture got = pictures->pictureFor(file(0, name), box, false);
    EXPECT_FALSE(got.pending);
    EXPECT_FALSE(pictures->loader().isQueued(0));
}

TEST_F(Pictures, MadeAheadIsKeptOnDiskAndNotDroppedOutOfView)
{
    auto pictures = make(true, 1);
    QSignalSpy ready(pictures.get(), &ThumbnailPictures::pictureReady);
    // Cell 30 lies outside the wanted range 0..4, yet the pre-cache work runs and is not dropped.
    pictures->setWanted(0, 4);
    const QString ahead = photo(12);
    // preCache returns true only when it queues new work.
    EXPECT_TRUE(pictures->preCache(file(30, ahead), box));
    EXPECT_FALSE(pictures->preCache(file(30, ahead), box)); // already queued
    pictures->loader().waitForIdle();
    QTest::qWait(50);
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first().at(0).toInt(), 30);
    EXPECT_TRUE(pictures->disk().contains(ahead));
    // A pre-cached picture is kept only on disk and takes no memory.
    EXPECT_EQ(pictures->memoryBytes(), 0);                  // the disk has it
    EXPECT_FALSE(pictures->preCache(file(30, ahead), box)); // made already

    const QString bad = home.file("photos/broken.jpg");
    ASSERT_TRUE(QFile::copy(testDataPath("not-an-image.jpg"), bad));
    EXPECT_TRUE(pictures->preCache(file(31, bad), box));
    pictures->loader().waitForIdle();
    QTest::qWait(50);
    EXPECT_FALSE(pictures->preCache(file(31, bad), box)); // failed once: not again until a full update
    // A missing file, or a disk cache limited to zero, makes preCache refuse at once.
    EXPECT_FALSE(pictures->preCache(file(32, home.file("photos/none.jpg")), box));
    pictures->disk().setMaxCount(0);
    EXPECT_FALSE(pictures->preCache(file(33, photo(13)), box));
}

} // namespace
