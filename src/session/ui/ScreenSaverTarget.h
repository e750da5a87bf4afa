#pragma once

#include "display/PictureTarget.h"

class SlideshowTransitions;
class TdlgScreenSaver;

// The screen-saver window's picture view as the file display draws into it.
class ScreenSaverTarget : public PictureTarget
{
public:
    ScreenSaverTarget(TdlgScreenSaver& window, SlideshowTransitions& transitions);

    QSize viewSize() const override;
    QSize screenSize() const override;
    void showPicture(const QImage& picture, const PictureFit& fit) override;
    void clearPicture() override;
    void prepareTransition() override;
    void runTransition(int effect, bool alternative, std::function<void()> done) override;
    void abandonTransition() override;
    void showCaptions(const QString& top, const QString& bottom) override;
    void hideWarningAndCaptions() override;
    void showWarning(const QString& text) override;
    void afterDisplay(bool shownNormally) override;

private:
    TdlgScreenSaver& window_;
    SlideshowTransitions& transitions_;
};
