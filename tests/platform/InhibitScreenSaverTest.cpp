/*
 * Tests ScreenSaverInhibitor against a private Xvfb server and a private session bus. The helpers
 * poll the X server's saver state through the XScreenSaver extension every 50 ms until a deadline,
 * so the timing checks tolerate server delay. One test switches the X saver on and checks that
 * inhibit, release and destruction turn it off and back. Another checks the Inhibit and UnInhibit
 * calls a mock records. A third checks that inhibiting still succeeds, and quickly, with no bus or
 * with no screen saver service on one.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "PrivateSessionBus.h"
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
    // -1 marks a failed query; it equals neither ScreenSaverOn nor ScreenSaverOff, so both pollers
    // treat it as the wrong state.
    int state = -1;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) state = info->state;
    XFree(info);
    return state;
}

bool reachesState(Display* display, int state, int withinMs)
{
    QDeadlineTimer deadline(withinMs);
    // The loop samples at least once, so an already expired deadline still gets one check.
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
        // Any single sample that is not off, a failed query included, ends the wait with false.
        if (saverState(display) != ScreenSaverOff) return false;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return true;
}

} // namespace

TEST(ScreenSaverInhibitor, KeepsTheXServerSaverOffWhileASessionRuns)
{
    PrivateXServer server;
    if (!server.ok()) GTEST_SKIP() << "Xvfb is not available";
    ScopedVariable display("DISPLAY", server.display());
    // With no bus address the inhibitor can act only through X11, which the checks below expect.
    ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    Display* x = XOpenDisplay(server.display().constData());
    ASSERT_NE(x, nullptr);
    int event = 0, error = 0;
    ASSERT_TRUE(XScreenSaverQueryExtension(x, &event, &error));

    // As "xset s 1 0": the saver comes on after one idle second.
    XSetScreenSaver(x, 1, 0, PreferBlanking, AllowExposures);
    XSync(x, False);
    // With a one-second timeout and no input, the saver must be on within 4 s; otherwise the
    // checks that follow would prove nothing.
    ASSERT_TRUE(reachesState(x, ScreenSaverOn, 4000)) << "the server's saver never came on";

    {
        ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit();
        EXPECT_TRUE(inhibitor.x11Suspended());
        EXPECT_FALSE(inhibitor.desktopInhibited());
        // Inhibiting must also switch off a saver that is already showing, within 1 s.
        EXPECT_TRUE(reachesState(x, ScreenSaverOff, 1000)) << "a saver already on is not turned off";
        EXPECT_TRUE(staysOff(x, 2500));

        inhibitor.release();
        EXPECT_FALSE(inhibitor.x11Suspended());
        EXPECT_TRUE(reachesState(x, ScreenSaverOn, 4000)) << "release does not give the saver back";

        // The same object must inhibit again after a release; the closing brace then releases it
        // through the destructor.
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
    // Repeated inhibit and release calls must add nothing to the log. It holds one Inhibit and one
    // UnInhibit per object, and the second object's UnInhibit comes from its destructor.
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
        // The runtime folder has no bus socket and the variable is empty, so no session bus
        // address can be found.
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
    // The 2 s deadline bounds the whole inhibit call on a bus where no screen saver service
    // answers.
    QDeadlineTimer quick(2000);
    inhibitor.inhibit();
    EXPECT_FALSE(inhibitor.desktopInhibited());
    EXPECT_FALSE(quick.hasExpired()) << "a missing service must not stall the start of a session";
    inhibitor.release();
}
