/*
 * Holds the grid's cell pictures, layout and selection, and turns each change into a signal naming
 * what to repaint: a new look, width, cell size or a clear emits layoutChanged, a new or replaced
 * picture emits cellChanged for its index, and a moved selection emits selectionChanged. Positions
 * are never stored; cellRect, pictureRect and cellsIn all derive them from gridWidth_, cellSize_
 * and the fixed borders, so they always agree.
 */
#include "MultiImageGrid.h"

MultiImageGrid::MultiImageGrid(QObject* parent) : QObject(parent) {}

void MultiImageGrid::setLook(const Look& look)
{
    look_ = look;
    Q_EMIT layoutChanged();
}

void MultiImageGrid::setGridWidth(int columns)
{
    // Zero or negative columns become 1, so cellRect and cellsIn never divide by zero.
    gridWidth_ = qMax(1, columns);
    Q_EMIT layoutChanged();
}

void MultiImageGrid::setCellSize(const QSize& size)
{
    cellSize_ = size;
    Q_EMIT layoutChanged();
}

bool MultiImageGrid::appendBlank()
{
    // An empty or negative cell size adds nothing and returns false, leaving the list unchanged.
    if (cellSize_.width() <= 0 || cellSize_.height() <= 0) return false;
    QImage blank(cellSize_, QImage::Format_RGB888);
    if (blank.isNull()) return false;
    blank.fill(look_.cellBackground);
    pictures_.append(blank);
    // The blank is always the last cell.
    Q_EMIT cellChanged(count() - 1);
    return true;
}

bool MultiImageGrid::setPicture(int index, const QImage& picture)
{
    // A null picture is refused, so the cell keeps what it showed.
    if (index < 0 || index >= count() || picture.isNull()) return false;
    pictures_[index] = picture;
    Q_EMIT cellChanged(index);
    return true;
}

bool MultiImageGrid::select(int index)
{
    if (index < 0 || index >= count()) return false;
    const int previous = selected_;
    selected_ = index;
    // Selecting the cell already selected emits nothing.
    if (previous != index) Q_EMIT selectionChanged(previous, index);
    return true;
}

void MultiImageGrid::clear()
{
    pictures_.clear();
    // No cell is left to select.
    selected_ = -1;
    Q_EMIT layoutChanged();
}

void MultiImageGrid::setVisible(bool visible)
{
    // Setting the same state again emits nothing.
    if (visible == visible_) return;
    visible_ = visible;
    Q_EMIT visibilityChanged(visible);
}

QRect MultiImageGrid::cellRect(int index) const
{
    // With gridWidth 3 and 100x80 cells, index 4 is column 1, row 1, at (10 + 110, 10 + 90) =
    // (120, 100).
    const int column = index % gridWidth_;
    const int row = index / gridWidth_;
    return QRect(HorizBorder + column * (cellSize_.width() + HorizBorder),
                 VertBorder + row * (cellSize_.height() + VertBorder), cellSize_.width(), cellSize_.height());
}

QRect MultiImageGrid::pictureRect(int index) const
{
    const QRect cell = cellRect(index);
    // The index must be in range for at(). A 60x40 picture in that cell lands at (140, 120); a
    // picture larger than the cell gets negative offsets and spills over.
    const QSize size = pictures_.at(index).size();
    return QRect(QPoint(cell.left() + (cell.width() - size.width()) / 2,
                        cell.top() + (cell.height() - size.height()) / 2),
                 size);
}

QList<int> MultiImageGrid::cellsIn(const QRect& area) const
{
    QList<int> out;
    if (cellSize_.isEmpty()) return out;
    const int strideX = cellSize_.width() + HorizBorder;
    const int strideY = cellSize_.height() + VertBorder;
    // The area is widened by CellMargin so cells whose shadow or frame reach in are candidates;
    // the paintRect test below then drops the rest.
    const int firstColumn = qMax(0, (area.left() - HorizBorder - CellMargin) / strideX);
    const int lastColumn = qMin(gridWidth_ - 1, (area.right() - HorizBorder + CellMargin) / strideX);
    // Rounded up so a partly filled last row counts: 7 pictures at width 3 give 3 rows; 0 pictures
    // give lastRow -1 and no loop.
    const int rows = (count() + gridWidth_ - 1) / gridWidth_;
    const int firstRow = qMax(0, (area.top() - VertBorder - CellMargin) / strideY);
    const int lastRow = qMin(rows - 1, (area.bottom() - VertBorder + CellMargin) / strideY);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const int i = r * gridWidth_ + c;
            // The last row's empty tail is skipped.
            if (i < count() && paintRect(i).intersects(area)) out.append(i);
        }
    return out;
}
