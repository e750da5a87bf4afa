#pragma once

#include <memory>

#include <QObject>
#include <QTimer>

#include "platform/X11PreviewWindow.h"

class CommandLine;
class QWindow;
class ScreenSaverWindow;

// Plays the screen saver as a display module of an X11 screen-saver daemon: the screen-saver
// window becomes a child of the daemon's window, follows its size, and the run ends when that
// window goes away (the daemon normally ends us with SIGTERM first).
class DisplayModuleHost : public QObject
{
    Q_OBJECT
public:
    enum class Result
    {
        Playing,
        NoDisplay,
        NoSuchWindow, // the id is missing, not a number, or names no window
    };

    static constexpr int kWatchMs = 250;

    explicit DisplayModuleHost(ScreenSaverWindow& window);
    ~DisplayModuleHost() override;

    // Puts the window into the one the command line names and shows it.
    Result start(const CommandLine& commandLine);

private:
    void watch();

    ScreenSaverWindow& window_;
    X11PreviewWindow host_;
    std::unique_ptr<QWindow> foreign_;
    QTimer watchTimer_;
};
