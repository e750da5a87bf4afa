/*
 * Tests the comma text form of multi-line descriptions and the profile-style store that keeps them
 * under a [Descriptions] section in descrip.dat. Parametrised cases check that join and split are
 * exact inverses, and a second test covers looser forms that split still accepts. The Descriptions
 * fixture creates the file in a temporary data folder and serves embedded captions from a hash, so
 * tests can see when a read falls back to a caption. Messages go to a scripted service, whose
 * recorded texts and icons the tests compare.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/CommaText.h"
#include "catalogue/FileDescriptions.h"

namespace {

// One line list and the exact text it joins to; each case is checked in both directions.
struct CommaCase
{
    QStringList lines;
    QString text;
};

class DescriptionCommaText : public ::testing::TestWithParam<CommaCase>
{
};

TEST_P(DescriptionCommaText, WritesAndReadsBack)
{
    const CommaCase& c = GetParam();
    // Checking both directions makes every case a round trip. Fields holding a comma, quote, blank
    // or tab are quoted, and inner quotes are doubled: say "hi" becomes "say ""hi""".
    EXPECT_EQ(CommaText::join(c.lines), c.text);
    EXPECT_EQ(CommaText::split(c.text), c.lines);
}

// The empty list and a list of one empty line differ only by quotes: "" splits to no lines, while
// a quoted empty field splits to one empty line. Empty lines among others need no quotes, as in
// a,,b.
INSTANTIATE_TEST_SUITE_P(
    Lines, DescriptionCommaText,
    ::testing::Values(CommaCase{{}, ""}, CommaCase{{""}, "\"\""}, CommaCase{{"plain"}, "plain"},
                      CommaCase{{"First", "second line"}, "First,\"second line\""},
                      CommaCase{{"say \"hi\""}, "\"say \"\"hi\"\"\""}, CommaCase{{"a,b"}, "\"a,b\""},
                      CommaCase{{"", ""}, ","}, CommaCase{{"a", ""}, "a,"}, CommaCase{{"", "a"}, ",a"},
                      CommaCase{{"a", "", "b"}, "a,,b"}, CommaCase{{" both ends "}, "\" both ends \""},
                      CommaCase{{"tab\there"}, "\"tab\there\""}, CommaCase{{"\""}, "\"\"\"\""},
                      CommaCase{{QString::fromUtf8("Zürich, Grüße")},
                                QString::fromUtf8("\"Zürich, Grüße\"")}));

// Reading treats blanks as separators and trims unquoted blanks around fields. It closes a quote
// left open at the end, starts a new field after a closing quote (so "q"tail gives q and tail),
// and turns blank-only text into no lines.
TEST(DescriptionCommaTextReading, ForgivingForms)
{
    // Forms this program never writes but older files may hold.
    EXPECT_EQ(CommaText::split("a b"), (QStringList{"a", "b"}));
    EXPECT_EQ(CommaText::split("  a ,  b  "), (QStringList{"a", "b"}));
    EXPECT_EQ(CommaText::split("\"open end"), QStringList{"open end"});
    EXPECT_EQ(CommaText::split("\"q\"tail"), (QStringList{"q", "tail"}));
    EXPECT_EQ(CommaText::split("   "), QStringList{});
}

class Descriptions : public ::testing::Test
{
protected:
    // The file is created in the constructor, so each test starts with only the section header.
    // embeddedCaption reads the hash at call time, so tests can set captions after construction.
    Descriptions() : store(messages)
    {
        dataFolder = home.file("data");
        QDir().mkpath(dataFolder);
        store.createFile(dataFolder);
        store.embeddedCaption = [this](const QString& f) { return captions.value(f); };
    }

    QString file() const { return dataFolder + "/descrip.dat"; }

    FakeHome home;
    ScriptedMessages messages;
    FileDescriptions store;
    QString dataFolder;
    QHash<QString, QString> captions;
};

TEST_F(Descriptions, FileIsCreatedWithItsSection)
{
    EXPECT_EQ(store.path(), file());
    // The header line ends in CRLF, as does every line the store writes.
    EXPECT_EQ(readFile(file()), QByteArray("[Descriptions]\r\n"));

    // An existing file is left as it is.
    writeFile(file(), "[Descriptions]\r\n/p/a.jpg=>kept<\r\n");
    // createFile on an existing file keeps its contents rather than rewriting the header.
    FileDescriptions again(messages);
    again.createFile(dataFolder);
    EXPECT_EQ(again.readDescriptionText("/p/a.jpg"), "kept");
}

TEST_F(Descriptions, TwoLinesWithABlankAreQuotedAndReadBack)
{
    ASSERT_TRUE(store.writeDescriptionFromBox("/p/a.jpg", {"First", "second line"}));
    // Each value sits between > and <, with the lines joined as comma text inside.
    EXPECT_EQ(readFile(file()), QByteArray("[Descriptions]\r\n/p/a.jpg=>First,\"second line\"<\r\n"));
    EXPECT_EQ(store.readDescriptionLines("/p/a.jpg"), (QStringList{"First", "second line"}));
    // readDescriptionText joins the lines with CRLF.
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "First\r\nsecond line");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Descriptions, OuterBlanksSurviveTheProfileFile)
{
    // Blanks at the start and end of lines come back unchanged after passing through the file.
    ASSERT_TRUE(store.writeDescriptionFromBox("/p/a.jpg", {"  indented", "trailing  "}));
    EXPECT_EQ(store.readDescriptionLines("/p/a.jpg"), (QStringList{"  indented", "trailing  "}));
}

TEST_F(Descriptions, KeyIsTheFullNameAsGiven)
{
    // The key is the full path as given, so the same name in another folder, or an empty name,
    // finds nothing.
    ASSERT_TRUE(store.writeDescription("/p/a.jpg", "one"));
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "one");
    EXPECT_EQ(store.readDescriptionText("/q/a.jpg"), ""); // a move loses the description
    EXPECT_EQ(store.readDescriptionText(""), "");
}

TEST_F(Descriptions, NamesThatDifferOnlyInCaseKeepTheirOwnDescriptions)
{
    // A file written before, with both spellings, reads each one back.
    writeFile(file(), "[descriptions]\r\n/p/A.jpg=>upper<\r\n/p/a.jpg=>lower<\r\n");
    EXPECT_EQ(store.readDescriptionText("/p/A.jpg"), "upper");
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "lower");

    ASSERT_TRUE(store.writeDescription("/p/a.jpg", "changed"));
    ASSERT_TRUE(store.writeDescription("/p/B.jpg", "big"));
    ASSERT_TRUE(store.writeDescription("/p/b.jpg", "small"));
    EXPECT_EQ(store.readDescriptionText("/p/A.jpg"), "upper");
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "changed");
    EXPECT_EQ(store.readDescriptionText("/p/B.jpg"), "big");
    EXPECT_EQ(store.readDescriptionText("/p/b.jpg"), "small");
    EXPECT_EQ(store.readDescriptionText("/P/B.JPG"), "");

    // Deleting one spelling leaves the other spelling's entry in place.
    ASSERT_TRUE(store.deleteDescription("/p/B.jpg"));
    EXPECT_EQ(store.readDescriptionText("/p/B.jpg"), "");
    EXPECT_EQ(store.readDescriptionText("/p/b.jpg"), "small");
}

TEST_F(Descriptions, EmptyBoxDeletesTheKeyAndTheCaptionShowsAgain)
{
    captions["/p/a.jpg"] = "Embedded caption";
    // With no stored description, the caption itself is returned as the lines.
    EXPECT_EQ(store.readDescriptionLines("/p/a.jpg"), QStringList{"Embedded caption"});
    ASSERT_TRUE(store.writeDescriptionFromBox("/p/a.jpg", {"Mine"}));
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "Mine");
    // A box whose lines are all empty or blank deletes the key and leaves only the header, so
    // reads fall back to the caption.
    ASSERT_TRUE(store.writeDescriptionFromBox("/p/a.jpg", {"", "  "}));
    EXPECT_EQ(readFile(file()), QByteArray("[Descriptions]\r\n"));
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "Embedded caption");
    ASSERT_TRUE(store.writeDescriptionFromBox("/p/a.jpg", {"Again"}));
    ASSERT_TRUE(store.deleteDescription("/p/a.jpg"));
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "Embedded caption");
}

TEST_F(Descriptions, NamesAProfileFileCannotHoldAreRefused)
{
    captions["/p/a=b.jpg"] = "cap";
    // Refused: a key holding =, keys shaped like a section header or a comment line, and a value
    // with a line break. Each returns false and leaves the file untouched, yet deleting such a key
    // reports success.
    EXPECT_FALSE(store.writeDescription("/p/a=b.jpg", "text"));
    EXPECT_FALSE(store.writeDescription("/p/ok.jpg", "line\r\nbreak"));
    EXPECT_FALSE(store.writeDescription("[Other]", "text"));
    EXPECT_FALSE(store.writeDescription(";comment", "text"));
    EXPECT_EQ(readFile(file()), QByteArray("[Descriptions]\r\n"));
    EXPECT_EQ(store.readDescriptionText("/p/a=b.jpg"), "cap");
    EXPECT_TRUE(store.deleteDescription("/p/a=b.jpg"));
}

TEST_F(Descriptions, ChangesByAnotherProcessAreSeen)
{
    ASSERT_TRUE(store.writeDescription("/p/a.jpg", "old"));
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "old");
    // The next read sees the other writer's quoted text, so reads follow the file rather than what
    // this object last wrote.
    writeFile(file(), "[Descriptions]\r\n/p/a.jpg=>\"newer text\"<\r\n");
    EXPECT_EQ(store.readDescriptionText("/p/a.jpg"), "newer text");
}

TEST_F(Descriptions, ReadOnlyDataFolderWarnsOnceThenCannotBeChanged)
{
    // Make writes into the data folder fail: without write permission, or, for a user whom
    // permissions do not stop, by putting a plain file where the folder was.
    if (::geteuid() != 0) {
        // The owner keeps read and list rights but loses write.
        QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::ExeOwner);
    } else {
        QDir(dataFolder).removeRecursively();
        writeFile(dataFolder, "not a folder");
    }
    const QString readOnly =
        "An error was encounted while trying to save your description.  Kivro's data path may "
        "be located on a read-only drive.";
    const QString cannot = "Your description cannot be changed because your description storage file "
                           "'descrip.dat' cannot be located.  You should reinstall Kivro.";
    // The first failed write still returns true, but shows the read-only message and clears
    // path(). Each later write returns false with the cannot-be-changed warning.
    EXPECT_TRUE(store.writeDescription("/p/a.jpg", "one"));
    EXPECT_EQ(messages.texts(), QStringList{readOnly});
    EXPECT_TRUE(store.path().isEmpty());
    EXPECT_FALSE(store.writeDescription("/p/a.jpg", "two"));
    EXPECT_FALSE(store.writeDescriptionFromBox("/p/a.jpg", {"three"}));
    EXPECT_EQ(messages.texts(), (QStringList{readOnly, cannot, cannot}));
    EXPECT_EQ(messages.shown[1].icon, MessageService::Warning);
    EXPECT_TRUE(store.deleteDescription("/p/a.jpg")); // nothing to delete without a file
    EXPECT_EQ(messages.shown.size(), 3);
    QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Descriptions, UncreatableFileLeavesOnlyEmbeddedCaptions)
{
    const QString notAFolder = home.file("plainfile");
    writeFile(notAFolder, "x");
    FileDescriptions none(messages);
    none.embeddedCaption = [](const QString&) { return QStringLiteral("caption\r\nsecond"); };
    // Pointing createFile at a plain file leaves path() empty. Reads still split the caption on
    // CRLF into lines, and writes fail.
    none.createFile(notAFolder);
    EXPECT_TRUE(none.path().isEmpty());
    EXPECT_EQ(none.readDescriptionLines("/p/a.jpg"), (QStringList{"caption", "second"}));
    EXPECT_FALSE(none.writeDescription("/p/a.jpg", "x"));
    // Only one message appears in all, across the failed create and the refused write.
    EXPECT_EQ(messages.shown.size(), 1);
}

} // namespace
