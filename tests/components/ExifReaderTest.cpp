#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "components/ExifReader.h"

TEST(ExifReader, ReadsCameraFieldsAndIptcCaption)
{
    ExifReader exif;
    ASSERT_TRUE(exif.load(testDataPath("camera.jpg"))) << exif.errorText().toStdString();
    const CameraData& d = exif.data();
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
    ExifReader exif;
    EXPECT_TRUE(exif.load(testDataPath("plain-rgb.png")));
    EXPECT_FALSE(exif.data().HasExif);
    EXPECT_FALSE(exif.data().DateTaken.isValid());
    EXPECT_TRUE(exif.data().Make.isEmpty());
    EXPECT_EQ(exif.data().Orientation, 0);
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
        ExifReader exif;
        exif.load(testDataPath("camera.jpg")); // earlier contents must be dropped
        EXPECT_EQ(exif.load(testDataPath(c.file)), c.loads) << c.file;
        EXPECT_FALSE(exif.data().HasExif) << c.file;
        EXPECT_TRUE(exif.data().Make.isEmpty()) << c.file;
        EXPECT_EQ(exif.data().Orientation, 0) << c.file;
        if (!c.loads) {
            EXPECT_FALSE(exif.errorText().isEmpty()) << c.file;
        }
    }
}

TEST(ExifReader, ReadsFromMemoryAndRejectsGarbage)
{
    ExifReader exif;
    EXPECT_TRUE(exif.loadFromData(readFile(testDataPath("camera.jpg"))));
    EXPECT_EQ(exif.data().Model, "Canon EOS 5D");
    QByteArray bytes = readFile(testDataPath("camera.jpg"));
    bytes.truncate(40); // inside the EXIF block
    EXPECT_FALSE(exif.loadFromData(bytes));
    EXPECT_FALSE(exif.data().HasExif);
    EXPECT_FALSE(exif.errorText().isEmpty());
    EXPECT_FALSE(exif.loadFromData(QByteArray()));
}
