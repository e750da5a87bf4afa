/*
 * Answers three questions about idleness, each over a short-lived connection opened and closed
 * within the call. X input idle time and the server's screen-saver timeout come through a fresh
 * Xlib display. Whether a desktop service holds an idle inhibition comes through a private, named
 * session-bus connection. Nothing is cached between calls, so each call pays for a connection but
 * sees the current state.
 */
#include "IdleMonitor.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "ScreenSaverInhibitor.h"

namespace {

// Each bus query blocks at most this long, so an absent or hung service costs about a second per
// question instead of stalling the caller indefinitely.
const int kCallTimeoutMs = 1000;
// The name desktopInhibitsIdle registers its private bus connection under; disconnectFromBus later
// finds and removes the connection by this same name.
const char* const kBusName = "kivro-idle-monitor";

// Opens the default display on construction and closes it on destruction, so every early return in
// the callers below still releases the connection; display is null when no X server can be
// reached.
struct DisplayConnection
{
    Display* display = XOpenDisplay(nullptr);
    ~DisplayConnection()
    {
        if (display) XCloseDisplay(display);
    }
};

// True only for a real reply whose first argument converts to true; an error reply, a timeout or a
// reply with no arguments all count as false.
bool askBus(QDBusConnection& bus, QDBusMessage call)
{
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

} // namespace

std::optional<long long> IdleMonitor::x11IdleMilliseconds()
{
    DisplayConnection x;
    if (!x.display) return std::nullopt;
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(x.display, &event, &error)) return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    // If the query fails the result stays empty rather than reporting zero idleness; the info
    // block is freed on both paths.
    std::optional<long long> idle;
    if (XScreenSaverQueryInfo(x.display, DefaultRootWindow(x.display), info))
        idle = static_cast<long long>(info->idle);
    XFree(info);
    return idle;
}

int IdleMonitor::x11ScreenSaverTimeoutSeconds()
{
    DisplayConnection x;
    if (!x.display) return 0;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(x.display, &timeout, &interval, &blanking, &exposures);
    // Zero and negative timeouts both come back as 0, the value that means none is set.
    return timeout > 0 ? timeout : 0;
}

bool IdleMonitor::desktopInhibitsIdle()
{
    const QString address = ScreenSaverInhibitor::sessionBusAddress();
    if (address.isEmpty()) return false;
    bool inhibited = false;
    {
        // The inner scope destroys bus before disconnectFromBus runs, so the named connection is
        // released with no handle to it still alive.
        QDBusConnection bus = QDBusConnection::connectToBus(address, kBusName);
        if (bus.isConnected()) {
            // The session manager's idle flag (8), then the power-management interface.
            QDBusMessage gnome =
                QDBusMessage::createMethodCall("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                               "org.gnome.SessionManager", "IsInhibited");
            gnome << 8u;
            // Because || stops at the first true, the power-management service is asked only when
            // the session manager reports no inhibition.
            inhibited = askBus(bus, gnome) ||
                        askBus(bus, QDBusMessage::createMethodCall("org.freedesktop.PowerManagement",
                                                                   "/org/freedesktop/PowerManagement/Inhibit",
                                                                   "org.freedesktop.PowerManagement.Inhibit",
                                                                   "HasInhibit"));
        }
    }
    QDBusConnection::disconnectFromBus(kBusName);
    return inhibited;
}
