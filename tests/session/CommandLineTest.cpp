#include <optional>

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
        {{"-window-id", "0x1a00007"}, RunMode::Preview},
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
    EXPECT_EQ(CommandLine::parse({"-window-id", "0x2c00003"}).windowId(), 0x2c00003UL);
    EXPECT_EQ(CommandLine::parse({"/p:1", "2"}).windowId(), 2UL); // the second argument wins
    EXPECT_EQ(CommandLine::parse({"/p"}).windowId(), std::nullopt);
    EXPECT_EQ(CommandLine::parse({"/p", "window"}).windowId(), std::nullopt);
    EXPECT_EQ(CommandLine::parse({"/p:"}).windowId(), std::nullopt);
}
