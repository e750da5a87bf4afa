/*
 * Tests two PictureOperations functions that return a Fallible<QImage>. tileBitmap repeats a
 * source picture over a target starting at its top-left corner. applyFrame surrounds a picture
 * with corner and edge pieces taken from a frame picture, reading the border width from the number
 * in the frame file's name unless a non-zero width is passed. Every failure checked gives an error
 * text and a null image and leaves the input picture as it was.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "components/PictureOperations.h"

namespace {
// Compares red, green and blue separately within the tolerance and ignores alpha.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
} // namespace

TEST(PictureOperations, TilesFromTheTopLeftCorner)
{
    QImage source(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i)
        source.setPixel(i % 3, i / 3, qRgb(40 * i, 0, 0));
    QImage target(10, 7, QImage::Format_RGB32);
    // No target pixel may keep this green, since every pixel is compared with the source below.
    target.fill(Qt::green);
    const Fallible<QImage> tiled = PictureOperations::tileBitmap(target, source);
    ASSERT_TRUE(tiled);
    ASSERT_EQ(tiled.value.size(), QSize(10, 7));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(tiled.value.pixel(x, y), source.pixel(x % 3, y % 2)) << x << "," << y;
    const Fallible<QImage> noSource = PictureOperations::tileBitmap(target, QImage());
    EXPECT_FALSE(noSource);
    EXPECT_EQ(noSource.error, "Invalid Source Bitmap");
    // A zero-width source fails too, not only a null one.
    EXPECT_FALSE(PictureOperations::tileBitmap(target, QImage(0, 5, QImage::Format_RGB32)));
}

TEST(PictureOperations, FramesAPictureWithPiecesOfTheFramePicture)
{
    const QString frame = testDataPath("frame-border-in-name - 4.png");
    QImage plain(10, 6, QImage::Format_ARGB32);
    plain.fill(qRgb(50, 60, 70));
    const Fallible<QImage> framed = PictureOperations::applyFrame(plain, frame, 0);
    ASSERT_TRUE(framed) << framed.error.toStdString();
    const QImage& picture = framed.value;
    // A 10x6 picture with border 4 on each side gives 10 + 2 * 4 = 18 by 6 + 2 * 4 = 14.
    ASSERT_EQ(picture.size(), QSize(18, 14)); // border 4 read from the name
    // The ARGB32 input comes back as RGB32.
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    const int pw = 18, ph = 14;
    struct Probe
    {
        int x, y;
        QRgb colour;
        const char* piece;
    };
    // Each probe names the frame piece expected at that point. The probes marked tiled lie further
    // along an edge than the first piece, so they check that the edge piece covers the whole
    // length.
    const Probe probes[] = {
        {0, 0, qRgb(255, 0, 0), "top-left corner"},
        {pw - 1, 0, qRgb(0, 255, 0), "top-right corner"},
        {0, ph - 1, qRgb(0, 0, 255), "bottom-left corner"},
        {pw - 1, ph - 1, qRgb(255, 255, 0), "bottom-right corner"},
        {4, 1, qRgb(255, 0, 255), "top edge"},
        {pw - 5, 2, qRgb(255, 0, 255), "top edge, tiled"},
        {9, ph - 2, qRgb(0, 255, 255), "bottom edge"},
        {1, 6, qRgb(128, 0, 0), "left edge"},
        {pw - 2, ph - 5, qRgb(0, 128, 0), "right edge, tiled"},
        {9, 7, qRgb(50, 60, 70), "the picture"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(picture.pixel(p.x, p.y), p.colour, 2)) << p.piece;

    QImage other(10, 6, QImage::Format_RGB32);
    other.fill(Qt::white);
    const Fallible<QImage> narrow = PictureOperations::applyFrame(other, frame, 2);
    ASSERT_TRUE(narrow); // an explicit width wins over the name
    // Border 2 gives 10 + 2 * 2 = 14 by 6 + 2 * 2 = 10.
    EXPECT_EQ(narrow.value.size(), QSize(14, 10));
}

TEST(PictureOperations, FrameFailuresLeaveThePictureAlone)
{
    QTemporaryDir dir;
    QFile::copy(testDataPath("frame-border-in-name - 4.png"), dir.filePath("Oak.png"));
    struct Case
    {
        QString frame;
        int border;
    };
    // Each case fails for a different reason, yet all must give the same kind of result.
    const Case cases[] = {
        {dir.filePath("Oak.png"), 0},                      // no width in the name
        {testDataPath("no-such-frame - 4.png"), 0},        // no frame picture
        {testDataPath("zero-byte.jpg"), 4},                // not a picture
        {testDataPath("frame-border-in-name - 4.png"), 6}, // wider than half the frame
    };
    for (const Case& c : cases) {
        QImage picture(10, 6, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const Fallible<QImage> framed = PictureOperations::applyFrame(picture, c.frame, c.border);
        EXPECT_FALSE(framed) << c.frame.toStdString();
        // A failed call returns a null image and never a partly framed one.
        EXPECT_TRUE(framed.value.isNull()) << c.frame.toStdString();
        // The input must still be 10x6 after a failed call.
        EXPECT_EQ(picture.size(), QSize(10, 6));
        // Every cause shares the Frame Load Error prefix, so callers can match the failure without
        // knowing the cause.
        EXPECT_TRUE(framed.error.startsWith("Frame Load Error")) << framed.error.toStdString();
    }
}
