#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "display/MediaPanel.h"

// Draws a media panel: its background (colour or gradient), the video's latest frame at its
// place, the caption where no video covers it, then whatever the owner paints over it (the
// captions of a session). Tells the panel its size.
class MediaPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPanelView(QWidget* parent = nullptr);

    void setPanel(MediaPanel* panel);
    MediaPanel* panel() const { return panel_; }

    // Paints over the panel, given the whole client rectangle.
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
    void paintCaption(QPainter& painter) const;

    QPointer<MediaPanel> panel_;
    QMetaObject::Connection changed_;
};
