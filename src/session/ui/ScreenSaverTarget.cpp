#include "ScreenSaverTarget.h"

#include "display/ui/PictureView.h"
#include "session/ui/ScreenSaverWindow.h"

ScreenSaverTarget::ScreenSaverTarget(ScreenSaverWindow& window, SlideshowTransitions& transitions)
    : PictureViewTarget(*window.pictureView(), transitions), window_(window)
{
    busyCursor_ = false; // the session's pointer stays hidden
    inputToView_ = true; // a click on a text or web page is input to the session
}

void ScreenSaverTarget::showCaptions(const QString& top, const QString& bottom)
{
    window_.hideWarning();
    window_.showFileName(top, bottom);
}

void ScreenSaverTarget::hideWarningAndCaptions()
{
    window_.hideWarning();
    window_.showFileName(QString(), QString());
}

void ScreenSaverTarget::showWarning(const QString& text)
{
    window_.showWarning(text);
}

void ScreenSaverTarget::afterDisplay(bool shownNormally)
{
    window_.afterDisplay(shownNormally);
}
