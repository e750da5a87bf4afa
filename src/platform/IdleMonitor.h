#pragma once

#include <optional>

// What the desktop says about the user's idleness, for starting the screen saver on time.
namespace IdleMonitor {

// Time since the last input on the X display, from the MIT-SCREEN-SAVER extension; empty when
// there is no display or no extension.
std::optional<long long> x11IdleMilliseconds();

// The X server's screen-saver timeout (as set by `xset s`); 0 when none is set or unknown.
int x11ScreenSaverTimeoutSeconds();

// True when another program asks the desktop to keep the session from going idle (a video
// player, a presentation), as far as the session bus tells; false when nobody answers.
bool desktopInhibitsIdle();

} // namespace IdleMonitor
