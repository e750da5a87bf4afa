/*
 * Keeps the viewer windows in guarded pointers, which become null once a window deletes itself on
 * close; windows() answers only the live ones. open() reuses a viewer already showing the same
 * path, compared case-insensitively, and otherwise makes a new one.
 */
#include "ViewerWindows.h"

#include "display/DisplayEngine.h"

ViewerWindows::ViewerWindows(DisplayEngine& engine, MediaPlayer::Options media, QObject* parent)
    : QObject(parent), engine_(engine), media_(std::move(media))
{
}

QList<ViewerWindow*> ViewerWindows::windows() const
{
    QList<ViewerWindow*> open;
    for (const QPointer<ViewerWindow>& w : windows_)
        if (w) open << w.data();
    return open;
}

ViewerWindow* ViewerWindows::open(const FileRecord& current)
{
    if (engine_.state.displayIncomplete() || current.fullFilename.isEmpty()) return nullptr;
    if (engine_.display.viewKind() == ViewKind::Media) engine_.display.unloadDisplayedImage();
    for (ViewerWindow* w : windows())
        if (w->record().fullFilename.compare(current.fullFilename, Qt::CaseInsensitive) == 0) {
            if (w->isMinimized()) w->showNormal();
            w->raise();
            w->activateWindow();
            return w;
        }
    auto* viewer = new ViewerWindow(engine_, current, media_);
    // Drops entries for closed windows before adding, so the list does not grow.
    windows_.removeAll(nullptr);
    windows_ << viewer;
    if (!viewer->open()) {
        engine_.messages.warn("Error displaying new window!");
        // Closing deletes the viewer, and its guarded entry then reads as null.
        viewer->close();
        return nullptr;
    }
    return viewer;
}
