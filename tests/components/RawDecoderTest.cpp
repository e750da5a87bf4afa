#include <gtest/gtest.h>

#include <QImage>

#include "TestSupport.h"
#include "components/RawDecoder.h"

namespace {
int grey(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}
} // namespace

TEST(RawDecoder, ReadsHeaderWithoutDeveloping)
{
    RawInfo info;
    QString error;
    ASSERT_TRUE(RawDecoder::readInfo(testDataPath("linear-raw.dng"), info, error)) << error.toStdString();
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
    const Case cases[] = {
        {QSize(), QSize(48, 24), 1},         // full size
        {QSize(100, 100), QSize(48, 24), 1}, // already fits
        {QSize(24, 12), QSize(24, 12), 2},   // half-size development
    };
    for (const Case& c : cases) {
        QImage image;
        int reduction = 0;
        QString error;
        ASSERT_TRUE(
            RawDecoder::decode(testDataPath("linear-raw.dng"), c.box, true, true, image, reduction, error))
            << error.toStdString();
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_EQ(reduction, c.reduction);
        // The left half of the sensor got ten times the light of the right half.
        EXPECT_GT(grey(image, 1, image.height() / 2),
                  grey(image, image.width() - 2, image.height() / 2) + 40);
    }
}

TEST(RawDecoder, NonRawFilesFailCleanly)
{
    for (const char* file :
         {"orient1.jpg", "zero-byte.jpg", "not-an-image.jpg", "truncated.jpg", "missing.dng"}) {
        RawInfo info;
        QImage image;
        int reduction = 0;
        QString error;
        EXPECT_FALSE(RawDecoder::readInfo(testDataPath(file), info, error)) << file;
        EXPECT_FALSE(error.isEmpty()) << file;
        EXPECT_FALSE(RawDecoder::decode(testDataPath(file), QSize(), true, true, image, reduction, error))
            << file;
        EXPECT_TRUE(image.isNull()) << file;
    }
}
