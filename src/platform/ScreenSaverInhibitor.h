#pragma once

#include <memory>

#include <QString>

// Tells the system that a screen saver runs, so neither the X server's own saver (and power
// saving) nor the desktop's screen saver steps in while a session plays.
//
// inhibit() suspends the X server's saver through the MIT-SCREEN-SAVER extension and asks the
// desktop over the session D-Bus (org.freedesktop.ScreenSaver.Inhibit) when both exist; either
// part is skipped silently when unavailable. release() undoes what inhibit() did; the destructor
// releases too (before the application object goes: the bus part needs it). Both hold only
// while this process lives: the X server and the bus drop them when the process ends, a crash
// included.
class ScreenSaverInhibitor
{
public:
    ScreenSaverInhibitor();
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    void inhibit();
    void release();

    bool isInhibited() const { return inhibited_; }
    bool x11Suspended() const;
    bool desktopInhibited() const;

    // The session bus to use: $DBUS_SESSION_BUS_ADDRESS, else the user bus socket in
    // $XDG_RUNTIME_DIR; empty when there is none (no bus is started for us).
    static QString sessionBusAddress();

private:
    struct X11Part;
    struct BusPart;
    std::unique_ptr<X11Part> x11_;
    std::unique_ptr<BusPart> bus_;
    bool inhibited_ = false;
};
