#pragma once

#include <functional>

#include <QImage>
#include <QSize>
#include <QString>

#include "display/PictureFit.h"

// The view a display draws into (the screen-saver window's picture view during a session, the
// configuration window's preview otherwise), as the file display sees it.
class PictureTarget
{
public:
    virtual ~PictureTarget() = default;
    virtual QSize viewSize() const = 0;
    virtual QSize screenSize() const = 0;
    virtual void showPicture(const QImage& picture, const PictureFit& fit) = 0;
    virtual void clearPicture() = 0;
    // What the view shows now, and what it would show with a picture: a transition's two ends.
    virtual QImage snapshot() const = 0;
    virtual QImage composedWith(const QImage& picture, const PictureFit& fit) const = 0;
    // Runs a transition between the two frames and calls done at its end (also when aborted).
    virtual void runTransition(const QImage& from, const QImage& to, int effect, bool alternative, int durationMs,
                               std::function<void()> done) = 0;
    virtual void showCaptions(const QString& top, const QString& bottom) = 0;
    virtual void hideWarningAndCaptions() = 0;
    virtual void afterDisplay(bool shownNormally) = 0;
};
