#include "X11PreviewWindow.h"

#include <atomic>

#include <QSysInfo>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Xlib reports errors through one process-wide handler. Errors on a preview connection mark
// that connection's window as gone; all others go to the handler that was there before ours.
struct ErrorTrap
{
    Display* display = nullptr;
    bool failed = false;
    ErrorTrap* outer = nullptr;
};

thread_local ErrorTrap* activeTraps = nullptr;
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
    const XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError) handlerBeforeOurs.store(previous);
}

// Our handler stays installed: another thread may still rely on it, and it passes on whatever
// is not ours.
void popTrap(ErrorTrap* trap)
{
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
        if (!gone) {
            XSelectInput(display, window, NoEventMask);
            XSync(display, False);
        }
        XCloseDisplay(display);
        popTrap(&trap);
    }

    // A round trip, after which every error of the requests before it has been seen.
    bool settled()
    {
        XSync(display, False);
        if (trap.failed) gone = true;
        return !gone;
    }
};

X11PreviewWindow::X11PreviewWindow() = default;

X11PreviewWindow::~X11PreviewWindow() = default;

X11PreviewWindow::OpenResult X11PreviewWindow::open(unsigned long windowId, const QByteArray& displayName)
{
    x_.reset();
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) return OpenResult::NoDisplay;
    x_ = std::make_unique<Connection>();
    x_->display = display;
    x_->window = static_cast<Window>(windowId);
    x_->trap.display = display;
    pushTrap(&x_->trap);

    XWindowAttributes attributes;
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
    return attributes.map_state == IsViewable ? State::Viewable : State::NotViewable;
}

bool X11PreviewWindow::draw(const QImage& picture)
{
    if (!x_ || x_->gone) return false;
    if (picture.isNull()) return true;
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    XImage* image =
        XCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(rgb.width()), static_cast<unsigned>(rgb.height()), 32, 0);
    if (!image) return true;
    const bool direct =
        image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
        image->blue_mask == 0xff &&
        image->byte_order == (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst);
    QByteArray converted;
    if (direct && image->bytes_per_line == rgb.bytesPerLine()) {
        image->data = const_cast<char*>(reinterpret_cast<const char*>(rgb.constBits()));
    } else {
        // Any other visual: let Xlib pack each pixel by the visual's masks.
        converted.resize(static_cast<qsizetype>(image->bytes_per_line) * image->height);
        image->data = converted.data();
        const auto scale = [](QRgb channel, unsigned long mask) {
            if (!mask) return 0UL;
            const int shift = __builtin_ctzl(mask);
            const unsigned long max = mask >> shift;
            return ((static_cast<unsigned long>(channel) * max + 127) / 255) << shift;
        };
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                XPutPixel(image, x, y,
                          scale(qRed(line[x]), image->red_mask) | scale(qGreen(line[x]), image->green_mask) |
                              scale(qBlue(line[x]), image->blue_mask));
        }
    }
    XPutImage(x_->display, x_->window, x_->gc, image, 0, 0, 0, 0, static_cast<unsigned>(rgb.width()),
              static_cast<unsigned>(rgb.height()));
    image->data = nullptr; // the pixels belong to Qt
    XDestroyImage(image);
    XFlush(x_->display);
    return true;
}
