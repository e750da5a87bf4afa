#pragma once

#include <functional>

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class MultiImageGrid;

// Draws a MultiImageGrid: the background (colour, gradient or tiled wallpaper) from a cache, each
// cell's ready-made picture, the selection frame, then whatever the owner paints over the grid
// (the captions). A changed cell repaints only its own rectangle. Laid over another view, it
// takes that view's place in its parent while the grid is shown.
class MultiImageView : public QWidget
{
    Q_OBJECT
public:
    MultiImageView(MultiImageGrid& grid, QWidget* parent = nullptr);

    // Becomes a sibling of view filling their parent, hiding view while the grid is shown.
    void coverView(QWidget* view);
    // The grid's captions changed: repaints where they were and where they are now.
    void captionsChanged();

    // Paints over the grid, given the whole client rectangle.
    std::function<void(QPainter&, const QRect&)> onDrawCanvas;
    // Where onDrawCanvas draws, within the client rectangle.
    std::function<QRegion(const QRect&)> canvasRegion;
    // The size changed while shown.
    std::function<void()> onResized;

    // What the view shows, drawn the way paintEvent draws it.
    QImage render(const QRegion& region);

Q_SIGNALS:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintRegion(QPainter& painter, const QRegion& region);
    void paintArea(QPainter& painter, const QRect& area);
    const QImage& background();
    void followGrid(bool visible);
    void updateCell(int index);

    MultiImageGrid& grid_;
    QPointer<QWidget> covered_;
    QImage background_; // the background drawn once per size and look
    QRegion canvasShown_;
};
