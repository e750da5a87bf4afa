/*
 * Tests FileSortOrder in two ways. naturalCompare runs on parameterised pairs in both directions,
 * and sort runs under each key, with size and date read from real files written into a fake home.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FileSortOrder.h"

namespace {

struct NaturalCase
{
    const char* a;
    const char* b;
    int sign;
};

class SortOrderNatural : public ::testing::TestWithParam<NaturalCase>
{
};

TEST_P(SortOrderNatural, ComparesDigitRunsByValue)
{
    const NaturalCase c = GetParam();
    const int r = FileSortOrder::naturalCompare(c.a, c.b);
    // Only the sign is compared. Swapping the arguments must flip it, so equal pairs must give
    // zero both ways.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    const int back = FileSortOrder::naturalCompare(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
}

// Leading zeros do not count ("img002" equals "img2", "0" equals "00") and case is ignored. Both
// twenty-digit-plus runs exceed the 64-bit range, so that pair checks that long runs still order
// by value.
INSTANTIATE_TEST_SUITE_P(Pairs, SortOrderNatural,
                         ::testing::Values(NaturalCase{"img2.jpg", "img10.jpg", -1},
                                           NaturalCase{"img002.jpg", "img2.jpg", 0},
                                           NaturalCase{"IMG1.JPG", "img1.jpg", 0},
                                           NaturalCase{"img10b", "img10a", 1}, NaturalCase{"x", "x1", -1},
                                           NaturalCase{"abc", "ABD", -1}, NaturalCase{"a9z", "a10a", -1},
                                           NaturalCase{"99999999999999999999", "100000000000000000000", -1},
                                           NaturalCase{"", "a", -1}, NaturalCase{"0", "00", 0}));

class SortOrder : public ::testing::Test
{
protected:
    QString make(const QString& relative, qint64 size, int daysAgo)
    {
        const QString full = home.file(relative);
        writeFile(full, QByteArray(size, 'x'));
        QFile f(full);
        // Opened because setFileTime works only on an open file. The time is set after writing so
        // the write does not replace it.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime);
        return full;
    }
    FakeHome home;
};

TEST_F(SortOrder, FilenameIgnoresTheFolderAndSortsTwoBeforeTen)
{
    QStringList names = {"/z/photo10.jpg", "/a/photo2.jpg", "/m/Photo1.jpg"};
    // "/a/photo2.jpg" lands after "/m/Photo1.jpg" although its folder sorts first, which shows the
    // folder is left out.
    FileSortOrder::sort(names, FileSortKey::filename, true);
    EXPECT_EQ(names, (QStringList{"/m/Photo1.jpg", "/a/photo2.jpg", "/z/photo10.jpg"}));
    FileSortOrder::sort(names, FileSortKey::filename, false);
    EXPECT_EQ(names, (QStringList{"/z/photo10.jpg", "/a/photo2.jpg", "/m/Photo1.jpg"}));
}

TEST_F(SortOrder, FolderComparesFullNamesWithoutCase)
{
    QStringList names = {"/b/x.jpg", "/A/y.jpg", "/a/b.jpg"};
    FileSortOrder::sort(names, FileSortKey::Folder, true);
    EXPECT_EQ(names.at(2), "/b/x.jpg");
    EXPECT_EQ(names.at(0), "/a/b.jpg"); // "a/b" before "A/y" whatever the case
}

TEST_F(SortOrder, TypeComparesExtensionsWithoutCaseAndKeepsOrderOfEquals)
{
    QStringList names = {"/p/one.PNG", "/p/two.bmp", "/p/three", "/p/four.png", "/q.d/five"};
    FileSortOrder::sort(names, FileSortKey::FileType, true);
    // three and five have no extension ("/q.d/five" has a dot only in its folder) and come first
    // in input order. one.PNG and four.png tie on type and also keep input order.
    EXPECT_EQ(names, (QStringList{"/p/three", "/q.d/five", "/p/two.bmp", "/p/one.PNG", "/p/four.png"}));
}

TEST_F(SortOrder, SizeAndDateReadFromDiskWithMissingFilesFirst)
{
    const QString big = make("big.jpg", 300, 1), small = make("small.jpg", 10, 30),
                  mid = make("mid.jpg", 100, 5);
    const QString missing = home.file("missing.jpg");
    QStringList names = {big, missing, small, mid};
    FileSortOrder::sort(names, FileSortKey::FileSize, true);
    // A missing file sorts as the smallest, first ascending and last descending. By date it is
    // first too, then oldest to newest: small 30 days old, mid 5, big 1.
    EXPECT_EQ(names, (QStringList{missing, small, mid, big}));
    FileSortOrder::sort(names, FileSortKey::FileSize, false);
    EXPECT_EQ(names, (QStringList{big, mid, small, missing}));
    FileSortOrder::sort(names, FileSortKey::FileDate, true);
    EXPECT_EQ(names, (QStringList{missing, small, mid, big}));
}

} // namespace
