#include "ScreenSaverTarget.h"

#include <memory>

#include <QMetaObject>

#include "display/SlideshowTransitions.h"
#include "display/TransitionEngine.h"
#include "display/ui/PictureView.h"
#include "session/ui/TdlgScreenSaver.h"

ScreenSaverTarget::ScreenSaverTarget(TdlgScreenSaver& window, SlideshowTransitions& transitions)
    : window_(window), transitions_(transitions)
{
    transitions_.attach(*window_.ieSS());
}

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

void ScreenSaverTarget::prepareTransition()
{
    transitions_.PrepareTransition(*window_.ieSS());
}

void ScreenSaverTarget::runTransition(int effect, bool alternative, std::function<void()> done)
{
    TransitionEngine& engine = window_.ieSS()->transitionEngine();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&engine, &TransitionEngine::finished, window_.ieSS(), [connection, done] {
        QObject::disconnect(*connection);
        done();
    });
    transitions_.RunTransition(*window_.ieSS(), qint16(effect), alternative);
    if (!engine.isRunning()) {
        // It could not start: the picture is simply shown.
        QObject::disconnect(*connection);
        QMetaObject::invokeMethod(window_.ieSS(), [done] { done(); }, Qt::QueuedConnection);
    }
}

void ScreenSaverTarget::abandonTransition()
{
    window_.ieSS()->setRepaintSuspended(false);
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

void ScreenSaverTarget::showWarning(const QString& text)
{
    window_.ShowSSWarning(text);
}

void ScreenSaverTarget::afterDisplay(bool shownNormally)
{
    window_.afterDisplay(shownNormally);
}
