#pragma once

#include <functional>

#include <QImage>
#include <QSize>
#include <QString>

#include "display/PictureFit.h"

class MediaPanel;
struct TextPage;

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
    // Captures what the view shows now as a transition's start and holds back its repaint.
    virtual void prepareTransition() = 0;
    // Runs the transition to the picture now shown (effect 0: one chosen from the user's
    // selection); done comes at its end, also when aborted.
    virtual void runTransition(int effect, bool alternative, std::function<void()> done) = 0;
    // A prepared transition that will not run (the picture failed): repaint as usual again.
    virtual void abandonTransition() = 0;
    virtual void showCaptions(const QString& top, const QString& bottom) = 0;
    virtual void hideWarningAndCaptions() = 0;
    virtual void showWarning(const QString& text) = 0;
    virtual void afterDisplay(bool shownNormally) = 0;

    // The display frame laid over the view for the files that are not pictures, made on first
    // need: the media panel, a text or a web page shown in it, or the frame hidden again (its text emptied).
    virtual void showMediaPanel(MediaPanel& panel) = 0;
    virtual void showText(const TextPage& page) = 0;
    // loaded comes once the page has loaded (ok) or could not be shown.
    virtual void showWebPage(const QString& file, std::function<void(bool ok)> loaded) = 0;
    virtual void hideFrame() = 0;
};
