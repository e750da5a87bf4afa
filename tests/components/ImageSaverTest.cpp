/*
 * Checks that ImageSaver writes a picture in the format its file extension names, reading each
 * file back through ImageIO to compare the reported type and size. It also checks that a JPEG
 * quality of 20 gives a smaller file than 95. The failures covered are an unknown or missing
 * extension, a null picture and a missing folder: each returns a failed Fallible, writes no new
 * file and leaves an existing file unchanged. A second test gives a saved file an old modification
 * time and shows that MaintainFileDates decides whether a later save keeps that time.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "components/ImageIO.h"
#include "components/ImageSaver.h"

namespace {
// A picture with a smooth pattern, so JPEG qualities differ in size.
QImage pattern(int w, int h)
{
    // Red rises across the width and green down the height, with blue fixed at 128. For w = 40,
    // the last column gets 39 * 255 / 40 = 248 by integer division.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return image;
}
} // namespace

TEST(ImageSaver, SavesInTheFormatOfTheExtension)
{
    QTemporaryDir dir;
    ImageSaver saver;
    ImageIO imageIO;
    const QImage picture = pattern(40, 30);
    struct Case
    {
        const char* name;
        ImageFileType type;
    };
    // Both .jpg and .jpe are expected to read back as JPEG.
    const Case saved[] = {{"a.jpg", ImageFileType::JPEG},
                          {"a.jpe", ImageFileType::JPEG},
                          {"a.png", ImageFileType::PNG},
                          {"a.bmp", ImageFileType::BMP},
                          {"a.tif", ImageFileType::TIFF}};
    for (const Case& c : saved) {
        const QString file = dir.filePath(c.name);
        const Fallible<void> saved = saver.saveFile(picture, file, 80);
        // The saver's error text is streamed into the failure message, so a failed save shows why.
        ASSERT_TRUE(saved) << c.name << saved.error.toStdString();
        const Fallible<ImageProperties> read = imageIO.getImageProperties(file);
        ASSERT_TRUE(read) << c.name;
        const ImageProperties& p = read.value;
        EXPECT_EQ(p.FileType, c.type) << c.name;
        EXPECT_EQ(QSize(p.Width, p.Height), QSize(40, 30)) << c.name;
    }
    // A lower JPEG quality gives a smaller file.
    ASSERT_TRUE(saver.saveFile(pattern(200, 200), dir.filePath("q95.jpg"), 95));
    ASSERT_TRUE(saver.saveFile(pattern(200, 200), dir.filePath("q20.jpg"), 20));
    // Only the order of the two file sizes is checked, never a byte count.
    EXPECT_LT(QFileInfo(dir.filePath("q20.jpg")).size(), QFileInfo(dir.filePath("q95.jpg")).size());

    for (const char* name : {"a.frn", "a.xyz", "noextension"}) {
        const Fallible<void> saved = saver.saveFile(picture, dir.filePath(name), 80);
        EXPECT_FALSE(saved) << name;
        EXPECT_EQ(saved.error, "Save Unknown Extension Error") << name;
        // Besides giving the error, a rejected extension must leave no file behind.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name;
    }
    // A failed save leaves the file that was there.
    const QByteArray old = readFile(dir.filePath("a.png"));
    // The .png name is accepted, so the null picture gives the other error text, which names the
    // full path.
    const Fallible<void> noPicture = saver.saveFile(QImage(), dir.filePath("a.png"), 80);
    EXPECT_FALSE(noPicture);
    EXPECT_EQ(noPicture.error, "Error saving to " + dir.filePath("a.png"));
    // The bytes read before and after are compared to show the failed write did not truncate or
    // replace a.png.
    EXPECT_EQ(readFile(dir.filePath("a.png")), old);
    // A missing parent folder is only checked to fail; its error text is not pinned down here.
    EXPECT_FALSE(saver.saveFile(picture, dir.filePath("no/such/folder/a.png"), 80));
}

TEST(ImageSaver, SavingOverAFileCanKeepItsDate)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.png");
    ImageSaver saver;
    ASSERT_TRUE(saver.saveFile(pattern(10, 10), file, 80));
    // Thirty days back puts the old time far from now, so the checks below can tell a kept date
    // from a fresh one by wide margins.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        // The inner scope closes the file before the next save writes over it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    saver.MaintainFileDates = true;
    ASSERT_TRUE(saver.saveFile(pattern(12, 12), file, 80));
    // Up to one second of difference is allowed between the time that was set and the time read
    // back.
    EXPECT_LE(std::abs(QFileInfo(file).lastModified().secsTo(old)), 1);
    saver.MaintainFileDates = false;
    ASSERT_TRUE(saver.saveFile(pattern(12, 12), file, 80));
    // With the flag off, the new time must be less than five seconds ahead of now and, next, more
    // than an hour after the old one.
    EXPECT_GT(QFileInfo(file).lastModified().secsTo(QDateTime::currentDateTime()), -5);
    EXPECT_GT(old.secsTo(QFileInfo(file).lastModified()), 3600);
}
