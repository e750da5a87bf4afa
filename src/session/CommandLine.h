#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "model/RunMode.h"

// How the program was started, read once from its arguments before anything else runs.
//
// The first argument picks the run mode by its first one or two characters, upper-cased:
// "/A", "-A" or a bare "A" change the password, "/P" ("-P", "P") draws the preview, "/C" ("-C",
// "C") or no argument opens the configuration window, and anything else ("/S", "/UNINSTALL", ...)
// runs the screen saver. Suffixes count as their switch ("/c:4711").
//
// The window for the preview and the password change is the second argument, in decimal or as
// "0x..." hex, or the id after a colon in the first argument ("/p:4711") when no second argument
// is given.
//
// The X11 screen-saver daemons start their display modules with "-root" (play in the daemon's
// window, named by XSCREENSAVER_WINDOW, else on the root window) or "-window-id ID"; either may be
// written with two dashes, and an XSCREENSAVER_WINDOW with no argument at all counts as "-root".
// Such a run plays the screen saver (run mode 3) in that window.
class CommandLine
{
public:
    enum class ModuleWindow
    {
        None,  // not started by a daemon
        Root,  // the display's root window
        Given, // the window moduleWindowText names
    };

    // The arguments after the program name; daemonWindow is XSCREENSAVER_WINDOW.
    static CommandLine parse(const QStringList& arguments, const QString& daemonWindow = {});

    RunMode runMode = RunMode::ScreenSaver;
    QString cmdArg1; // upper-cased
    QString cmdArg2; // upper-cased
    ModuleWindow moduleWindow = ModuleWindow::None;
    QString moduleWindowText;
    // In a configuration run, the second argument as given: a Favorites List to open ("/c LIST",
    // as the desktop opens a list file with the program).
    QString listFile;
    // "--help" and "--version", answered before anything else runs.
    bool help = false;
    bool version = false;

    // The window the preview draws into, the password dialog belongs to, or a daemon gave; none
    // when the argument is missing, not a number, zero or out of range.
    std::optional<unsigned long> windowId() const;

    // Reads "4711" or "0x1A2B" (any case); the whole text must be the number.
    static std::optional<unsigned long> parseWindowId(const QString& text);

private:
    static RunMode modeOf(const QString& arg1);
};
