/*
 * Adapts a PictureView to the slideshow's display calls. Pictures and fits go straight to the
 * view, and transitions go through SlideshowTransitions, which is attached to the view once at
 * construction. Web pages, media panels and text go to a MediaFrame that is created on first use
 * and then kept. A busy flag shows or restores the application's wait cursor, and each show is
 * matched by exactly one restore.
 */
#include "PictureViewTarget.h"

#include <memory>

#include <QGuiApplication>
#include <QMetaObject>

#include "display/SlideshowTransitions.h"
#include "transitions/TransitionEngine.h"
#include "display/ui/MediaFrame.h"
#include "display/ui/PictureView.h"
#include "display/ui/WebPanel.h"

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
    // The screen size is taken to be the view's own size.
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
    // A shared pointer lets the lambda hold its own connection and disconnect after the first
    // call, so done runs once per transition.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&engine, &TransitionEngine::finished, &view_, [connection, done] {
        QObject::disconnect(*connection);
        done();
    });
    transitions_.runTransition(view_, qint16(effect), alternative);
    // If the transition could not start, done is still called, but queued, so the caller sees the
    // same asynchronous finish as a real transition.
    if (!engine.isRunning()) {
        // It could not start: the picture is simply shown.
        QObject::disconnect(*connection);
        QMetaObject::invokeMethod(
            &view_, [done] { done(); }, Qt::QueuedConnection);
    }
}

void PictureViewTarget::abandonTransition()
{
    // Drops the held frame so the live picture paints again.
    view_.setRepaintSuspended(false);
}

MediaFrame& PictureViewTarget::ensureFrame()
{
    if (!frame_) {
        // Created once, with the view, and given the current inputToView_ setting.
        frame_ = new MediaFrame(view_);
        frame_->setInputToView(inputToView_);
    }
    return *frame_;
}

void PictureViewTarget::setBusy(bool busy)
{
    // With busyCursor_ off, the view counts as never busy. Only changes act, so each override
    // cursor pushed is matched by exactly one restore.
    busy = busy && busyCursor_;
    if (busy == busyShown_) return;
    busyShown_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void PictureViewTarget::showWebPage(const QString& file, std::function<void(bool)> loaded)
{
    WebPanel& web = ensureFrame().webPanel();
    // Connected only once, since repeated calls would add duplicate connections; the web panel is
    // the context, so the lambdas go away with it.
    if (!webWired_) {
        webWired_ = true;
        QObject::connect(&web, &WebPanel::downloadBegin, &web, [this] { setBusy(true); });
        QObject::connect(&web, &WebPanel::downloadEnd, &web, [this] { setBusy(false); });
    }
    // ensureFrame above guarantees frame_ is set.
    frame_->showWebPage(file, std::move(loaded));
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
    // Clears any busy cursor even when no frame was ever made.
    setBusy(false);
}
