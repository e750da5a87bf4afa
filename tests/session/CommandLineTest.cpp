/*
 * Tests CommandLine::parse, which turns the arguments and the daemon's window text into several
 * results. These are a run mode, upper-cased copies of the first two arguments, a window id, a
 * module window kind, help and version flags, and a list file to open. parseWindowId is tested
 * alone for the id syntax the later cases rely on.
 */
#include <optional>
#include <tuple>

#include <QStringList>

#include <gtest/gtest.h>

#include "session/CommandLine.h"

namespace {

struct RunModeCase
{
    QStringList args;
    RunMode mode;
};

} // namespace

TEST(CommandLine, RunModeFollowsTheFirstArgumentsLeadingCharacters)
{
    // A bare first character picks the mode, or the second character when the first is '/' or '-'.
    // c configures, p previews and a changes the password. Any other letter, or a leading blank,
    // runs the screen saver, while no argument or an empty one configures.
    const RunModeCase cases[] = {
        {{}, RunMode::Configure},
        {{""}, RunMode::Configure},
        {{"/c"}, RunMode::Configure},
        {{"-C"}, RunMode::Configure},
        {{"c"}, RunMode::Configure},
        {{"/c:4711"}, RunMode::Configure},
        {{"Configure"}, RunMode::Configure},
        {{"/p", "4711"}, RunMode::Preview},
        {{"-P", "4711"}, RunMode::Preview},
        {{"p"}, RunMode::Preview},
        {{"/p:4711"}, RunMode::Preview},
        {{"-window-id", "0x1a00007"}, RunMode::ScreenSaver}, // a daemon's display module
        {{"/a", "99"}, RunMode::ChangePassword},
        {{"-a"}, RunMode::ChangePassword},
        {{"A"}, RunMode::ChangePassword},
        {{"/s"}, RunMode::ScreenSaver},
        {{"/S"}, RunMode::ScreenSaver},
        {{"-s"}, RunMode::ScreenSaver},
        {{"s"}, RunMode::ScreenSaver},
        {{"/UNINSTALL"}, RunMode::ScreenSaver},
        {{"/"}, RunMode::ScreenSaver},
        {{"-"}, RunMode::ScreenSaver},
        {{"//p"}, RunMode::ScreenSaver}, // only the first two characters count
        {{"x/c"}, RunMode::ScreenSaver},
        {{"-root"}, RunMode::ScreenSaver},
        {{"-window"}, RunMode::ScreenSaver}, // not the window-id option
        {{" /c"}, RunMode::ScreenSaver},
    };
    for (const auto& c : cases) {
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.runMode, c.mode) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, ArgumentsAreKeptUpperCased)
{
    // Only the first two arguments are kept, each upper-cased.
    const CommandLine line = CommandLine::parse({"/uninstall", "0xabc", "ignored"});
    EXPECT_EQ(line.cmdArg1, "/UNINSTALL");
    EXPECT_EQ(line.cmdArg2, "0XABC");
    EXPECT_EQ(line.runMode, RunMode::ScreenSaver);

    const CommandLine none = CommandLine::parse({});
    EXPECT_TRUE(none.cmdArg1.isEmpty());
    EXPECT_TRUE(none.cmdArg2.isEmpty());
}

TEST(CommandLine, WindowIdIsDecimalOrHexWholeText)
{
    // An id is the whole text, in decimal or in hex after 0x or 0X. Leading zeros are allowed but
    // signs are not, and zero is rejected. 4294967295 is the largest id accepted, so 4294967296
    // fails.
    const std::pair<QString, std::optional<unsigned long>> cases[] = {
        {"4711", 4711},         {"0x1A00007", 0x1A00007},     {"0X1a00007", 0x1A00007},
        {"0012", 12},           {"4294967295", 4294967295UL}, {"4294967296", std::nullopt},
        {"0", std::nullopt},    {"0x", std::nullopt},         {"", std::nullopt},
        {"abc", std::nullopt},  {"12abc", std::nullopt},      {"-12", std::nullopt},
        {"+12", std::nullopt},  {"1.5", std::nullopt},        {"0x0x12", std::nullopt},
        {"0xG1", std::nullopt}, {"1A", std::nullopt}, // hex only with its prefix
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CommandLine::parseWindowId(text), expected) << text.toStdString();
}

TEST(CommandLine, WindowIdComesFromTheSecondArgumentOrAfterTheColon)
{
    EXPECT_EQ(CommandLine::parse({"/p", "4711"}).windowId(), 4711UL);
    EXPECT_EQ(CommandLine::parse({"/p:4711"}).windowId(), 4711UL);
    EXPECT_EQ(CommandLine::parse({"/a:0x10"}).windowId(), 0x10UL);
    EXPECT_EQ(CommandLine::parse({"/p:1", "2"}).windowId(), 2UL); // the second argument wins
    // Without a second argument or a colon there is no id, and text that isn't a number gives none
    // either.
    EXPECT_EQ(CommandLine::parse({"/p"}).windowId(), std::nullopt);
    EXPECT_EQ(CommandLine::parse({"/p", "window"}).windowId(), std::nullopt);
    EXPECT_EQ(CommandLine::parse({"/p:"}).windowId(), std::nullopt);
}

TEST(CommandLine, DaemonOptionsPlayTheScreenSaverInTheDaemonsWindow)
{
    using W = CommandLine::ModuleWindow;
    struct Case
    {
        QStringList args;
        QString daemonWindow; // XSCREENSAVER_WINDOW
        W window;
        std::optional<unsigned long> id;
    };
    // -root or --root covers the screen unless daemon window text is set, in which case that
    // window is used. -window-id names the window and wins over the daemon's text. An unparsable
    // id still selects a given window but yields no id. A slash option ignores the daemon's text,
    // and only one or two dashes before root count.
    const Case cases[] = {
        {{"-root"}, "", W::Root, std::nullopt},
        {{"--root"}, "", W::Root, std::nullopt},
        {{"-root"}, "0x400008", W::Given, 0x400008},
        {{"--root"}, "4194312", W::Given, 4194312},
        {{}, "0x400008", W::Given, 0x400008},
        {{"-window-id", "0x2c00003"}, "", W::Given, 0x2c00003},
        {{"--window-id", "4711"}, "0x400008", W::Given, 4711}, // the argument wins
        {{"-window-id"}, "", W::Given, std::nullopt},
        {{"-window-id", "window"}, "", W::Given, std::nullopt},
        {{"-root"}, "junk", W::Given, std::nullopt},
        {{"/s"}, "0x400008", W::None, std::nullopt},
        {{"/c"}, "0x400008", W::None, std::nullopt},
        {{"/p", "12"}, "0x400008", W::None, 12},
        {{}, "", W::None, std::nullopt},
        {{"-rootx"}, "", W::None, std::nullopt},
        {{"---root"}, "", W::None, std::nullopt},
    };
    for (const auto& c : cases) {
        const CommandLine line = CommandLine::parse(c.args, c.daemonWindow);
        const std::string what = (c.args.join(' ') + " / " + c.daemonWindow).toStdString();
        EXPECT_EQ(line.moduleWindow, c.window) << what;
        EXPECT_EQ(line.windowId(), c.id) << what;
        // Any module window means the screen saver runs.
        if (c.window != W::None) {
            EXPECT_EQ(line.runMode, RunMode::ScreenSaver) << what;
        }
    }
    // The daemon's window text alone turns a run without arguments from configuring into the
    // screen saver.
    EXPECT_EQ(CommandLine::parse({}, "0x400008").runMode, RunMode::ScreenSaver);
    EXPECT_EQ(CommandLine::parse({}, "").runMode, RunMode::Configure);
}

TEST(CommandLine, HelpAndVersionAreTheLongOptions)
{
    // Help and version count only as the first argument, with one or two dashes, in any case. A
    // longer word, a slash or a later position doesn't count.
    const std::tuple<QStringList, bool, bool> cases[] = {
        {{"--help"}, true, false},    {{"--HELP"}, true, false},   {{"-help"}, true, false},
        {{"--version"}, false, true}, {{"-version"}, false, true}, {{"/s"}, false, false},
        {{"--helpme"}, false, false}, {{"/help"}, false, false},   {{"/s", "--help"}, false, false},
    };
    for (const auto& [args, help, version] : cases) {
        const CommandLine line = CommandLine::parse(args);
        EXPECT_EQ(line.help, help) << args.join(' ').toStdString();
        EXPECT_EQ(line.version, version) << args.join(' ').toStdString();
    }
}

TEST(CommandLine, AConfigurationRunKeepsTheListToOpenAsGiven)
{
    // The list file is taken only when configuring, from the second argument kept as given, unlike
    // the upper-cased cmdArg2.
    const std::pair<QStringList, QString> cases[] = {
        {{"/c", "/home/ann/Holiday List.fvt"}, "/home/ann/Holiday List.fvt"},
        {{"-C", "relative.FVT"}, "relative.FVT"},
        {{"/c"}, ""},
        {{}, ""},
        {{"/s", "/home/ann/a.fvt"}, ""},
        {{"/p", "4711"}, ""},
    };
    for (const auto& [args, list] : cases)
        EXPECT_EQ(CommandLine::parse(args).listFile, list) << args.join(' ').toStdString();
}
