#pragma once

#include "display/ui/PictureViewTarget.h"

class ScreenSaverWindow;

// The screen-saver window's picture view, with its captions, warning label and pointer.
class ScreenSaverTarget : public PictureViewTarget
{
public:
    ScreenSaverTarget(ScreenSaverWindow& window, SlideshowTransitions& transitions);

    void showCaptions(const QString& top, const QString& bottom) override;
    void hideWarningAndCaptions() override;
    void showWarning(const QString& text) override;
    void afterDisplay(bool shownNormally) override;

private:
    ScreenSaverWindow& window_;
};
