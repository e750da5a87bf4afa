/*
 * Runs the built launcher as real processes in a fake home on the offscreen Qt platform, to check
 * that only one instance stays and that /KILL ends it. The first instance counts as ready once its
 * socket file appears in the runtime folder. A second start must then finish on its own while the
 * first keeps running. A third start with /KILL must exit with code 0 and make the first one end
 * normally.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

const int kWaitMs = 10000;

bool waitForFile(const QString& path)
{
    // Polls every 50 ms, so kWaitMs / 50 = 200 rounds give about ten seconds in all.
    for (int i = 0; i < kWaitMs / 50; ++i) {
        if (QFile::exists(path)) return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

TEST(LauncherProcess, KillEndsTheRunningLauncherAndASecondOneEndsAtOnce)
{
    FakeHome home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess running;
    running.setProcessEnvironment(env);
    running.start(KIVRO_LAUNCHER, {});
    ASSERT_TRUE(running.waitForStarted(kWaitMs));
    ASSERT_TRUE(waitForFile(home.file("runtime/KivroTray.socket")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(KIVRO_LAUNCHER, {});
    EXPECT_TRUE(second.waitForFinished(kWaitMs)) << "a second launcher must not stay";
    EXPECT_EQ(running.state(), QProcess::Running);

    QProcess kill;
    kill.setProcessEnvironment(env);
    kill.start(KIVRO_LAUNCHER, {"/KILL"});
    ASSERT_TRUE(kill.waitForFinished(kWaitMs));
    EXPECT_EQ(kill.exitCode(), 0);
    const bool ended = running.waitForFinished(kWaitMs);
    // A launcher still running is killed so that it doesn't outlive the test.
    if (!ended) running.kill(), running.waitForFinished();
    EXPECT_TRUE(ended) << "the launcher did not end on /KILL";
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
}
