#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QSize>

// A window of another program that we draw into or play in, named by its X11 id: the preview area
// of a screen-saver settings dialog, or the window a screen-saver daemon gives its display module. We only
// watch it and put pictures on it; it is never changed, and when it is destroyed under us the X errors that
// follow are taken as "gone" instead of ending the process.
class X11PreviewWindow
{
public:
    enum class OpenResult
    {
        Opened,
        NoDisplay,
        NoSuchWindow
    };
    enum class State
    {
        Viewable,
        NotViewable,
        Gone
    };

    X11PreviewWindow();
    ~X11PreviewWindow();
    X11PreviewWindow(const X11PreviewWindow&) = delete;
    X11PreviewWindow& operator=(const X11PreviewWindow&) = delete;

    // Connects to the display (empty: $DISPLAY) and checks that the window exists.
    OpenResult open(unsigned long windowId, const QByteArray& displayName = {});
    // The display's root window.
    OpenResult openRoot(const QByteArray& displayName = {});
    unsigned long windowId() const;

    // Handles what the server told us about the window and asks whether it is on screen now
    // (mapped, with all its ancestors).
    State state();

    // The window's size as last seen by state().
    QSize size() const { return size_; }

    // Puts the picture at the window's top-left corner; false when the window is gone.
    bool draw(const QImage& picture);

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
    QSize size_;
};
