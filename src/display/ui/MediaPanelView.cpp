/*
 * Paints the MediaPanel it is given, keeps the panel told of the widget's size and repaints on
 * each changed signal. Mouse presses and moves are only emitted again as signals for the owner to
 * handle.
 */
#include "MediaPanelView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "display/MediaPanel.h"

MediaPanelView::MediaPanelView(QWidget* parent) : QWidget(parent)
{
    setObjectName("MMPanel");
    // paintEvent fills every pixel each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void MediaPanelView::setPanel(MediaPanel* panel)
{
    // Setting the same panel again would add a second connection; a null panel leaves the view
    // painting black.
    if (panel == panel_) return;
    disconnect(changed_);
    panel_ = panel;
    if (!panel) return;
    changed_ = connect(panel, &MediaPanel::changed, this, qOverload<>(&QWidget::update));
    // The panel learns the size at once and on each resize, so its videoRect matches the widget.
    panel->setPanelSize(size());
    update();
}

void MediaPanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (panel_) panel_->setPanelSize(size());
}

void MediaPanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // panel_ is a QPointer, so a deleted panel also ends up here.
    if (!panel_) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    if (panel_->drawGradient) {
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        gradient.setColorAt(0, panel_->backgroundColor);
        gradient.setColorAt(1, panel_->gradientColor2);
        painter.fillRect(rect(), gradient);
    } else {
        painter.fillRect(rect(), panel_->backgroundColor);
    }
    const QImage& frame = panel_->frame();
    const QRect place = panel_->videoRect();
    if (!frame.isNull() && !place.isEmpty())
        painter.drawImage(place, frame);
    else
        paintCaption(painter);
    if (onDrawCanvas) onDrawCanvas(painter, rect());
}

void MediaPanelView::paintCaption(QPainter& painter) const
{
    if (!panel_->showCaption || panel_->caption().isEmpty()) return;
    QFont font = painter.font();
    font.setPointSize(panel_->captionPointSize());
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, panel_->caption());
}

void MediaPanelView::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mousePressed(event);
}

void MediaPanelView::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event);
}
