#pragma once

#include "display/PictureTarget.h"

class MediaFrame;
class PictureView;
class SlideshowTransitions;

// A picture view as the file display draws into it, with the slideshow's transitions. The
// configuration window's preview uses it as it is; the screen-saver window adds its captions and
// warning label.
class PictureViewTarget : public PictureTarget
{
public:
    PictureViewTarget(PictureView& view, SlideshowTransitions& transitions);

    QSize viewSize() const override;
    QSize screenSize() const override;
    void showPicture(const QImage& picture, const PictureFit& fit) override;
    void clearPicture() override;
    void prepareTransition() override;
    void runTransition(int effect, bool alternative, std::function<void()> done) override;
    void abandonTransition() override;
    void showCaptions(const QString&, const QString&) override {}
    void hideWarningAndCaptions() override {}
    void showWarning(const QString&) override {}
    void afterDisplay(bool) override {}
    void showMediaPanel(MediaPanel& panel) override;
    void showText(const TextPage& page) override;
    void showWebPage(const QString& file, std::function<void(bool)> loaded) override;
    void hideFrame() override;
    MediaFrame* frame() const { return frame_; }

protected:
    PictureView& view_;
    SlideshowTransitions& transitions_;
    bool busyCursor_ = true;   // the hourglass while a web page loads
    bool inputToView_ = false; // clicks on a text or web page go to the view

private:
    void setBusy(bool busy);
    bool busyShown_ = false;
    bool webWired_ = false;

    MediaFrame& ensureFrame();

    MediaFrame* frame_ = nullptr; // made on first need, owned by the view
};
