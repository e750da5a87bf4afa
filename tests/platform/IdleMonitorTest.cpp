/*
 * Tests IdleMonitor's static queries against servers the tests start themselves: an Xvfb display
 * for the X11 idle time and screen saver timeout, and a private session bus with a dbusmock
 * session manager for idle inhibition. ScopedVariable points DISPLAY or DBUS_SESSION_BUS_ADDRESS
 * at them. Tests skip when xset, Xvfb, python3-dbusmock or dbus-daemon is missing.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include "PrivateSessionBus.h"
#include "PrivateXServer.h"
#include "platform/IdleMonitor.h"

namespace {

bool runXset(const QStringList& args)
{
    QProcess xset;
    xset.start(QStandardPaths::findExecutable("xset"), args);
    // A run that times out or exits non-zero counts as false; the 10 s limit keeps a stuck xset
    // from hanging the test.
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
    // "s off" must read back as 0, the same value the test without a display expects.
    const Case cases[] = {{{"s", "300"}, 300}, {{"s", "off"}, 0}, {{"s", "45"}, 45}};
    for (const Case& c : cases) {
        ASSERT_TRUE(runXset(c.xset));
        EXPECT_EQ(IdleMonitor::x11ScreenSaverTimeoutSeconds(), c.timeout) << c.xset.join(' ').toStdString();
    }

    // Nothing sends input to the private server, so its idle counter must have grown by at least
    // 250 of the 300 ms slept.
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

TEST(IdleMonitor, FollowsTheSessionManagersIdleInhibition)
{
    const QString python = pythonWithDbusmock();
    if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
    PrivateSessionBus bus(python, {{"org.gnome.SessionManager", "dbus/session_manager.py"}});
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    const QString name = "idle-monitor-test";
    // Toggling true, false, true shows that the answer follows each change rather than keeping the
    // first value.
    for (const bool inhibited : {true, false, true}) {
        {
            // A fresh named connection per pass; the call blocks for up to 20 s, so the mock holds
            // the new state before desktopInhibitsIdle is asked.
            QDBusConnection test = QDBusConnection::connectToBus(bus.address(), name);
            QDBusMessage set =
                QDBusMessage::createMethodCall("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                               "org.gnome.SessionManager", "SetIdleInhibited");
            set << inhibited;
            ASSERT_EQ(test.call(set, QDBus::Block, 20000).type(), QDBusMessage::ReplyMessage);
        }
        QDBusConnection::disconnectFromBus(name);
        EXPECT_EQ(IdleMonitor::desktopInhibitsIdle(), inhibited);
    }
}

TEST(IdleMonitor, NobodyOnTheBusMeansNoInhibition)
{
    // A bus with no session manager on it: the answer must be false.
    PrivateSessionBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    EXPECT_FALSE(IdleMonitor::desktopInhibitsIdle());
}
