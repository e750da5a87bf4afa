#include "DisplayModuleHost.h"

#include <QCoreApplication>
#include <QWindow>

#include "session/CommandLine.h"
#include "session/ui/ScreenSaverWindow.h"

DisplayModuleHost::DisplayModuleHost(ScreenSaverWindow& window) : window_(window)
{
    watchTimer_.setInterval(kWatchMs);
    connect(&watchTimer_, &QTimer::timeout, this, &DisplayModuleHost::watch);
    // Inside a foreign window ours is no top-level window, which closing all windows would reach:
    // the session is closed here (play position written, sound unmuted).
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (window_.isVisible()) window_.close();
    });
}

DisplayModuleHost::~DisplayModuleHost()
{
    // The daemon's window would take ours down with it, under the widget that still owns it.
    if (foreign_ && window_.windowHandle()) {
        window_.hide();
        window_.windowHandle()->setParent(nullptr);
    }
}

DisplayModuleHost::Result DisplayModuleHost::start(const CommandLine& commandLine)
{
    X11PreviewWindow::OpenResult opened = X11PreviewWindow::OpenResult::NoSuchWindow;
    if (commandLine.moduleWindow == CommandLine::ModuleWindow::Root) {
        opened = host_.openRoot();
    } else if (const auto id = commandLine.windowId()) {
        opened = host_.open(*id);
    }
    if (opened == X11PreviewWindow::OpenResult::NoDisplay) return Result::NoDisplay;
    if (opened != X11PreviewWindow::OpenResult::Opened) return Result::NoSuchWindow;

    window_.setHosted(host_.size());
    // On the root window itself, no window manager is to frame or move us.
    if (commandLine.moduleWindow == CommandLine::ModuleWindow::Root)
        window_.setWindowFlag(Qt::X11BypassWindowManagerHint);
    window_.winId();
    foreign_.reset(QWindow::fromWinId(static_cast<WId>(host_.windowId())));
    window_.windowHandle()->setParent(foreign_.get());
    window_.show();
    watchTimer_.start();
    return Result::Playing;
}

void DisplayModuleHost::watch()
{
    const X11PreviewWindow::State state = host_.state();
    if (state == X11PreviewWindow::State::Gone) {
        watchTimer_.stop();
        window_.close();
        QCoreApplication::exit(0);
        return;
    }
    if (host_.size() != window_.size()) window_.setHosted(host_.size());
}
