/*
 * Paints a MultiImageGrid into this widget and keeps the painting in step with the grid's signals.
 * A changed cell or a moved selection repaints only those cells' paint rectangles, and a layout
 * change drops the cached background and repaints everything. Both paintEvent and render go
 * through paintRegion, which calls paintArea for each rectangle: the slice of the cached
 * background, then the cell pictures in it, then the selection frame. After that, the owner's
 * canvas callback runs once. The grid's visibility signal drives followGrid; once coverView has
 * been called, that also hides or shows the covered view.
 */
#include "MultiImageView.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "display/MultiImageGrid.h"

MultiImageView::MultiImageView(MultiImageGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    setObjectName("MultiImageView");
    // Every paint fills its whole region from the background, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking lets mouseMoved fire without a button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Stays hidden until the grid's visibility signal or coverView shows it.
    hide();
    connect(&grid_, &MultiImageGrid::cellChanged, this, &MultiImageView::updateCell);
    // The old and new cells are repainted only while the frame is drawn; updateCell ignores -1 and
    // other indexes outside the grid.
    connect(&grid_, &MultiImageGrid::selectionChanged, this, [this](int previous, int current) {
        if (!grid_.look().selectionVisible) return;
        updateCell(previous);
        updateCell(current);
    });
    // The background cache is checked only against the size, so a layout change must drop it here
    // or the old background would stay.
    connect(&grid_, &MultiImageGrid::layoutChanged, this, [this] {
        background_ = QImage();
        update();
    });
    connect(&grid_, &MultiImageGrid::visibilityChanged, this, &MultiImageView::followGrid);
}

void MultiImageView::coverView(QWidget* view)
{
    covered_ = view;
    // The view must already have a parent widget; this widget joins it as a sibling.
    QWidget* holder = view->parentWidget();
    setParent(holder);
    setGeometry(holder->rect());
    // The filter follows the parent's resizes so this widget keeps filling it.
    holder->installEventFilter(this);
    // Applies the grid's current visibility at once rather than waiting for its next change.
    followGrid(grid_.isVisible());
}

bool MultiImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parentWidget()) setGeometry(parentWidget()->rect());
    // Returning false lets the parent still handle every event itself.
    return false;
}

void MultiImageView::followGrid(bool visible)
{
    setVisible(visible);
    if (visible) raise();
    // covered_ is a QPointer, so a covered view that was deleted reads as null and is skipped.
    if (covered_) covered_->setVisible(!visible);
}

void MultiImageView::updateCell(int index)
{
    if (index >= 0 && index < grid_.count()) update(grid_.paintRect(index));
}

void MultiImageView::captionsChanged()
{
    // Without canvasRegion the whole client rectangle counts as canvas. The old and new areas are
    // joined so that text moved from the bottom strip to the top strip is cleared below and drawn
    // above.
    const QRegion now = canvasRegion ? canvasRegion(rect()) : QRegion(rect());
    update(now.united(canvasShown_));
    canvasShown_ = now;
}

const QImage& MultiImageView::background()
{
    // The cache is valid while its size matches the widget; resizeEvent and layoutChanged empty
    // it.
    if (background_.size() == size()) return background_;
    const MultiImageGrid::Look& look = grid_.look();
    background_ = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&background_);
    // A wallpaper is tiled by the brush; otherwise equal colours give a solid fill, and differing
    // ones a top-to-bottom gradient.
    if (!look.wallpaper.isNull()) {
        painter.fillRect(background_.rect(), QBrush(look.wallpaper));
    } else if (look.background == look.background2) {
        painter.fillRect(background_.rect(), look.background);
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, look.background);
        gradient.setColorAt(1, look.background2);
        painter.fillRect(background_.rect(), gradient);
    }
    return background_;
}

void MultiImageView::paintArea(QPainter& painter, const QRect& area)
{
    // Copies only the area's slice of the cache, at the same position.
    painter.drawImage(area.topLeft(), background(), area);
    const MultiImageGrid::Look& look = grid_.look();
    // Each picture is drawn unscaled at its picture rectangle's corner.
    for (int i : grid_.cellsIn(area))
        painter.drawImage(grid_.pictureRect(i).topLeft(), grid_.picture(i));
    const int selected = grid_.selected();
    if (look.selectionVisible && selected >= 0 && selected < grid_.count() &&
        grid_.paintRect(selected).intersects(area)) {
        // The frame lies in the gap around the cell, leaving the photo whole.
        const int w = MultiImageGrid::SelectionWidth;
        // For a 100x80 cell at (10,10) with w 3: outer is (7,7) 106x86. The top strip covers rows
        // 7..9, and the bottom strip covers rows 90..92, since outer.bottom() is 92. The side
        // strips cover rows 10..89, which is 86 - 6 = 80 rows.
        const QRect outer = grid_.cellRect(selected).adjusted(-w, -w, w, w);
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), look.selectionColour);
        painter.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), look.selectionColour);
        painter.fillRect(QRect(outer.left(), outer.top() + w, w, outer.height() - 2 * w),
                         look.selectionColour);
        painter.fillRect(QRect(outer.right() - w + 1, outer.top() + w, w, outer.height() - 2 * w),
                         look.selectionColour);
    }
}

void MultiImageView::paintRegion(QPainter& painter, const QRegion& region)
{
    // The clip keeps whole pictures that reach past an area from drawing outside the region.
    painter.setClipRegion(region);
    for (const QRect& area : region)
        paintArea(painter, area);
    // Drawn once over the whole region: text drawn twice would blend its edges darker.
    if (onDrawCanvas) onDrawCanvas(painter, rect());
}

void MultiImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintRegion(painter, event->region());
}

QImage MultiImageView::render(const QRegion& region)
{
    QImage out(size(), QImage::Format_RGB32);
    // Black shows wherever the region does not reach.
    out.fill(Qt::black);
    QPainter painter(&out);
    paintRegion(painter, region);
    return out;
}

void MultiImageView::resizeEvent(QResizeEvent*)
{
    // A new size invalidates the background; the owner hears of it only while the view is shown.
    background_ = QImage();
    if (isVisible() && onResized) onResized();
}

void MultiImageView::mousePressEvent(QMouseEvent* event)
{
    // The raw event is passed to the owner, which decides what a press means.
    Q_EMIT mousePressed(event);
}

void MultiImageView::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event);
}
