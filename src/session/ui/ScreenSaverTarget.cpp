#include "ScreenSaverTarget.h"

#include <QMetaObject>

#include "display/ui/PictureView.h"
#include "session/ui/TdlgScreenSaver.h"

QSize ScreenSaverTarget::viewSize() const
{
    return window_.ieSS()->size();
}

QSize ScreenSaverTarget::screenSize() const
{
    return window_.ieSS()->size();
}

void ScreenSaverTarget::showPicture(const QImage& picture, const PictureFit& fit)
{
    PictureView* view = window_.ieSS();
    PictureFit f = view->fit();
    f.autoStretch = fit.autoStretch;
    f.autoShrink = fit.autoShrink;
    f.zoomPercent = fit.zoomPercent;
    view->setFit(f);
    view->setPicture(picture);
}

void ScreenSaverTarget::clearPicture()
{
    window_.ieSS()->clear();
}

QImage ScreenSaverTarget::snapshot() const
{
    const PictureView* view = window_.ieSS();
    return view->picture().isNull() ? QImage() : view->composed();
}

QImage ScreenSaverTarget::composedWith(const QImage& picture, const PictureFit& fit) const
{
    const PictureView* view = window_.ieSS();
    return view->composedWith(picture, fit, view->size());
}

void ScreenSaverTarget::runTransition(const QImage&, const QImage&, int, bool, int, std::function<void()> done)
{
    // Shown at once until the transition renderer drives the view; the display ends as usual.
    QMetaObject::invokeMethod(window_.ieSS(), [done] { done(); }, Qt::QueuedConnection);
}

void ScreenSaverTarget::showCaptions(const QString& top, const QString& bottom)
{
    window_.hideWarning();
    window_.ShowSSFileName(top, bottom);
}

void ScreenSaverTarget::hideWarningAndCaptions()
{
    window_.hideWarning();
    window_.ShowSSFileName(QString(), QString());
}

void ScreenSaverTarget::afterDisplay(bool shownNormally)
{
    window_.afterDisplay(shownNormally);
}
