/*
 * Tests PersistentStringMap, a string map whose keys match without regard to case. It is held in
 * memory and, once a cache directory is set, also written to an INI file under the section
 * Dimensions_Cache. The fixture makes the directory inside a FakeHome, sets it with spaces around
 * it and a memory limit of 1000. diskValue reads the file directly through IniFile, so tests can
 * compare what memory holds with what disk holds. The cases cover eviction of the oldest entry
 * from memory, empty values, memory-only use, reloading in a new instance, clearing, and a folder
 * that can't be written.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/PersistentStringMap.h"
#include "platform/IniFile.h"

namespace {

class CachedDoubleStringList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(home.file("cache"));
        // The padding checks that the directory is trimmed; DirectoryAndFileName expects it back
        // without the spaces and with a trailing slash.
        cache.setCacheDirectory("  " + home.file("cache") + "  ");
        cache.setMemoryCacheCount(1000);
    }
    QString diskValue(const QString& key)
    {
        IniFile ini(cache.cacheFilePath());
        ini.load();
        return ini.readString("Dimensions_Cache", key, "<none>");
    }

    FakeHome home;
    PersistentStringMap cache;
};

TEST_F(CachedDoubleStringList, DirectoryAndFileName)
{
    EXPECT_EQ(cache.cacheDirectory(), home.file("cache") + "/");
    EXPECT_EQ(cache.cacheFilename(), "~ImgeDim.che");
    cache.setCacheDirectory("C:\\Data\\");
    // A path that already ends in a backslash comes back as given, with no slash added.
    EXPECT_EQ(cache.cacheDirectory(), "C:\\Data\\");
}

TEST_F(CachedDoubleStringList, KeyIsFoundWithoutRegardToCase)
{
    cache.setValue("ABC", "1024x768x24bit");
    EXPECT_EQ(cache.getValue("abc"), "1024x768x24bit");
    EXPECT_EQ(diskValue("ABC"), "1024x768x24bit");
}

TEST_F(CachedDoubleStringList, DiskKeepsTheKeyAsGiven)
{
    cache.setValue("12345F678abc", "10x20x8bit");
    EXPECT_TRUE(readFile(cache.cacheFilePath()).contains("12345F678abc=10x20x8bit"));
    EXPECT_TRUE(readFile(cache.cacheFilePath()).startsWith("[Dimensions_Cache]"));
}

TEST_F(CachedDoubleStringList, OldestEntryLeavesMemoryButStaysOnDisk)
{
    for (int i = 0; i <= 1000; ++i)
        cache.setValue(QString("K%1").arg(i), QString("%1x1x24bit").arg(i + 1));
    EXPECT_EQ(cache.memoryCount(), 1000);
    // Another instance over the same file shows what memory no longer holds.
    PersistentStringMap other;
    other.setCacheDirectory(cache.cacheDirectory());
    EXPECT_EQ(other.getValue("K0"), "1x1x24bit");
    // K0 is still found, through the file, after it has left memory.
    EXPECT_EQ(cache.getValue("K0"), "1x1x24bit");
    EXPECT_EQ(cache.getValue("K1000"), "1001x1x24bit");
}

TEST_F(CachedDoubleStringList, ReplacingAValueKeepsItsAge)
{
    cache.setMemoryCacheCount(2);
    cache.setValue("a", "1");
    cache.setValue("b", "2");
    // Replacing a's value keeps its first insertion place, so adding c evicts a rather than b.
    cache.setValue("a", "3");
    cache.setValue("c", "4"); // evicts the oldest: "a", inserted first
    EXPECT_EQ(cache.memoryCount(), 2);
    // With the directory cleared, lookups see only memory, where a is gone.
    cache.setCacheDirectory(""); // memory only from here
    EXPECT_EQ(cache.getValue("A"), "");
    EXPECT_EQ(cache.getValue("B"), "2");
    EXPECT_EQ(cache.getValue("C"), "4");
}

TEST_F(CachedDoubleStringList, EmptyValueLeavesAnEmptyLine)
{
    cache.setValue("pic", "640x480x24bit");
    // An empty value removes the key from memory (count 0) but still writes the line pic= with
    // CRLF to disk.
    cache.setValue("pic", "");
    EXPECT_EQ(cache.getValue("pic"), "");
    EXPECT_EQ(diskValue("pic"), "");
    EXPECT_TRUE(readFile(cache.cacheFilePath()).contains("pic=\r\n"));
    EXPECT_EQ(cache.memoryCount(), 0);
}

TEST_F(CachedDoubleStringList, MemoryOnlyWithoutDirectoryAndNoLimitThere)
{
    PersistentStringMap memory;
    memory.setMemoryCacheCount(2);
    for (int i = 0; i < 5; ++i)
        memory.setValue(QString::number(i), "v");
    EXPECT_EQ(memory.memoryCount(), 5); // the bound applies only with a cache file
    EXPECT_EQ(memory.getValue("0"), "v");
    EXPECT_EQ(memory.getValue("9"), "");
}

TEST_F(CachedDoubleStringList, ValuesSurviveARestart)
{
    cache.setValue("x", "1x2x32bit");
    PersistentStringMap next;
    next.setCacheDirectory(home.file("cache"));
    EXPECT_EQ(next.getValue("X"), "1x2x32bit");
}

TEST_F(CachedDoubleStringList, ClearAllEmptiesMemoryAndDeletesTheFile)
{
    cache.setValue("x", "1x2x32bit");
    ASSERT_TRUE(QFile::exists(cache.cacheFilePath()));
    cache.clearAll();
    EXPECT_FALSE(QFile::exists(cache.cacheFilePath()));
    EXPECT_EQ(cache.getValue("x"), "");
    cache.setValue("y", "3x4x8bit");
    EXPECT_EQ(diskValue("x"), "<none>");
    EXPECT_EQ(diskValue("y"), "3x4x8bit");
}

TEST_F(CachedDoubleStringList, UnwritableFolderIsReportedNotFatal)
{
    PersistentStringMap broken;
    broken.setCacheDirectory(home.file("missing/folder"));
    // setValue reports false when the file can't be written, yet the value stays in memory.
    EXPECT_FALSE(broken.setValue("k", "1x1x1bit"));
    EXPECT_EQ(broken.getValue("k"), "1x1x1bit");
}

} // namespace
