#include <gtest/gtest.h>

#include "platform/IniFile.h"

namespace {
IniFile parsed(const char* text)
{
    IniFile ini;
    ini.loadFromData(QByteArray(text));
    return ini;
}
} // namespace

TEST(IniFile, ReadsWithProfileSemantics)
{
    const IniFile ini =
        parsed("; comment\r\n[Formats]\r\n Format1 = *.avi#AVI#VIDEO#TRUE \r\nformat1=second\r\n"
               "[formats]\nFormat2=ignored\n[Q]\nA=\"  quoted  \"\nB='x'\nC=\"half\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Formats", "Format1", "*.avi#AVI#VIDEO#TRUE"}, // blanks trimmed, first of equal keys wins
        {"FORMATS", "FORMAT1", "*.avi#AVI#VIDEO#TRUE"}, // names without regard to case
        {"Formats", "Format2", "default"},              // a second section of the same name is not read
        {"Q", "A", "  quoted  "},                       // outer quotes removed, inner blanks kept
        {"Q", "B", "x"},
        {"Q", "C", "\"half"},
        {"Missing", "A", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), QString::fromUtf8(c.expected))
            << c.section << c.key;
    EXPECT_FALSE(ini.isDamaged());
}

TEST(IniFile, WritingKeepsOrderCommentsAndSeparation)
{
    IniFile ini = parsed("; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ini.writeString("a", "X", "10"); // replaced in place, original spelling of the name kept
    ini.writeString("A", "z", "3");  // appended after the last pair, before the blank line
    ini.writeString("C", "w", "4");  // new section at the end
    EXPECT_EQ(ini.toData(), QByteArray("; top\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n"));
    EXPECT_TRUE(ini.deleteKey("B", "Y"));
    EXPECT_FALSE(ini.deleteKey("B", "y"));
    EXPECT_TRUE(ini.eraseSection("c"));
    EXPECT_EQ(ini.sections(), QStringList({"A", "B"}));
    EXPECT_EQ(ini.keys("A"), QStringList({"x", "z"}));
}

TEST(IniFile, DecodesWindowsTextAndFlagsDamage)
{
    IniFile latin = parsed("[Descriptions]\r\nC:\\a.jpg=>Caf\xe9<\r\n");
    EXPECT_EQ(latin.readString("Descriptions", "C:\\a.jpg"), QString::fromUtf8(">Café<"));
    EXPECT_FALSE(latin.isDamaged());

    const QByteArray damaged[] = {QByteArray("[A]\nno equals sign here\n"),
                                  QByteArray("[A]\nx=1\n\0\0garbage", 17)};
    for (const QByteArray& bad : damaged) {
        IniFile ini;
        ini.loadFromData(bad);
        EXPECT_TRUE(ini.isDamaged()) << bad.constData();
        EXPECT_EQ(ini.readString("A", "x", "-"), bad.contains("x=1") ? "1" : "-");
    }
}
