#include "PictureViewTarget.h"

#include <memory>

#include <QMetaObject>

#include "display/SlideshowTransitions.h"
#include "transitions/TransitionEngine.h"
#include "display/ui/MediaFrame.h"
#include "display/ui/PictureView.h"

PictureViewTarget::PictureViewTarget(PictureView& view, SlideshowTransitions& transitions)
    : view_(view), transitions_(transitions)
{
    transitions_.attach(view_);
}

QSize PictureViewTarget::viewSize() const
{
    return view_.size();
}

QSize PictureViewTarget::screenSize() const
{
    return view_.size();
}

void PictureViewTarget::showPicture(const QImage& picture, const PictureFit& fit)
{
    view_.setFit(fit);
    view_.setPicture(picture);
}

void PictureViewTarget::clearPicture()
{
    view_.clear();
}

void PictureViewTarget::prepareTransition()
{
    transitions_.prepareTransition(view_);
}

void PictureViewTarget::runTransition(int effect, bool alternative, std::function<void()> done)
{
    TransitionEngine& engine = view_.transitionEngine();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&engine, &TransitionEngine::finished, &view_, [connection, done] {
        QObject::disconnect(*connection);
        done();
    });
    transitions_.runTransition(view_, qint16(effect), alternative);
    if (!engine.isRunning()) {
        // It could not start: the picture is simply shown.
        QObject::disconnect(*connection);
        QMetaObject::invokeMethod(
            &view_, [done] { done(); }, Qt::QueuedConnection);
    }
}

void PictureViewTarget::abandonTransition()
{
    view_.setRepaintSuspended(false);
}

MediaFrame& PictureViewTarget::ensureFrame()
{
    if (!frame_) frame_ = new MediaFrame(view_);
    return *frame_;
}

void PictureViewTarget::showMediaPanel(MediaPanel& panel)
{
    ensureFrame().showMediaPanel(panel);
}

void PictureViewTarget::showText(const TextPage& page)
{
    ensureFrame().showText(page);
}

void PictureViewTarget::hideFrame()
{
    if (frame_) frame_->hideFrame();
}
