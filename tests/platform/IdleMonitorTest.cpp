#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include "PrivateXServer.h"
#include "platform/IdleMonitor.h"

namespace {

bool runXset(const QStringList& args)
{
    QProcess xset;
    xset.start(QStandardPaths::findExecutable("xset"), args);
    return xset.waitForFinished(10000) && xset.exitCode() == 0;
}

} // namespace

TEST(IdleMonitor, ReadsTheServersIdleTimeAndScreenSaverTimeout)
{
    if (QStandardPaths::findExecutable("xset").isEmpty()) GTEST_SKIP() << "xset is not installed";
    PrivateXServer server;
    if (!server.ok()) GTEST_SKIP() << "Xvfb is not available";
    ScopedVariable display("DISPLAY", server.display());

    struct Case
    {
        QStringList xset;
        int timeout;
    };
    const Case cases[] = {{{"s", "300"}, 300}, {{"s", "off"}, 0}, {{"s", "45"}, 45}};
    for (const Case& c : cases) {
        ASSERT_TRUE(runXset(c.xset));
        EXPECT_EQ(IdleMonitor::x11ScreenSaverTimeoutSeconds(), c.timeout) << c.xset.join(' ').toStdString();
    }

    QThread::msleep(300); // nobody touches this server
    const std::optional<long long> idle = IdleMonitor::x11IdleMilliseconds();
    ASSERT_TRUE(idle.has_value());
    EXPECT_GE(*idle, 250);
}

TEST(IdleMonitor, WithoutADisplayNothingIsKnown)
{
    ScopedVariable display("DISPLAY", ":4711");
    EXPECT_FALSE(IdleMonitor::x11IdleMilliseconds().has_value());
    EXPECT_EQ(IdleMonitor::x11ScreenSaverTimeoutSeconds(), 0);
}
