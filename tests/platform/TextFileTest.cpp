/*
 * Tests TextFile, which splits raw bytes into lines and writes lines as UTF-8 with CRLF, and
 * DirectoryListing, which lists a folder sorted by case-folded name with per-entry flags.
 * DirectoryListing also stats single paths and matches Windows-style masks. The tests build real
 * files, folders, a FIFO and symbolic links inside a FakeHome.
 */
#include <algorithm>

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/DirectoryListing.h"
#include "platform/TextFile.h"

TEST(TextFile, SplitsAnyLineEndAndDecodesWindowsText)
{
    struct Case
    {
        QByteArray data;
        QStringList lines;
    };
    // CR LF and a bare LF each end a line, while a lone CR stays inside the line. A final line end
    // adds no empty line. Text with the UTF-8 byte order mark is decoded as UTF-8, and text
    // without it as Windows-1252, where byte 0x80 is the euro sign.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},         // LF only, no final line end
        {"\r\n\r\nx", {"", "", "x"}}, // blank lines are lines
        {"\xEF\xBB\xBFutf8 \xC3\xA9\r\n", {QString::fromUtf8("utf8 é")}},
        {"caf\xe9 \x80\r\n", {QString::fromUtf8("café €")}}, // Windows-1252, euro sign included
        {"a\rb\n", {"a\rb"}},                                // a lone CR is not a line end
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFile::splitLines(c.data), c.lines) << c.data.toStdString();
}

TEST(TextFile, WritesUtf8WithCrLfAndReadsBack)
{
    FakeHome home;
    const QString path = home.file("list.fvt");
    // The empty last entry is written as its own CRLF, so the file ends in two line ends and reads
    // back with the empty line intact.
    const QStringList lines = {"/home/me/Pictures/a.jpg", QString::fromUtf8("/home/me/Bilder/ä ö.png"), ""};
    ASSERT_TRUE(TextFile::writeLines(path, lines));
    EXPECT_EQ(readFile(path),
              QByteArray("/home/me/Pictures/a.jpg\r\n/home/me/Bilder/\xC3\xA4 \xC3\xB6.png\r\n\r\n"));
    QStringList back;
    ASSERT_TRUE(TextFile::readLines(path, back));
    EXPECT_EQ(back, lines);
    // writeLines creates no missing folders; it reports failure instead.
    EXPECT_FALSE(TextFile::writeLines(home.file("no/such/folder/x.txt"), lines));
    EXPECT_FALSE(TextFile::readLines(home.file("missing.txt"), back));
}

TEST(DirectoryListing, ListsByNameWithoutRegardToCaseWithAttributes)
{
    FakeHome home;
    const QString dir = home.file("listing");
    // In the expected order the leading dot sorts first, and "10.png" precedes "2.png" because
    // names compare character by character, not as numbers. Letters ignore case, and the folder
    // Sub sorts among the files.
    for (const char* name : {"b.jpg", "A.jpg", "c.JPG", ".hidden.jpg", "10.png", "2.png"})
        ASSERT_TRUE(writeFile(dir + "/" + name, "x"));
    QDir().mkpath(dir + "/Sub");
    // A FIFO is neither file nor folder, and the listing flags it as a system entry.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/pipe").constData(), 0600), 0);

    std::vector<DirEntry> entries;
    ASSERT_TRUE(DirectoryListing::list(dir, entries));
    QStringList names;
    for (const DirEntry& e : entries)
        names << e.name;
    EXPECT_EQ(names,
              QStringList({".hidden.jpg", "10.png", "2.png", "A.jpg", "b.jpg", "c.JPG", "pipe", "Sub"}));
    EXPECT_TRUE(entries[0].isHidden);
    EXPECT_TRUE(entries[6].isSystem);
    EXPECT_TRUE(entries[7].isDir);
    // Index 3 is A.jpg, holding the single byte written above.
    EXPECT_EQ(entries[3].size, 1);
    EXPECT_FALSE(DirectoryListing::list(dir + "/missing", entries));
}

TEST(DirectoryListing, OrdersAnyNamesByTheirCaseFoldedFormsAndFollowsLinks)
{
    FakeHome home;
    const QString dir = home.file("mixed");
    // Accented letters, German sharp s beside "ss", the Turkish dotted capital I, a character
    // outside the Basic Multilingual Plane and a fullwidth letter: names whose plain and
    // case-folded orders can differ.
    const QStringList files = {
        "\u00e9.jpg", "E.jpg",          "f.jpg", "\u00c4pple", "apple", "Apple", "\u00df",
        "ss",         "Zebra",          "_x",    "[x",         "a",     "A",     "\u0130stanbul",
        "i",          "\U0001F600.png", "\uFF21"};
    for (const QString& name : files)
        ASSERT_TRUE(writeFile(dir + "/" + name, "x"));
    QDir().mkpath(dir + "/Sub");
    ASSERT_TRUE(QFile::link(dir + "/Sub", dir + "/linked"));
    ASSERT_TRUE(QFile::link(dir + "/gone", dir + "/dangling"));

    // The order Windows lists a folder in: by the names' case-folded forms, equal forms by name.
    QStringList expected = files;
    expected << "Sub"
             << "linked"
             << "dangling";
    // Case-folded forms decide first, and equal forms fall back to the raw names, so "Apple"
    // precedes "apple" since 'A' is below 'a'. No ties remain, so the expected order is unique.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = a.toCaseFolded().compare(b.toCaseFolded());
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<DirEntry> entries;
    ASSERT_TRUE(DirectoryListing::list(dir, entries));
    QStringList names;
    QStringList kinds; // folder, system or file (with its size)
    for (const DirEntry& e : entries) {
        names << e.name;
        kinds << (e.isDir ? "folder" : e.isSystem ? "system" : QString::number(e.size));
    }
    EXPECT_EQ(names, expected);
    // Links are followed: one to a folder lists as a folder, and a dangling one as a system entry.
    EXPECT_EQ(kinds.at(names.indexOf("linked")), "folder");
    EXPECT_EQ(kinds.at(names.indexOf("Sub")), "folder");
    EXPECT_EQ(kinds.at(names.indexOf("dangling")), "system");
    EXPECT_EQ(kinds.at(names.indexOf("apple")), "1");
}

// No file name holds a NUL byte; the system would read such a name only up to that byte.
TEST(DirectoryListing, NameWithANulByteNamesNoFile)
{
    FakeHome home;
    const QString dir = home.file("listing");
    ASSERT_TRUE(writeFile(dir + "/b.jpg", "x"));
    DirEntry entry;
    std::vector<DirEntry> entries;
    ASSERT_TRUE(DirectoryListing::stat(dir + "/b.jpg", entry));
    // Cut at the NUL this path would name the existing b.jpg, yet stat must fail.
    EXPECT_FALSE(DirectoryListing::stat(dir + "/b.jpg" + QChar(0) + "more", entry));
    EXPECT_FALSE(DirectoryListing::stat(dir + QChar(0), entry));
    EXPECT_FALSE(DirectoryListing::list(dir + QChar(0) + "/elsewhere", entries));
}

TEST(DirectoryListing, MatchesWindowsMasks)
{
    struct Case
    {
        const char* name;
        const char* mask;
        bool match;
    };
    // "*.*" also matches a name with no dot, and "name.*" matches the bare name. Extensions ignore
    // case, and '?' stands for one character.
    const Case cases[] = {
        {"a.jpg", "*.*", true},
        {"noext", "*.*", true},
        {"a.JPG", "*.jpg", true},
        {"a.jpeg", "*.jp*", true},
        {"a.png", "*.jp*", false},
        {"noext", "noext.*", true},
        {"photo1.jpg", "photo?.jpg", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectoryListing::matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}
