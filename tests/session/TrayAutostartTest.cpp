/*
 * Tests TrayAutostart, which registers the launcher to start with the desktop session by writing
 * an autostart desktop entry in the fake home's config folder, and which starts or stops the
 * running launcher. The fixture installs ScriptedMessages as the message service for each test and
 * removes it afterwards. Its autostart helper injects a start function that records each program
 * and its arguments and returns a chosen success. setTrayToolIcon(true) writes the entry and
 * starts the launcher, but warns and writes nothing when the launcher file is missing.
 * setTrayToolIcon(false) removes the entry and runs the launcher with /KILL. Neither starts
 * anything when the entry already matches the request.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/MessageService.h"
#include "session/TrayAutostart.h"

namespace {

const QString kMissingText = "Your Kivro! Launcher, KvLaunch.exe, cannot be located, please reinstall Kivro!";
const QString kRestartText =
    "The Kivro Tray icon will be removed the next time you restart Windows.  You can also "
    "remove the icon now by right-clicking it and selecting 'Close'.";

struct Started
{
    QString program;
    QStringList args;
};

class TrayAutostartTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageService::install(&messages); }
    void TearDown() override { MessageService::install(nullptr); }

    // An executable file standing in for the launcher; only its existence matters here.
    QString makeLauncher(const QString& name = "kvlaunch")
    {
        // The folder name contains a space, so the quoting of the Exec line is exercised.
        const QString path = home.file("bin dir/" + name);
        QDir().mkpath(home.file("bin dir"));
        writeFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    TrayAutostart autostart(const QString& launcher, bool startSucceeds = true)
    {
        // The lambda captures this, so the returned TrayAutostart must not outlive the fixture.
        return TrayAutostart(launcher, [this, startSucceeds](const QString& p, const QStringList& a) {
            started.append({p, a});
            return startSucceeds;
        });
    }

    FakeHome home;
    ScriptedMessages messages;
    QList<Started> started;
};

} // namespace

TEST_F(TrayAutostartTest, EntryIsWrittenReadAndRemovedUnderTheConfigHome)
{
    EXPECT_EQ(TrayAutostart::entryPath(), home.file(".config/autostart/KivroTray.desktop"));
    EXPECT_FALSE(TrayAutostart::isSetToAutoRun());

    const QString launcher = makeLauncher();
    ASSERT_TRUE(TrayAutostart::writeEntry(launcher));
    EXPECT_TRUE(TrayAutostart::isSetToAutoRun());
    const QString text = QString::fromUtf8(readFile(TrayAutostart::entryPath()));
    // The launcher path is written in quotes on an Exec line of its own.
    EXPECT_TRUE(text.contains("\nExec=\"" + launcher + "\"\n")) << text.toStdString();

    ASSERT_TRUE(TrayAutostart::removeEntry());
    EXPECT_FALSE(QFile::exists(TrayAutostart::entryPath()));
    EXPECT_FALSE(TrayAutostart::isSetToAutoRun());
    EXPECT_TRUE(TrayAutostart::removeEntry()); // nothing left to remove is no failure
}

TEST_F(TrayAutostartTest, WrittenEntryPassesTheDesktopEntryValidator)
{
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    // A launcher name holding quotes and a dollar sign must still produce an entry that the
    // validator accepts with exit code 0 and no output at all.
    ASSERT_TRUE(TrayAutostart::writeEntry(makeLauncher("kv \"launch\" $x")));
    QProcess check;
    check.start(validator, {TrayAutostart::entryPath()});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    EXPECT_TRUE(check.readAllStandardOutput().trimmed().isEmpty());
}

TEST_F(TrayAutostartTest, EntryWithoutCommandOrOutsideTheEntryGroupIsNoRegistration)
{
    // An empty Exec, no Exec, an Exec found only in an action group, and an empty file are each
    // read as not registered.
    const QByteArray cases[] = {
        "[Desktop Entry]\nType=Application\nExec=\n",
        "[Desktop Entry]\nType=Application\n",
        "[Desktop Action x]\nExec=/bin/kvlaunch\n",
        "",
    };
    QDir().mkpath(home.file(".config/autostart"));
    for (const QByteArray& content : cases) {
        ASSERT_TRUE(writeFile(TrayAutostart::entryPath(), content));
        EXPECT_FALSE(TrayAutostart::isSetToAutoRun()) << content.constData();
    }
}

TEST_F(TrayAutostartTest, CheckingRegistersAndStartsTheLauncher)
{
    const QString launcher = makeLauncher();
    EXPECT_TRUE(autostart(launcher).setTrayToolIcon(true));
    EXPECT_TRUE(TrayAutostart::isSetToAutoRun());
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, launcher);
    EXPECT_TRUE(started[0].args.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());

    // Already registered: nothing happens again.
    EXPECT_TRUE(autostart(launcher).setTrayToolIcon(true));
    EXPECT_EQ(started.size(), 1);
}

TEST_F(TrayAutostartTest, CheckingWithTheLauncherMissingWarnsAndWritesNothing)
{
    EXPECT_FALSE(autostart(home.file("bin dir/kvlaunch")).setTrayToolIcon(true));
    EXPECT_FALSE(QFile::exists(TrayAutostart::entryPath()));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(messages.shown[0].text, kMissingText);
}

TEST_F(TrayAutostartTest, UncheckingRemovesTheEntryAndEndsTheLauncher)
{
    struct Case
    {
        bool startSucceeds;
        QStringList expectedTexts;
    };
    // Whether the /KILL start succeeds decides only the message: on failure the user is told the
    // icon goes at the next restart or can be closed by hand.
    const Case cases[] = {{true, {}}, {false, {kRestartText}}};
    const QString launcher = makeLauncher();
    for (const Case& c : cases) {
        started.clear();
        messages.shown.clear();
        // Each round registers again, because the previous round removed the entry.
        ASSERT_TRUE(TrayAutostart::writeEntry(launcher));
        EXPECT_TRUE(autostart(launcher, c.startSucceeds).setTrayToolIcon(false));
        EXPECT_FALSE(QFile::exists(TrayAutostart::entryPath()));
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started[0].program, launcher);
        EXPECT_EQ(started[0].args, QStringList{"/KILL"});
        EXPECT_EQ(messages.texts(), c.expectedTexts);
    }

    // Not registered: nothing is started.
    started.clear();
    EXPECT_TRUE(autostart(launcher).setTrayToolIcon(false));
    EXPECT_TRUE(started.isEmpty());
}
