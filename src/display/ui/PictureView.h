#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QWidget>

#include "display/PictureFit.h"
#include "transitions/TransitionEngine.h"
#include "transitions/TransitionView.h"

// The picture view of the screen-saver window and of the configuration window's preview: a
// picture fitted and centred over a solid or gradient background, the captions painted over it,
// and, while a transition runs, the transition's frames instead.
class PictureView : public QWidget, public TransitionView
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void clear();

    void setFit(const PictureFit& fit);
    const PictureFit& fit() const { return fit_; }
    void setZoomQuality(int quality);                            // 0 no filter, 1 linear, 2 best
    void setBackground(const QColor& top, const QColor& bottom); // a gradient when they differ
    QColor backgroundTop() const { return top_; }
    QColor backgroundBottom() const { return bottom_; }

    // The view as it would look without captions: background and fitted picture.
    QImage composed(const QSize& size) const;
    QImage composed() const { return composed(size()); }
    // The same with another picture and fit, over this view's background.
    QImage composedWith(const QImage& picture, const PictureFit& fit, const QSize& size) const;

    // TransitionView: while a transition runs the view paints its frames.
    TransitionEngine& transitionEngine() override { return transitions_; }
    QImage shownImage() const override { return composed(); }
    void setRepaintSuspended(bool suspended) override;
    bool showsTransition() const { return transitions_.isRunning(); }

    // Paints over the picture (the captions), given the whole client rectangle.
    std::function<void(QPainter&, const QRect&)> onDrawCanvas;

Q_SIGNALS:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintBackground(QPainter& painter, const QRect& rect) const;
    void paintPicture(QPainter& painter, const QSize& size) const;
    void paintScaled(QPainter& painter, const QImage& picture, const PictureFit& fit,
                     const QSize& size) const;

    QImage picture_;
    TransitionEngine transitions_;
    bool repaintSuspended_ = false;
    QImage heldFrame_; // what stays on screen while repaint is held back
    PictureFit fit_;
    int quality_ = 1;
    QColor top_ = Qt::black;
    QColor bottom_ = Qt::black;
    mutable QImage scaledCache_;
    mutable QSize scaledFor_;
};
