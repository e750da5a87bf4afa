#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "PrivateXServer.h"
#include "TestSupport.h"
#include "platform/ScreenSaverInhibitor.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

int saverState(Display* display)
{
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    int state = -1;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) state = info->state;
    XFree(info);
    return state;
}

bool reachesState(Display* display, int state, int withinMs)
{
    QDeadlineTimer deadline(withinMs);
    do {
        if (saverState(display) == state) return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

bool staysOff(Display* display, int forMs)
{
    QDeadlineTimer deadline(forMs);
    do {
        if (saverState(display) != ScreenSaverOff) return false;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return true;
}

QString pythonWithDbusmock()
{
    for (const QString& python : {QString("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (python.isEmpty()) continue;
        QProcess probe;
        probe.start(python, {"-c", "import dbusmock"});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    return {};
}

// A session bus of the test's own. With a mock, the desktop's screen saver is started on the
// first call to it and writes every call it gets to callLog().
class PrivateSessionBus
{
public:
    explicit PrivateSessionBus(const QString& python = {})
    {
        const QString dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
        if (dbusDaemon.isEmpty() || !dir_.isValid()) return;
        address_ = "unix:path=" + dir_.path() + "/bus";
        QDir().mkpath(dir_.path() + "/services");
        if (!python.isEmpty())
            writeFile(dir_.path() + "/services/org.freedesktop.ScreenSaver.service",
                      QString("[D-BUS Service]\nName=org.freedesktop.ScreenSaver\nExec=%1 -m dbusmock "
                              "--template %2 -l %3\n")
                          .arg(python, testDataPath("dbus/desktop_screensaver.py"), callLogPath())
                          .toUtf8());
        writeFile(dir_.path() + "/bus.conf", QString(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                                                 .arg(address_, dir_.path())
                                                 .toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_); // for the services it starts
        daemon_.setProcessEnvironment(env);
        daemon_.start(dbusDaemon,
                      {"--config-file=" + dir_.path() + "/bus.conf", "--nofork", "--print-address"});
        if (!daemon_.waitForReadyRead(10000)) address_.clear();
    }

    ~PrivateSessionBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }

    bool ok() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    QString callLogPath() const { return dir_.path() + "/calls.log"; }

    // The calls the mock received, without their time stamps.
    QStringList calls() const
    {
        QStringList out;
        for (const QString& line : QString::fromUtf8(readFile(callLogPath())).split('\n', Qt::SkipEmptyParts))
            out << line.section(' ', 1);
        return out;
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace

TEST(ScreenSaverInhibitor, KeepsTheXServerSaverOffWhileASessionRuns)
{
    PrivateXServer server;
    if (!server.ok()) GTEST_SKIP() << "Xvfb is not available";
    ScopedVariable display("DISPLAY", server.display());
    ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    Display* x = XOpenDisplay(server.display().constData());
    ASSERT_NE(x, nullptr);
    int event = 0, error = 0;
    ASSERT_TRUE(XScreenSaverQueryExtension(x, &event, &error));

    // As "xset s 1 0": the saver comes on after one idle second.
    XSetScreenSaver(x, 1, 0, PreferBlanking, AllowExposures);
    XSync(x, False);
    ASSERT_TRUE(reachesState(x, ScreenSaverOn, 4000)) << "the server's saver never came on";

    {
        ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit();
        EXPECT_TRUE(inhibitor.x11Suspended());
        EXPECT_FALSE(inhibitor.desktopInhibited());
        EXPECT_TRUE(reachesState(x, ScreenSaverOff, 1000)) << "a saver already on is not turned off";
        EXPECT_TRUE(staysOff(x, 2500));

        inhibitor.release();
        EXPECT_FALSE(inhibitor.x11Suspended());
        EXPECT_TRUE(reachesState(x, ScreenSaverOn, 4000)) << "release does not give the saver back";

        inhibitor.inhibit();
        EXPECT_TRUE(reachesState(x, ScreenSaverOff, 1000));
    } // destruction releases

    EXPECT_TRUE(reachesState(x, ScreenSaverOn, 4000)) << "destruction does not give the saver back";
    XCloseDisplay(x);
}

TEST(ScreenSaverInhibitor, AsksTheDesktopOverTheSessionBusAndGivesTheCookieBack)
{
    const QString python = pythonWithDbusmock();
    if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
    PrivateSessionBus bus(python);
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ScopedVariable noDisplay("DISPLAY", QByteArray());

    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit();
    EXPECT_TRUE(inhibitor.isInhibited());
    EXPECT_TRUE(inhibitor.desktopInhibited());
    EXPECT_FALSE(inhibitor.x11Suspended());
    inhibitor.inhibit(); // already inhibited: no second call
    inhibitor.release();
    EXPECT_FALSE(inhibitor.desktopInhibited());
    inhibitor.release();

    {
        ScreenSaverInhibitor again;
        again.inhibit();
    }
    EXPECT_EQ(
        bus.calls(),
        QStringList({"Inhibit \"Kivro\" \"Kivro Multimedia Screen Saver is running\"", "UnInhibit 4711",
                     "Inhibit \"Kivro\" \"Kivro Multimedia Screen Saver is running\"", "UnInhibit 4712"}));
}

TEST(ScreenSaverInhibitor, GoesOnWithoutADesktopScreenSaver)
{
    ScopedVariable noDisplay("DISPLAY", QByteArray());
    {
        FakeHome home; // a runtime folder without a bus socket
        ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        EXPECT_EQ(ScreenSaverInhibitor::sessionBusAddress(), QString());
        ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit();
        EXPECT_TRUE(inhibitor.isInhibited());
        EXPECT_FALSE(inhibitor.desktopInhibited());
        inhibitor.release();
        EXPECT_FALSE(inhibitor.isInhibited());
    }

    PrivateSessionBus bus; // a bus on which no desktop screen saver lives
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ScreenSaverInhibitor inhibitor;
    QDeadlineTimer quick(2000);
    inhibitor.inhibit();
    EXPECT_FALSE(inhibitor.desktopInhibited());
    EXPECT_FALSE(quick.hasExpired()) << "a missing service must not stall the start of a session";
    inhibitor.release();
}
