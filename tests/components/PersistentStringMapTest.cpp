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
        cache.SetCacheDirectory("  " + home.file("cache") + "  ");
        cache.SetMemoryCacheCount(1000);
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
    EXPECT_EQ(cache.CacheDirectory(), home.file("cache") + "/");
    EXPECT_EQ(cache.CacheFilename(), "~ImgeDim.che");
    cache.SetCacheDirectory("C:\\Data\\");
    EXPECT_EQ(cache.CacheDirectory(), "C:\\Data\\");
}

TEST_F(CachedDoubleStringList, KeyIsFoundWithoutRegardToCase)
{
    cache.SetValue("ABC", "1024x768x24bit");
    EXPECT_EQ(cache.GetValue("abc"), "1024x768x24bit");
    EXPECT_EQ(diskValue("ABC"), "1024x768x24bit");
}

TEST_F(CachedDoubleStringList, DiskKeepsTheKeyAsGiven)
{
    cache.SetValue("12345F678abc", "10x20x8bit");
    EXPECT_TRUE(readFile(cache.cacheFilePath()).contains("12345F678abc=10x20x8bit"));
    EXPECT_TRUE(readFile(cache.cacheFilePath()).startsWith("[Dimensions_Cache]"));
}

TEST_F(CachedDoubleStringList, OldestEntryLeavesMemoryButStaysOnDisk)
{
    for (int i = 0; i <= 1000; ++i)
        cache.SetValue(QString("K%1").arg(i), QString("%1x1x24bit").arg(i + 1));
    EXPECT_EQ(cache.memoryCount(), 1000);
    // Another instance over the same file shows what memory no longer holds.
    PersistentStringMap other;
    other.SetCacheDirectory(cache.CacheDirectory());
    EXPECT_EQ(other.GetValue("K0"), "1x1x24bit");
    EXPECT_EQ(cache.GetValue("K0"), "1x1x24bit");
    EXPECT_EQ(cache.GetValue("K1000"), "1001x1x24bit");
}

TEST_F(CachedDoubleStringList, ReplacingAValueKeepsItsAge)
{
    cache.SetMemoryCacheCount(2);
    cache.SetValue("a", "1");
    cache.SetValue("b", "2");
    cache.SetValue("a", "3");
    cache.SetValue("c", "4"); // evicts the oldest: "a", inserted first
    EXPECT_EQ(cache.memoryCount(), 2);
    cache.SetCacheDirectory(""); // memory only from here
    EXPECT_EQ(cache.GetValue("A"), "");
    EXPECT_EQ(cache.GetValue("B"), "2");
    EXPECT_EQ(cache.GetValue("C"), "4");
}

TEST_F(CachedDoubleStringList, EmptyValueLeavesAnEmptyLine)
{
    cache.SetValue("pic", "640x480x24bit");
    cache.SetValue("pic", "");
    EXPECT_EQ(cache.GetValue("pic"), "");
    EXPECT_EQ(diskValue("pic"), "");
    EXPECT_TRUE(readFile(cache.cacheFilePath()).contains("pic=\r\n"));
    EXPECT_EQ(cache.memoryCount(), 0);
}

TEST_F(CachedDoubleStringList, MemoryOnlyWithoutDirectoryAndNoLimitThere)
{
    PersistentStringMap memory;
    memory.SetMemoryCacheCount(2);
    for (int i = 0; i < 5; ++i)
        memory.SetValue(QString::number(i), "v");
    EXPECT_EQ(memory.memoryCount(), 5); // the bound applies only with a cache file
    EXPECT_EQ(memory.GetValue("0"), "v");
    EXPECT_EQ(memory.GetValue("9"), "");
}

TEST_F(CachedDoubleStringList, ValuesSurviveARestart)
{
    cache.SetValue("x", "1x2x32bit");
    PersistentStringMap next;
    next.SetCacheDirectory(home.file("cache"));
    EXPECT_EQ(next.GetValue("X"), "1x2x32bit");
}

TEST_F(CachedDoubleStringList, ClearAllEmptiesMemoryAndDeletesTheFile)
{
    cache.SetValue("x", "1x2x32bit");
    ASSERT_TRUE(QFile::exists(cache.cacheFilePath()));
    cache.ClearAll();
    EXPECT_FALSE(QFile::exists(cache.cacheFilePath()));
    EXPECT_EQ(cache.GetValue("x"), "");
    cache.SetValue("y", "3x4x8bit");
    EXPECT_EQ(diskValue("x"), "<none>");
    EXPECT_EQ(diskValue("y"), "3x4x8bit");
}

TEST_F(CachedDoubleStringList, UnwritableFolderIsReportedNotFatal)
{
    PersistentStringMap broken;
    broken.SetCacheDirectory(home.file("missing/folder"));
    EXPECT_FALSE(broken.SetValue("k", "1x1x1bit"));
    EXPECT_EQ(broken.GetValue("k"), "1x1x1bit");
}

} // namespace
