#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "display/ui/ViewerWindow.h"

// The viewer windows open at a time, one per file, and the rules for opening one more.
class ViewerWindows : public QObject
{
    Q_OBJECT
public:
    explicit ViewerWindows(DisplayEngine& engine, MediaPlayer::Options media = {}, QObject* parent = nullptr);

    // Opens the current file in a viewer: nothing when the last display failed; the one viewer
    // that shows the file already comes to the front instead; a video or sound in the main
    // display is unloaded first. Answers the viewer shown, or none.
    ViewerWindow* open(const FileRecord& current);
    QList<ViewerWindow*> windows() const;

private:
    DisplayEngine& engine_;
    MediaPlayer::Options media_;
    QList<QPointer<ViewerWindow>> windows_;
};
