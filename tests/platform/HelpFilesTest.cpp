/*
 * Tests that help pages open through an injected opener. The fixture gives HelpFiles a temporary
 * program folder, a ScriptedMessages sink and a lambda that records each URL instead of launching
 * anything. A topic resolves to its file under help/, or to index.htm when that topic's page is
 * absent. With no help folder, show returns false, opens nothing and shows one message naming the
 * path. The last test checks that the built help folder holds each page the dialogs name.
 */
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/HelpFiles.h"

namespace {
struct HelpFilesTest : ::testing::Test
{
    QTemporaryDir program;
    ScriptedMessages messages;
    QList<QUrl> opened;
    // Declared after program, messages and opened, so all three exist when help is built; the
    // opener always reports success.
    HelpFiles help{program.path(), messages, [this](const QUrl& url) {
                       opened << url;
                       return true;
                   }};
    void install(const QStringList& pages)
    {
        QDir(program.path()).mkpath("help");
        for (const QString& page : pages)
            writeFile(program.path() + "/help/" + page, "<html></html>");
    }
};
} // namespace

TEST_F(HelpFilesTest, OpensTheTopicOrTheContentsPage)
{
    install({"index.htm", "KIVROAdvanced_Options.htm"});
    EXPECT_TRUE(help.show("KIVROAdvanced_Options.htm"));
    EXPECT_TRUE(help.show("KIVRONoSuchTopic.htm"));
    EXPECT_TRUE(help.show());
    const QString folder = program.path() + "/help/";
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(folder + "KIVROAdvanced_Options.htm"),
                                   QUrl::fromLocalFile(folder + "index.htm"),
                                   QUrl::fromLocalFile(folder + "index.htm")}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(HelpFilesTest, MissingHelpTellsTheUserAndOpensNothing)
{
    EXPECT_FALSE(help.show("KIVROAdvanced_Options.htm"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList("The help file, " + program.path() +
                                            "/help, cannot be found.  Please reinstall Kivro."));
}

// Every topic a dialog of the program names has its page in the shipped help.
TEST(ShippedHelp, HasEveryTopicTheDialogsOpen)
{
    const QDir help(QStringLiteral(KIVRO_BUILD_DIR "/src/help"));
    for (const char* topic : {"index.htm", "KIVROOther_Settings.htm", "KIVROAdvanced_Options.htm"})
        EXPECT_TRUE(help.exists(topic)) << topic;
}
