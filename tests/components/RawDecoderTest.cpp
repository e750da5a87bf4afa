/*
 * Checks RawDecoder against a small DNG test file and a set of files that are not raw. readInfo
 * must return the header fields without developing the picture. decode must give the full image,
 * or a reduced one with its reduction factor when a box asks for it. Every failure must come back
 * as a false Fallible with a non-empty error text.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "TestSupport.h"
#include "components/RawDecoder.h"

namespace {
// Reduces a pixel to one brightness value with qGray, so the light comparison does not depend on
// how the decoder renders colour.
int grey(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}
} // namespace

TEST(RawDecoder, ReadsHeaderWithoutDeveloping)
{
    const Fallible<RawInfo> read = RawDecoder::readInfo(testDataPath("linear-raw.dng"));
    ASSERT_TRUE(read) << read.error.toStdString();
    const RawInfo& info = read.value;
    EXPECT_EQ(info.Size, QSize(48, 24));
    EXPECT_EQ(info.Make, "Kivro");
    EXPECT_EQ(info.Orientation, 1);
}

TEST(RawDecoder, DevelopsFullAndHalfSize)
{
    struct Case
    {
        QSize box;
        QSize expected;
        int reduction;
    };
    // An empty box means no limit, and a box larger than the 48 x 24 sensor gives no reduction. A
    // box of 24 x 12 is exactly half, so decode develops at half size and reports reduction 2.
    const Case cases[] = {
        {QSize(), QSize(48, 24), 1},         // full size
        {QSize(100, 100), QSize(48, 24), 1}, // already fits
        {QSize(24, 12), QSize(24, 12), 2},   // half-size development
    };
    for (const Case& c : cases) {
        const Fallible<DecodedPicture> decoded =
            RawDecoder::decode(testDataPath("linear-raw.dng"), c.box, true, true);
        ASSERT_TRUE(decoded) << decoded.error.toStdString();
        const QImage& image = decoded.value.image;
        EXPECT_EQ(image.size(), c.expected);
        // Sampling at x = 1 and at width - 2 keeps one pixel in from each edge at both the full
        // and the half size.
        EXPECT_EQ(decoded.value.reduction, c.reduction);
        // The left half of the sensor got ten times the light of the right half.
        EXPECT_GT(grey(image, 1, image.height() / 2),
                  grey(image, image.width() - 2, image.height() / 2) + 40);
    }
}

TEST(RawDecoder, NonRawFilesFailCleanly)
{
    // The list holds a real JPEG, an empty file, a file that is not an image, a truncated JPEG and
    // a path that does not exist. Each must fail both readInfo and decode.
    for (const char* file :
         {"orient1.jpg", "zero-byte.jpg", "not-an-image.jpg", "truncated.jpg", "missing.dng"}) {
        const Fallible<RawInfo> info = RawDecoder::readInfo(testDataPath(file));
        EXPECT_FALSE(info) << file;
        EXPECT_FALSE(info.error.isEmpty()) << file;
        const Fallible<DecodedPicture> decoded = RawDecoder::decode(testDataPath(file), QSize(), true, true);
        EXPECT_FALSE(decoded) << file;
        EXPECT_FALSE(decoded.error.isEmpty()) << file;
        // A failed decode must also leave the image null, so callers cannot draw a partial result.
        EXPECT_TRUE(decoded.value.image.isNull()) << file;
    }
}
