/*
 * Draws into another program's X window over a private Xlib connection, so that the window
 * vanishing does not end the process. Each open connection pushes an ErrorTrap onto a per-thread
 * list and installs one process-wide handler; that handler marks the trap whose display raised the
 * error and passes every other error to the handler that was installed before. Connection::settled
 * does a round trip so errors from earlier requests have reached the trap before its flag is read.
 * open must succeed before state() or draw() do anything, and once an error or a DestroyNotify has
 * been seen both report the window as gone.
 */
#include "X11PreviewWindow.h"

#include <atomic>

#include <X11/Xlib.h>

#include "platform/X11PutImage.h"

namespace {

// Xlib reports errors through one process-wide handler. Errors on a preview connection mark
// that connection's window as gone; all others go to the handler that was there before ours.
struct ErrorTrap
{
    Display* display = nullptr;
    bool failed = false;
    ErrorTrap* outer = nullptr;
};

// The calling thread's own traps, newest first, linked through outer; onXError searches only the
// list of the thread it runs on.
thread_local ErrorTrap* activeTraps = nullptr;
// Atomic because several threads may install the handler at the same time.
std::atomic<XErrorHandler> handlerBeforeOurs{nullptr};

int onXError(Display* display, XErrorEvent* event)
{
    for (ErrorTrap* t = activeTraps; t; t = t->outer) {
        if (t->display == display) {
            t->failed = true;
            return 0;
        }
    }
    const XErrorHandler previous = handlerBeforeOurs.load();
    return previous ? previous(display, event) : 0;
}

void pushTrap(ErrorTrap* trap)
{
    trap->outer = activeTraps;
    activeTraps = trap;
    // XSetErrorHandler returns the handler it replaces; when that is already onXError (a second
    // trap), storing it would make onXError forward to itself, so the earlier saved handler is
    // kept.
    const XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError) handlerBeforeOurs.store(previous);
}

// Our handler stays installed: another thread may still rely on it, and it passes on whatever
// is not ours.
void popTrap(ErrorTrap* trap)
{
    // Walks a pointer to each link, so a trap can be unlinked wherever it sits and connections may
    // close in any order.
    for (ErrorTrap** t = &activeTraps; *t; t = &(*t)->outer) {
        if (*t == trap) {
            *t = trap->outer;
            break;
        }
    }
}

} // namespace

struct X11PreviewWindow::Connection
{
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    ErrorTrap trap;
    bool gone = false;

    ~Connection()
    {
        if (!display) return;
        if (gc) XFreeGC(display, gc);
        // A gone window's id may no longer be valid, so no request is sent that would only raise
        // more errors.
        if (!gone) {
            XSelectInput(display, window, NoEventMask);
            XSync(display, False);
        }
        XCloseDisplay(display);
        // Popped only after XCloseDisplay, so errors that arrive while the connection closes still
        // land in this trap.
        popTrap(&trap);
    }

    // A round trip, after which every error of the requests before it has been seen.
    bool settled()
    {
        XSync(display, False);
        // trap.failed is never reset, so once set, gone stays true as well.
        if (trap.failed) gone = true;
        return !gone;
    }
};

X11PreviewWindow::X11PreviewWindow() = default;

X11PreviewWindow::~X11PreviewWindow() = default;

X11PreviewWindow::OpenResult X11PreviewWindow::open(unsigned long windowId, const QByteArray& displayName)
{
    // Drops any earlier connection first; its destructor closes that display and unlinks its trap.
    x_.reset();
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) return OpenResult::NoDisplay;
    x_ = std::make_unique<Connection>();
    x_->display = display;
    x_->window = static_cast<Window>(windowId);
    x_->trap.display = display;
    pushTrap(&x_->trap);

    XWindowAttributes attributes;
    // A missing window makes this request fail with an error that the trap catches; gone is set so
    // the destructor sends nothing more to it.
    if (!XGetWindowAttributes(display, x_->window, &attributes) || !x_->settled()) {
        x_->gone = true;
        x_.reset();
        return OpenResult::NoSuchWindow;
    }
    x_->visual = attributes.visual;
    x_->depth = attributes.depth;
    size_ = QSize(attributes.width, attributes.height);
    // Unmap and destroy reach us as events; selecting them does not disturb the owner's own.
    XSelectInput(display, x_->window, StructureNotifyMask);
    x_->gc = XCreateGC(display, x_->window, 0, nullptr);
    // One round trip checks both the event selection and the GC creation.
    if (!x_->settled()) {
        x_.reset();
        return OpenResult::NoSuchWindow;
    }
    return OpenResult::Opened;
}

X11PreviewWindow::OpenResult X11PreviewWindow::openRoot(const QByteArray& displayName)
{
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) return OpenResult::NoDisplay;
    // The root id is read on a throwaway connection, then open() reconnects so the root gets the
    // same trap and checks as any other window.
    const Window root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return open(root, displayName);
}

unsigned long X11PreviewWindow::windowId() const
{
    return x_ ? x_->window : 0;
}

X11PreviewWindow::State X11PreviewWindow::state()
{
    if (!x_ || x_->gone) return State::Gone;
    // Drains only what is already queued, never blocking; every event except our window's
    // DestroyNotify is dropped.
    while (XPending(x_->display)) {
        XEvent event;
        XNextEvent(x_->display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == x_->window) x_->gone = true;
    }
    if (x_->gone) return State::Gone;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x_->display, x_->window, &attributes) || !x_->settled()) {
        x_->gone = true;
        return State::Gone;
    }
    size_ = QSize(attributes.width, attributes.height);
    // IsViewable needs the window and all its ancestors mapped; IsUnmapped and IsUnviewable both
    // give NotViewable.
    return attributes.map_state == IsViewable ? State::Viewable : State::NotViewable;
}

bool X11PreviewWindow::draw(const QImage& picture)
{
    if (!x_ || x_->gone) return false;
    x11PutImage(x_->display, x_->window, x_->gc, x_->visual, x_->depth, picture);
    // XFlush sends without waiting, so an error from drawing into a vanished window shows up at
    // the next state() call.
    XFlush(x_->display);
    return true;
}
