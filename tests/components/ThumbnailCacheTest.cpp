/*
 * Tests four thumbnail components. ThumbnailCellCache is checked for its key format, its count and
 * byte limits with least-recently-used eviction, and for dropping every state of a name whatever
 * its case. FreedesktopThumbnails is checked for URI escaping, MD5-based PNG names, size folders,
 * and accepting a thumbnail only when its PNG text keys match the photo. It must also write only
 * into an existing cache folder, without group or other read access. The file also tests the
 * reduced-scale JPEG decoder and ThumbnailMaker's box reduction, film-strip border and permanent
 * name.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FreedesktopThumbnails.h"
#include "components/JpegThumbnailDecoder.h"
#include "components/ThumbnailCellCache.h"
#include "components/ThumbnailMaker.h"

namespace {

TEST(CellCache, KeyHoldsNameStatesAndSizes)
{
    // The path is upper-cased, each flag becomes one letter (S/U, then N/G), and the three numbers
    // follow. Because of the upper-casing, dropName can match "/p/A.jpg" against entries made from
    // "/p/a.jpg".
    EXPECT_EQ(ThumbnailCellCache::key("/pics/a.jpg", true, false, 118, 124, 3), "/PICS/A.JPG-S-N-118-124-3");
    EXPECT_EQ(ThumbnailCellCache::key("/pics/b.png", false, true, 60, 70, 0), "/PICS/B.PNG-U-G-60-70-0");
}

TEST(CellCache, KeepsTheMostRecentlyDrawnCells)
{
    ThumbnailCellCache cache;
    cache.setMaxCount(3);
    QImage cell(10, 10, QImage::Format_RGB32);
    for (const char* k : {"a", "b", "c"})
        cache.insert(k, cell);
    // find counts as a use. After it, b is the least recently used, so inserting d past the limit
    // of 3 evicts b and keeps a.
    ASSERT_NE(cache.find("a"), nullptr); // a is now the most recent
    cache.insert("d", cell);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.find("a"), nullptr);
}

TEST(CellCache, BytesAreBoundedToo)
{
    ThumbnailCellCache cache;
    // Each 100 x 100 RGB32 cell takes 40000 bytes, so a limit of 120000 leaves only three of the
    // ten inserted cells.
    cache.setMaxBytes(3 * 100 * 100 * 4);
    QImage cell(100, 100, QImage::Format_RGB32);
    for (int i = 0; i < 10; ++i)
        cache.insert(QString::number(i), cell);
    EXPECT_EQ(cache.count(), 3);
}

TEST(CellCache, DroppingANameDropsEveryStateOfIt)
{
    ThumbnailCellCache cache;
    QImage cell(4, 4, QImage::Format_RGB32);
    cache.insert(ThumbnailCellCache::key("/p/a.jpg", true, false, 1, 2, 0), cell);
    cache.insert(ThumbnailCellCache::key("/p/a.jpg", false, false, 1, 2, 1), cell);
    cache.insert(ThumbnailCellCache::key("/p/b.jpg", false, false, 1, 2, 1), cell);
    // The two a.jpg entries differ in a flag and in the last number, and both are dropped, so only
    // b.jpg remains.
    cache.dropName("/p/A.jpg");
    EXPECT_EQ(cache.count(), 1);
}

// URIs and their MD5 names were made with GLib's g_filename_to_uri and Python's hashlib.
TEST(DesktopThumbnails, UriAndNameAsTheDesktopLibrariesMakeThem)
{
    // The first path holds a space and non-ASCII UTF-8 bytes, and the second holds reserved
    // characters. Both must be percent-escaped byte by byte.
    const struct
    {
        const char* path;
        const char* uri;
        const char* md5;
    } cases[] = {{"/a b/\xC3\xA9\xE2\x82\xAC.jpg", "file:///a%20b/%C3%A9%E2%82%AC.jpg",
                  "94b83192a9554e565fc1c17601481aa9"},
                 {"/home/kim/Bilder/[2024] Urlaub; Teil #1/100% Strand?.jpg",
                  "file:///home/kim/Bilder/%5B2024%5D%20Urlaub%3B%20Teil%20%231/100%25%20Strand%3F.jpg",
                  "91224384c4f7761513e69de584da06d0"}};
    FreedesktopThumbnails desktop("/cache/thumbnails");
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FreedesktopThumbnails::uriOf(path), QString::fromUtf8(c.uri));
        // The thumbnail file is the MD5 hex of the URI plus ".png", inside the size folder under
        // the given root.
        EXPECT_EQ(desktop.thumbnailPath(path, "normal"),
                  QString("/cache/thumbnails/normal/") + c.md5 + ".png");
    }
    // These characters must pass into the URI unescaped.
    EXPECT_EQ(FreedesktopThumbnails::uriOf("/!$&'()*+,-.:=@_~"), "file:///!$&'()*+,-.:=@_~");
}

TEST(DesktopThumbnails, SizeFolderCoversTheBox)
{
    // The smallest size folder that covers the box is chosen. A box too large for any folder gives
    // an empty string.
    EXPECT_EQ(FreedesktopThumbnails::flavorFor({100, 90}), "normal");
    EXPECT_EQ(FreedesktopThumbnails::flavorFor({200, 180}), "large");
    EXPECT_EQ(FreedesktopThumbnails::flavorFor({400, 300}), "x-large");
    EXPECT_EQ(FreedesktopThumbnails::flavorFor({2000, 300}), "");
}

// SetUp writes a 400 x 300 JPEG as the source photo but never creates the thumbs root. Each test
// decides for itself whether the cache folder exists.
class DesktopCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = home.file("thumbs");
        photo = home.file("photo.jpg");
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(photo, "JPEG");
    }
    // A thumbnail as a file manager writes it: the PNG text keys of the thumbnail rules.
    void writeForeign(const QString& mtime, QRgb colour)
    {
        // The normal folder is made here because read and write do not create it in the tests'
        // setup.
        QDir().mkpath(root + "/normal");
        QImage thumb(128, 96, QImage::Format_RGB32);
        thumb.fill(colour);
        // read compares these two keys with the photo. mtime() gives whole seconds since the
        // epoch, the same form that write stores.
        thumb.setText("Thumb::URI", "file://" + photo);
        thumb.setText("Thumb::MTime", mtime);
        ASSERT_TRUE(thumb.save(FreedesktopThumbnails(root).thumbnailPath(photo, "normal"), "png"));
    }
    QString mtime() const { return QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()); }

    FakeHome home;
    QString root, photo;
};

TEST_F(DesktopCache, AValidForeignThumbnailIsUsed)
{
    writeForeign(mtime(), qRgb(255, 0, 0));
    const QImage got = FreedesktopThumbnails(root).read(photo, {100, 90});
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(DesktopCache, AStaleThumbnailIsNot)
{
    // An MTime ten seconds older than the file marks the thumbnail stale, so read returns a null
    // image.
    writeForeign(QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch() - 10), qRgb(255, 0, 0));
    EXPECT_TRUE(FreedesktopThumbnails(root).read(photo, {100, 90}).isNull());
}

TEST_F(DesktopCache, OursIsWrittenOnlyWhenTheCacheExists)
{
    QImage picture(500, 375, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    FreedesktopThumbnails desktop(root);
    // The root does not exist yet, and write fails rather than creating it.
    EXPECT_FALSE(desktop.write(photo, picture, {100, 90}));
    QDir().mkpath(root);
    ASSERT_TRUE(desktop.write(photo, picture, {100, 90}));
    const QString written = desktop.thumbnailPath(photo, "normal");
    const QImage back(written, "png");
    EXPECT_EQ(back.text("Thumb::URI"), "file://" + photo);
    EXPECT_EQ(back.text("Thumb::MTime"), mtime());
    // The 500 x 375 picture is scaled to fit the normal size, giving 128 x 96.
    EXPECT_EQ(back.size(), QSize(128, 96));
    // The written thumbnail must be readable by neither the group nor others.
    EXPECT_EQ(QFileInfo(written).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST(JpegDecoder, ScaleIsTheLeastThatCoversTheFit)
{
    // The result is the least n in eighths for which the picture scaled by n/8 still covers the
    // fit. For 800 x 600 into 200 x 180, the fit is min(200/800, 180/600) = 0.25, which is 2/8.
    // For 4000 x 3000 the fit is 0.025, so 1/8 is enough.
    EXPECT_EQ(JpegThumbnailDecoder::scaleEighths({4000, 3000}, {100, 90}), 1);
    EXPECT_EQ(JpegThumbnailDecoder::scaleEighths({800, 600}, {200, 180}), 2);   // fit 0.25
    EXPECT_EQ(JpegThumbnailDecoder::scaleEighths({800, 600}, {300, 300}), 3);   // fit 0.375
    EXPECT_EQ(JpegThumbnailDecoder::scaleEighths({800, 600}, {1000, 1000}), 8); // no reduction
}

TEST(JpegDecoder, DecodesReducedAndCoversTheBox)
{
    FakeHome home;
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    const QString file = home.file("big.jpg");
    ASSERT_TRUE(image.save(file, "JPEG", 90));
    QSize stored;
    // stored receives the size of the whole stored image, not of the reduced result.
    const Fallible<QImage> got = JpegThumbnailDecoder::decode(file, {100, 90}, &stored);
    ASSERT_TRUE(got) << got.error.toStdString();
    EXPECT_EQ(stored, QSize(1600, 1200));
    EXPECT_EQ(got.value.size(), QSize(200, 150)); // 1/8: still covers 100 x 75
    // The centre pixel must stay near the fill colour, within 6 levels of JPEG loss.
    const QRgb c = got.value.pixel(100, 75);
    EXPECT_NEAR(qRed(c), 200, 6);
    EXPECT_NEAR(qGreen(c), 40, 6);
}

TEST(JpegDecoder, BrokenFileFailsWithItsText)
{
    const Fallible<QImage> got = JpegThumbnailDecoder::decode(testDataPath("not-an-image.jpg"), {100, 90});
    EXPECT_FALSE(got);
    // The decoder's error text starts with this prefix, which callers can show as is.
    EXPECT_TRUE(got.error.startsWith("JPEG Load Error"));
}

TEST(Maker, ReducesIntoTheBoxAndNeverEnlarges)
{
    QImage big(400, 100, QImage::Format_RGB32), small(20, 10, QImage::Format_RGB32);
    // 400 x 100 into 100 x 90 scales by 0.25, giving 100 x 25. The 20 x 10 picture already fits
    // and keeps its size.
    EXPECT_EQ(ThumbnailMaker::reduceToBox(big, {100, 90}, true).size(), QSize(100, 25));
    EXPECT_EQ(ThumbnailMaker::reduceToBox(small, {100, 90}, true).size(), QSize(20, 10));
}

TEST(Maker, FilmStripPerforatesBothSides)
{
    QImage frame(100, 75, QImage::Format_RGB32);
    frame.fill(qRgb(0, 200, 0));
    const QImage strip = ThumbnailMaker::withFilmStrip(frame);
    EXPECT_EQ(strip.size(), frame.size());
    // Column 5 runs down the left band. The picture has no red, so a red value above 180 means a
    // light hole, and green below 40 means the dark band. Counts over 10 of each show an
    // alternating perforation.
    int darkLeft = 0, lightLeft = 0;
    for (int y = 0; y < strip.height(); ++y) {
        const QRgb c = strip.pixel(5, y); // the middle of the left band
        darkLeft += qGreen(c) < 40;
        lightLeft += qRed(c) > 180;
    }
    EXPECT_GT(darkLeft, 10);
    EXPECT_GT(lightLeft, 10);
    EXPECT_EQ(qGreen(strip.pixel(50, 37)), 200); // the picture itself stays
    // A pixel near the top right is dark too, so the right edge carries a band as well.
    EXPECT_LT(qGreen(strip.pixel(97, 1)), 40);
}

TEST(Maker, PermanentNameHasNoDateDigits)
{
    // Only the path is passed, so the permanent name can carry no file date.
    EXPECT_EQ(ThumbnailMaker::permanentName("/photos/Sommer 2023/IMG_0001.JPG"), "x80451240F65110.jpg");
}

} // namespace
