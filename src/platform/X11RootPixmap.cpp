/*
 * Sets the X root background by the retained-pixmap convention. open connects to the default
 * screen and records its size; set draws the picture into a new pixmap, frees the pixmap a
 * previous setter left by killing that setter's client when both root properties agree, then names
 * the new pixmap in both properties and makes it the root's background. currentPixmap reads
 * _XROOTPMAP_ID back. Because of RetainPermanent, destroying the object closes the connection but
 * leaves the pixmap on the server.
 */
#include "X11RootPixmap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/X11PutImage.h"

namespace {

// A pixmap left by an earlier setter may be gone already; the error that brings is expected.
int ignoreXError(Display*, XErrorEvent*)
{
    // Returning without action makes Xlib drop the error.
    return 0;
}

Pixmap pixmapProperty(Display* display, Window root, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = 0;
    // Only an XA_PIXMAP property of exactly one 32-bit item is taken; any other shape yields 0.
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1 && data)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    // Xlib can hand back a buffer even when the type does not match, so it is freed whenever set.
    if (data) XFree(data);
    return pixmap;
}

} // namespace

struct X11RootPixmap::Connection
{
    Display* display = nullptr;
    Window root = 0;
    int screen = 0;
    ~Connection()
    {
        if (display) XCloseDisplay(display);
    }
};

X11RootPixmap::X11RootPixmap() = default;

X11RootPixmap::~X11RootPixmap() = default;

bool X11RootPixmap::open(const QByteArray& displayName)
{
    x_.reset();
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) return false;
    x_ = std::make_unique<Connection>();
    x_->display = display;
    x_->screen = DefaultScreen(display);
    x_->root = RootWindow(display, x_->screen);
    // set does not scale, so the pixmap takes the picture's own size; the caller passes a picture
    // of this size.
    size_ = QSize(DisplayWidth(display, x_->screen), DisplayHeight(display, x_->screen));
    return true;
}

unsigned long X11RootPixmap::currentPixmap() const
{
    if (!x_) return 0;
    return pixmapProperty(x_->display, x_->root, XInternAtom(x_->display, "_XROOTPMAP_ID", False));
}

QString X11RootPixmap::set(const QImage& picture)
{
    if (!x_) return QStringLiteral("No X display");
    if (picture.isNull()) return QStringLiteral("No picture");
    Display* d = x_->display;
    const Atom rootId = XInternAtom(d, "_XROOTPMAP_ID", False);
    const Atom setRootId = XInternAtom(d, "ESETROOT_PMAP_ID", False);

    // The pixmap must stay when we disconnect: its resources are kept until a later setter frees them.
    XSetCloseDownMode(d, RetainPermanent);
    const Pixmap pixmap = XCreatePixmap(d, x_->root, static_cast<unsigned>(picture.width()),
                                        static_cast<unsigned>(picture.height()),
                                        static_cast<unsigned>(DefaultDepth(d, x_->screen)));
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    x11PutImage(d, pixmap, gc, DefaultVisual(d, x_->screen), DefaultDepth(d, x_->screen), picture);
    XFreeGC(d, gc);

    // The convention: the earlier setter's retained pixmap is freed by ending its client.
    const Pixmap previous = pixmapProperty(d, x_->root, setRootId);
    // Killed only when both properties name the same pixmap; if another program changed
    // _XROOTPMAP_ID alone, that pixmap is left in place.
    if (previous && previous == pixmapProperty(d, x_->root, rootId)) {
        // Flushes earlier requests under the normal handler, so ignoreXError sees only the kill's
        // error; the second XSync collects that error before the old handler returns.
        XSync(d, False);
        const XErrorHandler before = XSetErrorHandler(ignoreXError);
        XKillClient(d, previous);
        XSync(d, False);
        XSetErrorHandler(before);
    }
    XChangeProperty(d, x_->root, rootId, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(d, x_->root, setRootId, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(d, x_->root, pixmap);
    XClearWindow(d, x_->root);
    // Makes every request reach the server before returning.
    XSync(d, False);
    return {};
}
