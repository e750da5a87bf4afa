#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The root window's background on a bare X session, set the way wallpaper setters do: a pixmap
// that outlives our connection, named by the root properties _XROOTPMAP_ID and ESETROOT_PMAP_ID so
// that other programs (terminals with pseudo-transparency, the next setter) find it. The pixmap
// a previous setter left behind is freed.
class X11RootPixmap
{
public:
    X11RootPixmap();
    ~X11RootPixmap();
    X11RootPixmap(const X11RootPixmap&) = delete;
    X11RootPixmap& operator=(const X11RootPixmap&) = delete;

    // Connects to the display (empty: $DISPLAY).
    bool open(const QByteArray& displayName = {});
    QSize size() const { return size_; }

    // Puts the picture (of the root's size) on the root window; the error text, empty on success.
    QString set(const QImage& picture);

    // The pixmap _XROOTPMAP_ID names, 0 when none.
    unsigned long currentPixmap() const;

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
    QSize size_;
};
