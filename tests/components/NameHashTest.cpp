#include <QDateTime>

#include <gtest/gtest.h>

#include "components/FileNameHash.h"

// Expected values were worked out by a separate 30-line Python script written from the
// definition, not from this code: bytes by Python's cp1252 codec (UTF-8 when that fails),
// hash A as h = h * 31 + byte from the first byte, masked with 0x7FFFFFF; hash B by laying the
// 32-bit little-endian length in front of the bytes, summing the 32-bit little-endian words read
// backwards from the end ((len - 1) div 4 + 1 of them), then (s >> 16) ^ s, low 16 bits; date
// digits as "%.5f" of the days since 1899-12-30 (with the time as the fraction), first two
// characters dropped and the point removed.
// Two rows were also checked by hand: "a" reads the word 00 00 00 61 (three length bytes, then
// the character) = 0x61000000, so B = 0x6100 = 24832; "ab" reads 00 00 61 62, B = 0x6261 = 25185.
namespace {

struct HashCase
{
    const char* name; // UTF-8 source text
    QDateTime date;
    quint32 a;
    quint32 b;
    const char* digits;
    const char* hash;
};

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

class NameHashTable : public ::testing::TestWithParam<HashCase>
{
};

TEST_P(NameHashTable, MatchesIndependentlyComputedValues)
{
    const HashCase& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    const QByteArray bytes = FileNameHash::nameBytes(name);
    EXPECT_EQ(FileNameHash::hashA(bytes), c.a);
    EXPECT_EQ(FileNameHash::hashB(bytes), c.b);
    EXPECT_EQ(FileNameHash::dateDigits(c.date), QString::fromLatin1(c.digits));
    EXPECT_EQ(FileNameHash::of(name, c.date), QString::fromLatin1(c.hash));
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameHashTable,
    ::testing::Values(
        // Shorter than four bytes: the one word read starts inside the length field.
        HashCase{"a", {}, 97, 24832, "", "97F24832"}, HashCase{"ab", {}, 3105, 25185, "", "3105F25185"},
        HashCase{"abc", {}, 96354, 610, "", "96354F610"},
        HashCase{"abcd", {}, 2987074, 1538, "", "2987074F1538"},
        // Five bytes: the second word takes three length bytes and the first character.
        HashCase{"abcde", {}, 92599395, 42246, "", "92599395F42246"},
        HashCase{"/home/kim/Pictures/beach.jpg", at(2024, 3, 15, 14, 30), 63368061, 40703, "36660417",
                 "6336806136660417F40703"},
        // Latin-1 and Windows-1252 characters hash as their single bytes (é = E9, € = 80).
        HashCase{"/photos/Caf\xC3\xA9.jpg", at(2009, 1, 1, 12), 101318771, 17574, "81450000",
                 "10131877181450000F17574"},
        HashCase{"/photos/\xE2\x82\xACuro.png", at(2009, 1, 1), 108092652, 45293, "81400000",
                 "10809265281400000F45293"},
        // Not representable in Windows-1252: hashed as UTF-8.
        HashCase{"/\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE/\xD0\xBA\xD0\xBE\xD1\x82.jpg",
                 at(2020, 2, 29, 23, 59, 59), 108598396, 48560, "89099999", "10859839689099999F48560"}));

TEST(NameHash, ZeroDateGivesNoDigits)
{
    EXPECT_EQ(FileNameHash::dateDigits(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), QString());
    EXPECT_EQ(FileNameHash::dateDigits(QDateTime()), QString());
}

TEST(NameHash, ChangedDateGivesNewHash)
{
    const QString name = "/pics/a.jpg";
    EXPECT_NE(FileNameHash::of(name, at(2020, 1, 1, 10)), FileNameHash::of(name, at(2020, 1, 1, 11)));
}

TEST(NameHash, DayCountCountsFromTheEpochWithTimeAsFraction)
{
    EXPECT_DOUBLE_EQ(FileNameHash::toDayCount(at(1900, 1, 1, 18)), 2.75);
    EXPECT_DOUBLE_EQ(FileNameHash::toDayCount(at(1899, 12, 30)), 0.0);
}

} // namespace
