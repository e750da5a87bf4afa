/*
 * Checks the text conversions that the settings store relies on. Each test walks a table of inputs
 * through SettingsCodec and compares the results. Booleans, integers, colours and font styles are
 * all read leniently: unreadable text gives either an empty optional or the caller's default. Each
 * type is written back in one fixed form. The colour tests also check that each named colour reads
 * and writes back under the same name.
 */
#include <optional>

#include <QColor>

#include <gtest/gtest.h>

#include "settings/SettingsCodec.h"

namespace {
// Wraps a colour in an optional so that table rows can list readable and unreadable colours side
// by side.
std::optional<QColor> rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}
} // namespace

TEST(SettingsCodec, ReadsBooleansAsWrittenOrByHand)
{
    struct Case
    {
        const char* text;
        std::optional<bool> expected;
    };
    // Any integer other than zero reads as true, and True and False match in any case. Surrounding
    // spaces are accepted. Anything else is unreadable, including empty text, a single letter and
    // a number with trailing letters.
    const Case cases[] = {
        {"-1", true},       {"0", false},         {"1", true},         {"2", true},    {"True", true},
        {"TRUE", true},     {"false", false},     {"FaLsE", false},    {" -1 ", true}, {"yes", std::nullopt},
        {"", std::nullopt}, {"1a", std::nullopt}, {"t", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsCodec::parseBool(c.text), c.expected) << c.text;
        // Unreadable text must give back whichever default the caller passes, so both defaults are
        // tried.
        if (!c.expected) {
            EXPECT_TRUE(SettingsCodec::readBool(c.text, true)) << c.text;
            EXPECT_FALSE(SettingsCodec::readBool(c.text, false)) << c.text;
        }
    }
    // True is written as -1, which is one of the forms the reader accepts.
    EXPECT_EQ(SettingsCodec::boolText(true), "-1");
    EXPECT_EQ(SettingsCodec::boolText(false), "0");
}

TEST(SettingsCodec, ReadsIntegersWithDefault)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // A leading $ or 0x marks hexadecimal, so $10 is 16. $FFFFFFFF reads as -1 when taken as a
    // signed 32-bit pattern. Text that goes beyond 32 bits falls back to 42, as do 99999999999 and
    // $1FFFFFFFF. So do a lone $, a signed hex number, a fraction and trailing letters.
    const Case cases[] = {
        {"1500", 1500},    {"-1", -1},  {"+7", 7},           {"$10", 16},        {"0x1F", 31},
        {"$FFFFFFFF", -1}, {"", 42},    {"abc", 42},         {"12abc", 42},      {"1.5", 42},
        {"$", 42},         {"$-1", 42}, {"99999999999", 42}, {"$1FFFFFFFF", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsCodec::readInt(c.text, 42), c.expected) << c.text;
    EXPECT_EQ(SettingsCodec::intText(-1), "-1");
}

TEST(SettingsCodec, ReadsColoursFromNamesHexAndDecimal)
{
    struct Case
    {
        const char* text;
        std::optional<QColor> expected;
    };
    // Names carry the cl prefix and match in any case. Numbers, decimal or $ hex, hold red in the
    // low byte: $00402010 gives red 0x10, green 0x20 and blue 0x40, and 4210752 is 0x404040, which
    // gives grey 64. A nonzero top byte, a negative number, clNone and bare names without the
    // prefix are all unreadable.
    const Case cases[] = {
        {"clRed", rgb(255, 0, 0)},         {"CLRED", rgb(255, 0, 0)},
        {"clBlue", rgb(0, 0, 255)},        {"clLtGray", rgb(192, 192, 192)},
        {"clDkGray", rgb(128, 128, 128)},  {"$00402010", rgb(0x10, 0x20, 0x40)},
        {"255", rgb(255, 0, 0)},           {"4210752", rgb(64, 64, 64)},
        {"$00FFFFFF", rgb(255, 255, 255)}, {"", std::nullopt},
        {"clNone", std::nullopt},          {"red", std::nullopt},
        {"$FF000000", std::nullopt},       {"-16777201", std::nullopt},
        {"$00GG0000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsCodec::parseColour(c.text), c.expected) << c.text;
}

TEST(SettingsCodec, WritesColoursByNameElseEightHexDigits)
{
    struct Case
    {
        QColor colour;
        const char* text;
    };
    // A colour that has a name is written by that name, including clMoneyGreen, clSkyBlue, clCream
    // and clMedGray. Any other colour is written as $ plus eight hex digits in blue-green-red
    // order, so (0xAB, 0xCD, 0xEF) becomes $00EFCDAB.
    const Case cases[] = {
        {QColor(0, 0, 0), "clBlack"},
        {QColor(255, 0, 0), "clRed"},
        {QColor(128, 128, 128), "clGray"},
        {QColor(192, 192, 192), "clSilver"},
        {QColor(192, 220, 192), "clMoneyGreen"},
        {QColor(166, 202, 240), "clSkyBlue"},
        {QColor(255, 251, 240), "clCream"},
        {QColor(160, 160, 164), "clMedGray"},
        {QColor(64, 64, 64), "$00404040"},
        {QColor(0x10, 0x20, 0x40), "$00402010"},
        {QColor(0xAB, 0xCD, 0xEF), "$00EFCDAB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsCodec::colourText(c.colour), c.text) << c.text;

    // clLtGray and clDkGray are left out of this list. They read to the same colours as clSilver
    // and clGray, and those names are the ones written back.
    const char* names[] = {"clBlack",  "clMaroon",     "clGreen",   "clOlive",   "clNavy",
                           "clPurple", "clTeal",       "clGray",    "clSilver",  "clRed",
                           "clLime",   "clYellow",     "clBlue",    "clFuchsia", "clAqua",
                           "clWhite",  "clMoneyGreen", "clSkyBlue", "clCream",   "clMedGray"};
    for (const char* name : names) {
        const std::optional<QColor> c = SettingsCodec::parseColour(name);
        // ASSERT ends the test before *c could dereference an empty optional.
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(SettingsCodec::colourText(*c), name);
    }
}

TEST(SettingsCodec, FontStyleIsThreeCharactersElseBoldOnly)
{
    struct Case
    {
        const char* text;
        bool bold, italic, underline;
    };
    // Only text of exactly three characters is read position by position. Any character other than
    // - sets its flag, so xyz sets all three. Any other length, including empty text, gives bold
    // only.
    const Case cases[] = {
        {"B--", true, false, false},  {"-IU", false, true, true}, {"BIU", true, true, true},
        {"---", false, false, false}, {"xyz", true, true, true},  {"BI", true, false, false},
        {"BIUB", true, false, false}, {"", true, false, false},
    };
    for (const Case& c : cases) {
        const SettingsCodec::FontStyle s = SettingsCodec::parseFontStyle(c.text);
        EXPECT_EQ(s.bold, c.bold) << c.text;
        EXPECT_EQ(s.italic, c.italic) << c.text;
        EXPECT_EQ(s.underline, c.underline) << c.text;
    }
    EXPECT_EQ(SettingsCodec::fontStyleText({true, false, false}), "B--");
    EXPECT_EQ(SettingsCodec::fontStyleText({false, true, true}), "-IU");
}
