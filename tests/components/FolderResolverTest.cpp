/*
 * Checks how the folder resolver stores the wildcard value and expands a leading % in folders into
 * it. It also checks that a hook is asked for the value when none is set. Folders are normalised
 * by dropping a volume label between exclamation marks, resolving % and fixing the trailing
 * separator. Errors go to an onPathError callback instead of being shown.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FolderResolver.h"

namespace {

// A value given to setWildcardValue and what wildcardValue returns afterwards.
struct WildcardCase
{
    const char* value;
    const char* stored;
};

class FolderResolverWildcardValue : public ::testing::TestWithParam<WildcardCase>
{
};

TEST_P(FolderResolverWildcardValue, IsStoredWithoutSeparatorAndDriveColon)
{
    FolderResolver c;
    c.setWildcardValue(GetParam().value);
    EXPECT_EQ(c.wildcardValue(), QString(GetParam().stored));
}

// Drive forms such as "E:\\", " E: " and "E:/" all store the bare letter "E"; a mount point only
// loses its trailing slash, and empty stays empty.
INSTANTIATE_TEST_SUITE_P(Values, FolderResolverWildcardValue,
                         ::testing::Values(WildcardCase{"E:\\", "E"}, WildcardCase{" E: ", "E"},
                                           WildcardCase{"D", "D"}, WildcardCase{"E:/", "E"},
                                           WildcardCase{"/media/kim/DISC1/", "/media/kim/DISC1"},
                                           WildcardCase{"/media/kim/DISC1", "/media/kim/DISC1"},
                                           WildcardCase{"", ""}));

struct ResolveCase
{
    const char* wildcard; // as set through the property
    const char* folder;
    const char* resolved;
};

class FolderResolverResolveWildcard : public ::testing::TestWithParam<ResolveCase>
{
};

TEST_P(FolderResolverResolveWildcard, ResolvesTheLeadingPercent)
{
    FolderResolver c;
    c.setWildcardValue(GetParam().wildcard);
    EXPECT_EQ(c.resolveWildcard(GetParam().folder), QString(GetParam().resolved));
}

// A one-letter value gets a colon when it replaces %, and a colon already after the % is not added
// again; "." is no letter, so no colon is added. A mount point replaces % and swallows a colon
// that follows it, so "%:/Pics" becomes "/media/kim/DISC1/Pics".
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderResolverResolveWildcard,
    ::testing::Values(ResolveCase{"E:\\", "%\\a\\", "E:\\a\\"}, // drive letter and colon
                      ResolveCase{"E:\\", "%", "E:"},           // a lone % is the drive
                      ResolveCase{"E", "%:\\x", "E:\\x"},       // the colon is not doubled
                      ResolveCase{"E", "%x", "E:x"}, ResolveCase{"E", "\\no\\wildcard", "\\no\\wildcard"},
                      ResolveCase{"", "%\\a", "%\\a"},  // no value: unchanged
                      ResolveCase{".", "%\\a", ".\\a"}, // not a drive letter
                      ResolveCase{"/media/kim/DISC1", "%/Pics", "/media/kim/DISC1/Pics"},
                      ResolveCase{"/media/kim/DISC1", "%:/Pics", "/media/kim/DISC1/Pics"},
                      ResolveCase{"/media/kim/DISC1", "%", "/media/kim/DISC1"}));

// The hook runs when % must be resolved and no value is stored; the value it hands back is kept,
// so later resolves, with or without %, do not call it again. Its test file argument is empty
// here.
TEST(FolderResolverWildcardHook, AskedOnlyWhileTheValueIsEmpty)
{
    FolderResolver c;
    int asked = 0;
    c.GetWildcardValue = [&](QString& wildcard, const QString& testFile) {
        ++asked;
        EXPECT_EQ(testFile, QString());
        wildcard = "F:\\"; // as given by the hook, not through the property
    };
    EXPECT_EQ(c.resolveWildcard("%\\Pics"), "F:\\Pics");
    EXPECT_EQ(c.resolveWildcard("%\\More"), "F:\\More");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.resolveWildcard("/plain"), "/plain");
    EXPECT_EQ(asked, 1);
}

struct FixCase
{
    const char* wildcard;
    const char* folder;
    bool trailing;
    const char* fixed;
};

class FolderResolverFixPath : public ::testing::TestWithParam<FixCase>
{
};

TEST_P(FolderResolverFixPath, NormalisesTheFolder)
{
    FolderResolver c;
    c.setWildcardValue(GetParam().wildcard);
    EXPECT_EQ(c.fixPath(GetParam().folder, GetParam().trailing), QString(GetParam().fixed));
}

// "!DISC1!" is dropped before % is resolved. The flag adds or removes the trailing separator, in
// the style of the path: a backslash for "C:\\Photos", a slash for "Photos". Surrounding spaces
// are trimmed, so blanks give an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderResolverFixPath,
    ::testing::Values(FixCase{"D", "!DISC1!%\\Pics", true, "D:\\Pics\\"},
                      FixCase{"D", "!DISC1!%\\Pics\\", false, "D:\\Pics"},
                      FixCase{"", "  /home/kim/Pictures  ", true, "/home/kim/Pictures/"},
                      FixCase{"", "/home/kim/Pictures/", true, "/home/kim/Pictures/"},
                      FixCase{"", "/home/kim/Pictures/", false, "/home/kim/Pictures"},
                      FixCase{"", "C:\\Photos\\", true, "C:\\Photos\\"},
                      FixCase{"", "C:\\Photos", true, "C:\\Photos\\"}, FixCase{"", "Photos", true, "Photos/"},
                      FixCase{"", "   ", true, ""},
                      FixCase{"/media/kim/DISC1", "!DISC1!%/Pics", true, "/media/kim/DISC1/Pics/"}));

// The resolver only reports the error; showing it is its owner's choice (see the engine's test).
TEST(FolderResolverFixPathLabel, BrokenVolumeLabelSaysDirError)
{
    ScriptedMessages messages;
    // Installed so that any message the resolver tried to show would land in messages.shown.
    MessageService::install(&messages);
    FolderResolver c;
    QStringList errors;
    c.onPathError = [&](const QString& error) { errors << error; };
    // An unclosed label is an error; the text after the "!" is kept as the folder.
    EXPECT_EQ(c.fixPath("!DISC1/Pics", true), "DISC1/Pics/");
    EXPECT_EQ(c.fixPath("!DISC1!/Pics", true), "/Pics/"); // a closed label is no error
    // Uninstalled before the checks so the global service is not left pointing at the local
    // messages object after the test.
    MessageService::install(nullptr);
    EXPECT_EQ(errors, QStringList({"Dir Error"}));
    // Nothing was shown: the error reached only onPathError, once.
    EXPECT_TRUE(messages.shown.isEmpty());
}

} // namespace
