/*
 * Checks FileIcons, which finds an icon and a type name for a file and caches them by extension.
 * SetUp sends every desktop query through a wrapper that records the file name asked before
 * forwarding to askDesktop, so tests can see which lookups were served from the cache. The cases
 * cover one cached entry shared across letter case, files whose icon is their own and are asked
 * each time, missing files, icons loaded from a program folder, and type names made from an
 * unknown extension.
 */
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileIcons.h"

namespace {
class FileIconsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Wraps the real query, so lookups still get real desktop answers.
        icons.query = [this](const QString& file) {
            asked << QFileInfo(file).fileName();
            return FileIcons::askDesktop(file);
        };
    }
    // Writes content to a file in the temporary folder and returns its path.
    QString make(const QString& name, const QByteArray& content = "x")
    {
        const QString path = dir.filePath(name);
        writeFile(path, content);
        return path;
    }

    QTemporaryDir dir;
    FileIcons icons;
    QStringList asked;
};
} // namespace

TEST_F(FileIconsTest, TwoFilesOfOneExtensionAskTheDesktopOnce)
{
    const FileIcons::Entry first = icons.lookup(make("a.txt", "hello"));
    const FileIcons::Entry second = icons.lookup(make("b.TXT", "world"));
    EXPECT_EQ(asked, QStringList({"a.txt"}));
    EXPECT_EQ(second.typeName, first.typeName);
    EXPECT_FALSE(first.typeName.isEmpty());
    icons.lookup(make("c.png"));
    icons.lookup(make("d.txt"));
    EXPECT_EQ(asked, QStringList({"a.txt", "c.png", "d.txt"})); // one entry only
}

// ICO files, and desktop links whose Icon points at a file, are asked on every lookup instead of
// being cached by extension, and the icon returned is the file's own picture.
TEST_F(FileIconsTest, FilesWhoseIconIsTheirOwnAreAskedEachTime)
{
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString ico1 = dir.filePath("one.ico");
    const QString ico2 = dir.filePath("two.ico");
    ASSERT_TRUE(red.save(ico1, "ICO"));
    ASSERT_TRUE(red.save(ico2, "ICO"));
    const QString link1 = make("one.desktop", "[Desktop Entry]\nType=Link\nIcon=" + ico1.toUtf8() + "\n");
    const QString link2 = make("two.desktop", "[Desktop Entry]\nType=Link\nIcon=" + ico2.toUtf8() + "\n");
    for (const QString& file : {ico1, ico2, link1, link2})
        icons.lookup(file);
    EXPECT_EQ(asked, QStringList({"one.ico", "two.ico", "one.desktop", "two.desktop"}));
    const FileIcons::Entry entry = icons.lookup(ico1);
    ASSERT_EQ(entry.status, FileIcons::Status::Found);
    EXPECT_EQ(entry.icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red)); // its own picture
}

// A file that does not exist is never sent to the desktop. Its entry is Missing and failed, and
// iconFor gives missingIcon().
TEST_F(FileIconsTest, AMissingFileShowsTheMissingIconAndNoType)
{
    icons.lookup(make("present.txt"));
    const FileIcons::Entry entry = icons.lookup(dir.filePath("gone.txt"));
    EXPECT_EQ(entry.status, FileIcons::Status::Missing);
    EXPECT_TRUE(entry.failed);
    EXPECT_EQ(entry.typeName, QString());
    EXPECT_EQ(asked, QStringList({"present.txt"})); // the desktop is not asked about it
    const QIcon shown = icons.iconFor(entry);
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown.cacheKey(), icons.missingIcon().cacheKey());
    // The next file of that extension is asked about again: the entry failed.
    icons.lookup(make("again.txt"));
    EXPECT_EQ(asked, QStringList({"present.txt", "again.txt"}));
}

// setProgramFolder loads Missing.ico from that folder as the icon for missing files.
TEST_F(FileIconsTest, ProgramFolderIconsStandIn)
{
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(dir.filePath("Missing.ico"), "ICO"));
    icons.setProgramFolder(dir.path());
    EXPECT_EQ(icons.missingIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_FALSE(icons.noIconIcon().isNull()); // no "OtherFile.ico": a stand-in all the same
}

// When the query returns an empty answer, the type name is the upper-cased extension followed by "
// File", and the entry gets the no-icon icon.
TEST_F(FileIconsTest, UnknownTypesAreNamedAfterTheirExtension)
{
    icons.query = [](const QString&) { return FileIcons::Answer{}; };
    const FileIcons::Entry entry = icons.lookup(make("data.zq7"));
    EXPECT_EQ(entry.typeName, "ZQ7 File");
    EXPECT_EQ(entry.status, FileIcons::Status::NoIcon);
    EXPECT_EQ(icons.iconFor(entry).cacheKey(), icons.noIconIcon().cacheKey());
    EXPECT_EQ(FileIcons::typeNameOfExtension("x.zq7"), "ZQ7 File");
    EXPECT_FALSE(FileIcons::typeNameOfExtension("photo.jpg").isEmpty());
}
