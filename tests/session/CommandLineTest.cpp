#include <optional>

#include <QStringList>

#include <gtest/gtest.h>

#include "session/CommandLine.h"

namespace {

struct RunModeCase
{
    QStringList args;
    unsigned char mode;
};

} // namespace

TEST(CommandLine, RunModeFollowsTheFirstArgumentsLeadingCharacters)
{
    const RunModeCase cases[] = {
        {{}, CommandLine::Configure},
        {{""}, CommandLine::Configure},
        {{"/c"}, CommandLine::Configure},
        {{"-C"}, CommandLine::Configure},
        {{"c"}, CommandLine::Configure},
        {{"/c:4711"}, CommandLine::Configure},
        {{"Configure"}, CommandLine::Configure},
        {{"/p", "4711"}, CommandLine::Preview},
        {{"-P", "4711"}, CommandLine::Preview},
        {{"p"}, CommandLine::Preview},
        {{"/p:4711"}, CommandLine::Preview},
        {{"-window-id", "0x1a00007"}, CommandLine::Preview},
        {{"/a", "99"}, CommandLine::ChangePassword},
        {{"-a"}, CommandLine::ChangePassword},
        {{"A"}, CommandLine::ChangePassword},
        {{"/s"}, CommandLine::Run},
        {{"/S"}, CommandLine::Run},
        {{"-s"}, CommandLine::Run},
        {{"s"}, CommandLine::Run},
        {{"/UNINSTALL"}, CommandLine::Run},
        {{"/"}, CommandLine::Run},
        {{"-"}, CommandLine::Run},
        {{"//p"}, CommandLine::Run}, // only the first two characters count
        {{"x/c"}, CommandLine::Run},
        {{"-root"}, CommandLine::Run},
        {{"-window"}, CommandLine::Run}, // not the window-id option
        {{" /c"}, CommandLine::Run},
    };
    for (const auto& c : cases) {
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.RunMode, c.mode) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLine, ArgumentsAreKeptUpperCased)
{
    const CommandLine line = CommandLine::parse({"/uninstall", "0xabc", "ignored"});
    EXPECT_EQ(line.cmdArg1, "/UNINSTALL");
    EXPECT_EQ(line.cmdArg2, "0XABC");
    EXPECT_EQ(line.RunMode, CommandLine::Run);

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
