/*
 * Tests ThumbnailDiskCache, which keeps one picture file per source in a folder, together with an
 * index file ~cche.idx. The index lists upper-cased source paths, least recently used first.
 * Picture names come from the path, the date and the box. load and save move an entry to the end
 * of the index, and a save beyond the count limit deletes the least recently used picture along
 * with its line. The index is written every 30 saves and when the cache is destroyed; an index
 * that becomes empty is deleted, and a damaged one is discarded.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/ThumbnailDiskCache.h"

// Expected names were worked out by a separate Python script from the definition of the name
// (hash A, date digits, "F", hash B; D the difference of the box's sides), not from this code.
namespace {

// Builds a local QDateTime from its parts.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

struct NameCase
{
    const char* name;
    QDateTime date;
    QSize box;
    bool jpeg;
    bool noExt;
    const char* expected;
};

class DiskCacheNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DiskCacheNames, MatchIndependentlyComputedNames)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(ThumbnailDiskCache::pictureName(QString::fromUtf8(c.name), c.date, c.box, c.jpeg, c.noExt),
              QString::fromLatin1(c.expected));
}

const char* kSummer = "/photos/Sommer 2023/IMG_0001.JPG";
// These cases must end the name in "e" for JPEG and "b" for bitmap when there is no extension, and
// in ".jpg" or ".bmp" otherwise. Swapping the box sides leaves the name unchanged, since only
// their absolute difference counts. A date one second later changes only the date digits, and a
// null date leaves them out.
INSTANTIATE_TEST_SUITE_P(
    Names, DiskCacheNames,
    ::testing::Values(
        NameCase{kSummer, at(2023, 7, 1, 9, 15, 30), {100, 90}, true, true, "~x108045124010838576F65110e"},
        NameCase{kSummer, at(2023, 7, 1, 9, 15, 30), {100, 90}, false, true, "~x108045124010838576F65110b"},
        NameCase{
            kSummer, at(2023, 7, 1, 9, 15, 30), {100, 90}, true, false, "~x108045124010838576F65110.jpg"},
        NameCase{
            kSummer, at(2023, 7, 1, 9, 15, 30), {100, 90}, false, false, "~x108045124010838576F65110.bmp"},
        // D is the absolute difference of the sides.
        NameCase{kSummer, at(2023, 7, 1, 9, 15, 30), {90, 100}, true, true, "~x108045124010838576F65110e"},
        NameCase{kSummer, at(2023, 7, 1, 9, 15, 30), {200, 180}, true, true, "~x208045124010838576F65110e"},
        // One second later: other date digits.
        NameCase{kSummer, at(2023, 7, 1, 9, 15, 31), {100, 90}, true, true, "~x108045124010838578F65110e"},
        // No date: no digits.
        NameCase{kSummer, QDateTime(), {92, 84}, true, true, "~x880451240F65110e"},
        NameCase{"/home/kim/Pictures/beach.jpg",
                 at(2024, 3, 15, 14, 30),
                 {100, 90},
                 true,
                 true,
                 "~x106336806136660417F40703e"}));

// The seed is spread over red and green, so pictures from different saves can be told apart after
// a load. Seed 4 gives red 4 and green 0.
QImage smallPicture(int seed)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(seed % 256, (seed / 256) % 256, 128));
    return image;
}

class DiskCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = home.file("cache");
        cache = std::make_unique<ThumbnailDiskCache>();
        // The folder is padded with spaces to check that setDirectory trims them.
        cache->setDirectory("  " + folder + "  ");
    }
    QString source(int i) const { return QString("/pics/photo%1.jpg").arg(i); }
    // The three-argument pictureName follows the cache's current format. The bitmap test shows
    // this by its trailing "b" after setJpeg(false).
    QString picturePath(int i) const { return folder + "/" + cache->pictureName(source(i), date, box); }
    void save(int i) { ASSERT_TRUE(cache->save(smallPicture(i), source(i), date, box)); }
    QStringList indexOnDisk() const
    {
        QStringList lines =
            QString::fromUtf8(readFile(folder + "/~cche.idx")).split("\r\n", Qt::SkipEmptyParts);
        return lines;
    }

    FakeHome home;
    QString folder;
    std::unique_ptr<ThumbnailDiskCache> cache;
    QDateTime date = at(2022, 5, 6, 7, 8, 9);
    QSize box{100, 90};
};

TEST_F(DiskCache, FolderIsMadeAndTrimmed)
{
    // The stored folder gets a trailing slash, and the folder is created on disk.
    EXPECT_EQ(cache->directory(), folder + "/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A folder that cannot be created leaves the directory empty and turns the cache off.
    cache->setDirectory("/proc/no-such-folder/cache");
    EXPECT_EQ(cache->directory(), QString());
    EXPECT_FALSE(cache->isEnabled());
}

TEST_F(DiskCache, The501stSaveDeletesTheLeastRecentlyUsed)
{
    cache->setMaxCount(500);
    for (int i = 0; i < 500; ++i)
        save(i);
    // Using the oldest makes the second oldest the least recently used.
    ASSERT_TRUE(cache->load(source(0), date, box));
    EXPECT_EQ(cache->count(), 500);
    save(500);
    EXPECT_EQ(cache->count(), 500);
    EXPECT_FALSE(cache->contains(source(1)));
    EXPECT_FALSE(QFileInfo::exists(picturePath(1)));
    EXPECT_TRUE(cache->contains(source(0)));
    EXPECT_TRUE(QFileInfo::exists(picturePath(0)));
    EXPECT_TRUE(QFileInfo::exists(picturePath(500)));
    // The newest save is the last line, upper-cased.
    EXPECT_EQ(cache->indexLines().constLast(), source(500).toUpper());
}

TEST_F(DiskCache, NoLimitAt9999)
{
    cache->setMaxCount(ThumbnailDiskCache::kNoLimit);
    for (int i = 0; i < 10; ++i)
        save(i);
    cache->setMaxCount(ThumbnailDiskCache::kNoLimit);
    EXPECT_EQ(cache->count(), 10);
    // Lowering the limit from no limit to 3 takes effect on the next save, which keeps only the
    // three most recent entries: 8, 9 and 10.
    cache->setMaxCount(3);
    save(10);
    EXPECT_EQ(cache->count(), 3);
    EXPECT_EQ(cache->indexLines(),
              (QStringList{source(8).toUpper(), source(9).toUpper(), source(10).toUpper()}));
}

TEST_F(DiskCache, ZeroKeepsNothing)
{
    // With a limit of zero, save still reports success (the save helper asserts it), but neither
    // the entry nor its file stays.
    cache->setMaxCount(0);
    save(1);
    EXPECT_EQ(cache->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(picturePath(1)));
}

TEST_F(DiskCache, IndexIsWrittenEvery30SavesAndOnExit)
{
    // After 29 saves there is still no index file. The 30th save writes 30 lines, and the 31st
    // does not rewrite the file.
    for (int i = 0; i < 29; ++i)
        save(i);
    EXPECT_FALSE(QFileInfo::exists(folder + "/~cche.idx"));
    save(29);
    EXPECT_EQ(indexOnDisk().size(), 30);
    save(30);
    EXPECT_EQ(indexOnDisk().size(), 30);
    // Destroying the cache writes the index once more, now with all 31 lines in save order.
    cache.reset();
    const QStringList lines = indexOnDisk();
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.first(), "/PICS/PHOTO0.JPG");
    EXPECT_EQ(lines.last(), "/PICS/PHOTO30.JPG");
}

TEST_F(DiskCache, EmptyIndexIsDeleted)
{
    save(1);
    ASSERT_TRUE(cache->writeIndex());
    ASSERT_TRUE(QFileInfo::exists(folder + "/~cche.idx"));
    // clear removes the pictures, and since the index is then empty, the index file is removed as
    // well.
    EXPECT_TRUE(cache->clear());
    EXPECT_FALSE(QFileInfo::exists(folder + "/~cche.idx"));
    EXPECT_FALSE(QFileInfo::exists(picturePath(1)));
}

TEST_F(DiskCache, ChangedDateGivesANewNameAndTheOldPictureIsNotUsed)
{
    save(1);
    const QDateTime later = date.addSecs(60);
    // A new date gives a new file name, so the picture saved under the old date is never found.
    EXPECT_NE(cache->pictureName(source(1), later, box), cache->pictureName(source(1), date, box));
    const Fallible<QImage> stale = cache->load(source(1), later, box);
    EXPECT_FALSE(stale);
    // The source is in the index, but no file exists under the new name. That makes this a load
    // error rather than kNotCached.
    EXPECT_EQ(stale.error, "JPEG load error");
    EXPECT_TRUE(cache->load(source(1), date, box));
}

TEST_F(DiskCache, NotInTheIndexIsAMissWithoutError)
{
    const Fallible<QImage> miss = cache->load(source(7), date, box);
    EXPECT_FALSE(miss);
    // A source that is not in the index is reported with kNotCached, which callers can tell apart
    // from a real failure.
    EXPECT_EQ(miss.error, ThumbnailDiskCache::kNotCached);
}

TEST_F(DiskCache, SavedPictureLoadsBackAsJpegOrBitmap)
{
    save(3);
    // FF D8 is the JPEG start-of-image marker, and "BM" starts a bitmap file.
    EXPECT_TRUE(readFile(picturePath(3)).startsWith("\xFF\xD8"));
    cache->setJpeg(false);
    save(4);
    EXPECT_TRUE(picturePath(4).endsWith("b"));
    EXPECT_TRUE(readFile(picturePath(4)).startsWith("BM"));
    const Fallible<QImage> back = cache->load(source(4), date, box);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value.pixel(0, 0), smallPicture(4).pixel(0, 0));
}

TEST_F(DiskCache, EntryOfAnEarlierRunIsEvictedWithItsPicture)
{
    // The index keeps only upper-cased names: the real mixed-case file is found again.
    const QString photo = home.file("Photos/Beach Day.jpg");
    QDir().mkpath(home.file("Photos"));
    ASSERT_TRUE(writeFile(photo, "not really a picture"));
    const QDateTime photoDate = QFileInfo(photo).lastModified();
    ASSERT_TRUE(cache->save(smallPicture(1), photo, photoDate, box));
    const QString picture = folder + "/" + cache->pictureName(photo, photoDate, box);
    cache.reset();
    ASSERT_TRUE(QFileInfo::exists(picture));

    // A second cache reads the index that the first one wrote when it was destroyed.
    ThumbnailDiskCache next;
    next.setDirectory(folder);
    EXPECT_EQ(next.indexLines(), QStringList{photo.toUpper()});
    // With a limit of 1, the next save evicts the earlier entry. Its picture, saved under the real
    // mixed-case path and the file's date, is deleted even though the index held only the
    // upper-cased path.
    next.setMaxCount(1);
    ASSERT_TRUE(next.save(smallPicture(2), source(2), date, box));
    EXPECT_EQ(next.indexLines(), QStringList{source(2).toUpper()});
    EXPECT_FALSE(QFileInfo::exists(picture));
}

TEST_F(DiskCache, DamagedIndexIsCleared)
{
    cache.reset();
    // The 24 bytes hold a valid first line followed by NUL and control bytes. The whole index is
    // rejected, not just the bad tail.
    ASSERT_TRUE(writeFile(folder + "/~cche.idx", QByteArray("/PICS/A.JPG\r\n\0\0\x01garbage", 24)));
    ThumbnailDiskCache next;
    next.setDirectory(folder);
    EXPECT_EQ(next.count(), 0);
}

TEST_F(DiskCache, RemovingOneFileTakesItsPictureAndLine)
{
    save(1);
    save(2);
    // remove needs the date and the box as well, because together with the path they give the
    // picture's file name.
    cache->remove(source(1), date, box);
    EXPECT_EQ(cache->indexLines(), QStringList{source(2).toUpper()});
    EXPECT_FALSE(QFileInfo::exists(picturePath(1)));
    EXPECT_TRUE(QFileInfo::exists(picturePath(2)));
}

} // namespace
