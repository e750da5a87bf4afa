/*
 * Keeps the screen saver away while a session runs, through two independent parts. inhibit sets
 * its flag first, then suspends the X server's saver on a private display connection when DISPLAY
 * is set, and asks the desktop over a private D-Bus connection. Each part records its own success
 * (a non-null display, active), which x11Suspended and desktopInhibited report. Because the flag
 * is set even when both parts fail, a repeated inhibit does nothing until release. release undoes
 * the bus part and then the X11 part.
 */
#include "ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUuid>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";
// Bounds each blocking bus call, Inhibit and UnInhibit alike.
const int kCallTimeoutMs = 3000;

} // namespace

// A connection of our own: the suspension is tied to it and ends when it closes.
struct ScreenSaverInhibitor::X11Part
{
    Display* display = nullptr;

    bool suspend()
    {
        // A separate connection, so closing it ends the suspension whatever other connections the
        // process holds.
        display = XOpenDisplay(nullptr);
        if (!display) return false;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XScreenSaverQueryExtension(display, &event, &error) ||
            !XScreenSaverQueryVersion(display, &major, &minor) || (major == 1 && minor < 1)) {
            close();
            return false;
        }
        XScreenSaverSuspend(display, True);
        XResetScreenSaver(display); // a saver already on goes off
        // XSync sends the requests now and waits until the server has handled them.
        XSync(display, False);
        return true;
    }

    void resume()
    {
        if (!display) return;
        XScreenSaverSuspend(display, False);
        XSync(display, False);
        // Closing after the unsuspend ends this connection's hold on the saver.
        close();
    }

    void close()
    {
        XCloseDisplay(display);
        display = nullptr;
    }
};

// A private bus connection, so the inhibition is ours alone and ends with the connection.
struct ScreenSaverInhibitor::BusPart
{
    QString name;
    uint cookie = 0;
    bool active = false;

    bool inhibit()
    {
        const QString address = sessionBusAddress();
        if (address.isEmpty()) return false;
        // A new unique name each time, because connectToBus with a name already in use returns
        // that existing connection.
        name = "kivro-inhibit-" + QUuid::createUuid().toString(QUuid::Id128);
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (!bus.isConnected()) {
            disconnect();
            return false;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
        call << QStringLiteral("Kivro") << QStringLiteral("Kivro Multimedia Screen Saver is running");
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        // An error reply, a timeout or a reply without a cookie leaves the part inactive and the
        // connection closed.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            disconnect();
            return false;
        }
        // The cookie names this inhibition; UnInhibit must send it back.
        cookie = reply.arguments().constFirst().toUInt();
        active = true;
        return true;
    }

    void uninhibit()
    {
        if (active) {
            // Looks up the private connection by the name it was opened with.
            QDBusConnection bus(name);
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
            call << cookie;
            bus.call(call, QDBus::Block, kCallTimeoutMs);
            active = false;
        }
        disconnect();
    }

    void disconnect()
    {
        // name is empty when no connection was ever opened, so nothing is disconnected then.
        if (!name.isEmpty()) QDBusConnection::disconnectFromBus(name);
        name.clear();
    }
};

ScreenSaverInhibitor::ScreenSaverInhibitor()
    : x11_(std::make_unique<X11Part>()), bus_(std::make_unique<BusPart>())
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

QString ScreenSaverInhibitor::sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty()) return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // For example, XDG_RUNTIME_DIR=/run/user/1000 with a bus socket there gives
    // "unix:path=/run/user/1000/bus".
    if (!runtime.isEmpty() && QFileInfo(runtime + "/bus").exists()) return "unix:path=" + runtime + "/bus";
    return {};
}

void ScreenSaverInhibitor::inhibit()
{
    if (inhibited_) return;
    inhibited_ = true;
    // Without DISPLAY no X connection is attempted, so x11Suspended stays false.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) x11_->suspend();
    bus_->inhibit();
}

void ScreenSaverInhibitor::release()
{
    if (!inhibited_) return;
    inhibited_ = false;
    // The bus part is undone before the X11 part, reversing the order used by inhibit.
    bus_->uninhibit();
    x11_->resume();
}

bool ScreenSaverInhibitor::x11Suspended() const
{
    // display is non-null only between a successful suspend and resume.
    return x11_->display != nullptr;
}

bool ScreenSaverInhibitor::desktopInhibited() const
{
    return bus_->active;
}
