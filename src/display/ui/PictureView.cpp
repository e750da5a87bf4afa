/*
 * Paints one picture, fitted by a PictureFit, over a solid or vertical-gradient background. While
 * the TransitionEngine runs, its frames are painted instead, and while repainting is suspended, a
 * held snapshot is painted. The captions callback is drawn last in every case. Zoom quality 0 or 1
 * scales while drawing, and quality 2 keeps a smoothly scaled copy tied to its target size. Every
 * setter that changes the picture, fit or quality empties that copy. composed and composedWith
 * paint the same layers offscreen, without captions, for the transitions to use.
 */
#include "PictureView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // repaint() rather than update() shows each transition frame at once instead of letting Qt
    // merge them.
    connect(&transitions_, &TransitionEngine::frameChanged, this, [this] { repaint(); });
    connect(&transitions_, &TransitionEngine::finished, this, [this] { update(); });
}

void PictureView::setRepaintSuspended(bool suspended)
{
    // The old picture stays on screen while the new one is put in behind it.
    heldFrame_ = suspended ? composed() : QImage();
    repaintSuspended_ = suspended;
    update();
}

void PictureView::setPicture(const QImage& picture)
{
    picture_ = picture;
    scaledCache_ = QImage();
    update();
}

void PictureView::clear()
{
    transitions_.stop();
    picture_ = QImage();
    heldFrame_ = QImage();
    repaintSuspended_ = false;
    scaledCache_ = QImage();
    update();
}

void PictureView::setFit(const PictureFit& fit)
{
    fit_ = fit;
    scaledCache_ = QImage();
    update();
}

void PictureView::setZoomQuality(int quality)
{
    // Out-of-range values are clamped, so 5 becomes 2 and -1 becomes 0.
    quality_ = qBound(0, quality, 2);
    scaledCache_ = QImage();
    update();
}

void PictureView::setBackground(const QColor& top, const QColor& bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void PictureView::paintBackground(QPainter& painter, const QRect& rect) const
{
    // Equal colours need no gradient.
    if (top_ == bottom_) {
        painter.fillRect(rect, top_);
        return;
    }
    // The gradient runs down the rectangle's height, from top_ at its top edge to bottom_ at its
    // bottom edge.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect, gradient);
}

void PictureView::paintPicture(QPainter& painter, const QSize& size) const
{
    if (picture_.isNull()) return;
    const QRect target = fit_.placement(picture_.size(), size);
    // A picture that already fits exactly is drawn unscaled.
    if (target.size() == picture_.size()) {
        painter.drawImage(target.topLeft(), picture_);
        return;
    }
    if (quality_ == 2) {
        // The best filter is worth a one-off scale; repaints reuse it.
        if (scaledFor_ != target.size() || scaledCache_.isNull()) {
            scaledCache_ = picture_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaledFor_ = target.size();
        }
        painter.drawImage(target.topLeft(), scaledCache_);
        return;
    }
    // Quality 0 draws without smoothing and 1 with it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, quality_ == 1);
    painter.drawImage(target, picture_);
}

void PictureView::paintScaled(QPainter& painter, const QImage& picture, const PictureFit& fit,
                              const QSize& size) const
{
    const QRect target = fit.placement(picture.size(), size);
    // Here any quality of 1 or more smooths, and no copy is kept, since the picture is not the
    // view's own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, quality_ >= 1);
    painter.drawImage(target, picture);
}

QImage PictureView::composedWith(const QImage& picture, const PictureFit& fit, const QSize& size) const
{
    // The background covers the whole image, so it needs no fill first.
    QImage out(size, QImage::Format_RGB32);
    QPainter painter(&out);
    paintBackground(painter, out.rect());
    if (!picture.isNull()) paintScaled(painter, picture, fit, size);
    return out;
}

QImage PictureView::composed(const QSize& size) const
{
    QImage out(size, QImage::Format_RGB32);
    QPainter painter(&out);
    paintBackground(painter, out.rect());
    paintPicture(painter, size);
    return out;
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The order of priority is a running transition frame, then the held frame, then the live
    // picture; both frames are stretched to the widget.
    if (transitions_.isRunning() && !transitions_.frame().isNull()) {
        painter.drawImage(rect(), transitions_.frame());
    } else if (repaintSuspended_ && !heldFrame_.isNull()) {
        painter.drawImage(rect(), heldFrame_);
    } else {
        paintBackground(painter, rect());
        paintPicture(painter, size());
    }
    if (onDrawCanvas) onDrawCanvas(painter, rect());
}

void PictureView::resizeEvent(QResizeEvent*)
{
    // A new size changes the target size, so the scaled copy is dropped.
    scaledCache_ = QImage();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mousePressed(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event);
}
