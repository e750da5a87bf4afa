#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "components/ExifReader.h"

TEST(ExifReader, ReadsCameraFieldsAndIptcCaption)
{
    const auto exif = ExifReader::load(testDataPath("camera.jpg"));
    ASSERT_TRUE(exif) << exif.error.toStdString();
    const CameraData& d = exif.value;
    EXPECT_TRUE(d.HasExif);
    // The original date wins over the file-change date also stored.
    EXPECT_EQ(d.DateTaken, QDateTime(QDate(2019, 7, 14), QTime(9, 30, 15)));
    EXPECT_EQ(d.Make, "Canon");
    EXPECT_EQ(d.Model, "Canon EOS 5D");
    EXPECT_DOUBLE_EQ(d.ExposureTime, 1.0 / 125);
    EXPECT_DOUBLE_EQ(d.FNumber, 8);
    EXPECT_EQ(d.ISO, 200);
    EXPECT_DOUBLE_EQ(d.FocalLength, 50);
    EXPECT_EQ(d.Orientation, 6);
    EXPECT_EQ(d.Caption, "Harbour at dawn");
}

TEST(ExifReader, FilesWithoutCameraDataReadEmpty)
{
    const auto exif = ExifReader::load(testDataPath("plain-rgb.png"));
    EXPECT_TRUE(exif);
    EXPECT_FALSE(exif.value.HasExif);
    EXPECT_FALSE(exif.value.DateTaken.isValid());
    EXPECT_TRUE(exif.value.Make.isEmpty());
    EXPECT_EQ(exif.value.Orientation, 0);
}

// exiv2 throws on several of these; none of it may get past the adapter, and the data read
// before a failure must not leak into the answer.
TEST(ExifReader, BrokenFilesGiveEmptyDataAndNeverThrow)
{
    struct Case
    {
        const char* file;
        bool loads;
    };
    const Case cases[] = {
        {"corrupt-exif.jpg", true}, // the broken block is skipped, the file still opens
        {"truncated.jpg", false},    {"zero-byte.jpg", false},
        {"not-an-image.jpg", false}, {"no-such-file.jpg", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ExifReader::load(testDataPath("camera.jpg"))); // earlier reads must not leak in
        const auto exif = ExifReader::load(testDataPath(c.file));
        EXPECT_EQ(exif.ok(), c.loads) << c.file;
        EXPECT_FALSE(exif.value.HasExif) << c.file;
        EXPECT_TRUE(exif.value.Make.isEmpty()) << c.file;
        EXPECT_EQ(exif.value.Orientation, 0) << c.file;
        if (!c.loads) {
            EXPECT_FALSE(exif.error.isEmpty()) << c.file;
        }
    }
}

TEST(ExifReader, ReadsFromMemoryAndRejectsGarbage)
{
    const auto whole = ExifReader::loadFromData(readFile(testDataPath("camera.jpg")));
    EXPECT_TRUE(whole);
    EXPECT_EQ(whole.value.Model, "Canon EOS 5D");
    QByteArray bytes = readFile(testDataPath("camera.jpg"));
    bytes.truncate(40); // inside the EXIF block
    const auto cut = ExifReader::loadFromData(bytes);
    EXPECT_FALSE(cut);
    EXPECT_FALSE(cut.value.HasExif);
    EXPECT_FALSE(cut.error.isEmpty());
    EXPECT_FALSE(ExifReader::loadFromData(QByteArray()));
}
