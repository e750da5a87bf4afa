#pragma once

#include "display/ui/PictureViewTarget.h"

class TdlgScreenSaver;

// The screen-saver window's picture view, with its captions, warning label and pointer.
class ScreenSaverTarget : public PictureViewTarget
{
public:
    ScreenSaverTarget(TdlgScreenSaver& window, SlideshowTransitions& transitions);

    void showCaptions(const QString& top, const QString& bottom) override;
    void hideWarningAndCaptions() override;
    void showWarning(const QString& text) override;
    void afterDisplay(bool shownNormally) override;

private:
    TdlgScreenSaver& window_;
};
