/*
 * Paints either the transition engine's current frame or the held picture, which is fitted by
 * aspect ratio and centred on black. Every frame change the engine reports triggers a repaint, so
 * the engine drives the animation while this view only draws.
 */
#include "TransitionPreviewView.h"

#include <QPainter>

TransitionPreviewView::TransitionPreviewView(QWidget* parent) : QWidget(parent)
{
    // Each paint path covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&engine_, &TransitionEngine::frameChanged, this, qOverload<>(&QWidget::update));
}

void TransitionPreviewView::setPicture(const QImage& picture)
{
    picture_ = picture;
    // While suspended, the new picture is stored without a repaint, and paintEvent keeps drawing
    // the engine's last frame if there is one.
    if (!suspended_) update();
}

void TransitionPreviewView::clear()
{
    engine_.stop();
    picture_ = QImage();
    update();
}

void TransitionPreviewView::setRepaintSuspended(bool suspended)
{
    suspended_ = suspended;
}

QImage TransitionPreviewView::shownImage() const
{
    // expandedTo keeps the image at least 1x1, so a zero-sized widget still yields a valid image.
    QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::black);
    if (!picture_.isNull()) {
        QPainter g(&img);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = picture_.size().scaled(img.size(), Qt::KeepAspectRatio);
        const QRect r(QPoint((img.width() - fitted.width()) / 2, (img.height() - fitted.height()) / 2),
                      fitted);
        g.drawImage(r, picture_);
    }
    return img;
}

void TransitionPreviewView::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (engine_.isRunning() && !engine_.frame().isNull()) {
        g.drawImage(rect(), engine_.frame());
        return;
    }
    // While repaints are suspended, the last engine frame stays on screen after the engine stops,
    // instead of the new picture.
    if (suspended_ && !engine_.frame().isNull()) {
        g.drawImage(rect(), engine_.frame());
        return;
    }
    g.drawImage(0, 0, shownImage());
}
