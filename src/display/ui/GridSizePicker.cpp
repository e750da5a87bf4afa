/*
 * A modal, frameless grid picker whose choice current_ holds one cell as column + 10 * row, so
 * 0..99 covers the 10 x 10 cells. Showing it squares the cell area, places it on the screen, grabs
 * the mouse and starts a timer that cancels once the pointer leaves. Moves update the choice and a
 * release over a cell accepts it.
 */
#include "GridSizePicker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

const QColor GridSizePicker::Chosen = QColor(0, 0, 255);
const QColor GridSizePicker::Free = QColor(255, 255, 255);

GridSizePicker::GridSizePicker(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("dlgGetGridSize");
    setMouseTracking(true);
    // As designed; the first show trims the cell area to a square of whole ten-pixel steps.
    resize(230, 215);
    // The pointer position is checked every 180 ms, so leaving cancels even when no mouse event
    // arrives.
    tmrLeave.setInterval(LeaveInterval);
    connect(&tmrLeave, &QTimer::timeout, this, [this] {
        if (pointerAway(QCursor::pos())) reject();
    });
}

GridSizePicker::Selection GridSizePicker::showGridSelection(int screenX, int screenY, int rows, int columns,
                                                            QWidget* parent)
{
    GridSizePicker picker(parent);
    picker.setStart(QPoint(screenX, screenY), rows, columns);
    Selection out;
    // On cancel the Selection keeps its defaults: not accepted, with zero columns and rows.
    if (picker.exec() == QDialog::Accepted) out = Selection{true, picker.columns(), picker.rows()};
    return out;
}

void GridSizePicker::setStart(const QPoint& screenPoint, int rows, int columns)
{
    start_ = screenPoint;
    // Both counts are clamped to 1..10; rows 3 and columns 4 give 3 + 10 * 2 = 23, which columns()
    // and rows() read back as 4 and 3.
    current_ = (qBound(1, columns, 10) - 1) + 10 * (qBound(1, rows, 10) - 1);
    update();
}

QRect GridSizePicker::cellArea() const
{
    return rect().adjusted(Margin, Margin, -Margin, -Margin);
}

QRect GridSizePicker::cellRect(int column, int row) const
{
    const QRect area = cellArea();
    // Integer division: pixels left over past the tenth cell are not drawn as cells.
    const int w = area.width() / 10;
    const int h = area.height() / 10;
    return QRect(area.left() + column * w, area.top() + row * h, w, h);
}

QColor GridSizePicker::cellColour(int column, int row) const
{
    return column <= current_ % 10 && row <= current_ / 10 ? Chosen : Free;
}

int GridSizePicker::cellAt(const QPoint& pos) const
{
    const QRect area = cellArea();
    if (!area.contains(pos) || area.width() < 10 || area.height() < 10) return -1;
    // The min keeps those leftover pixels in column or row 9; the size check above keeps the
    // divisor from being zero.
    const int column = qMin(9, (pos.x() - area.left()) / (area.width() / 10));
    const int row = qMin(9, (pos.y() - area.top()) / (area.height() / 10));
    return cellValue(column, row);
}

void GridSizePicker::squareCellArea()
{
    const QRect area = cellArea();
    // Example: at 230 x 215 the area is 222 x 207; the height drops by 7 to 208, the side is 200
    // and the width becomes 230 + 200 - 222 = 208, which gives a 200 x 200 area.
    const int height = this->height() - area.height() % 10;
    const int side = area.height() - area.height() % 10;
    resize(width() + side - area.width(), height);
}

QPoint GridSizePicker::keptOnScreen(const QPoint& wanted, const QSize& form, const QRect& screen)
{
    int left = qMax(screen.left(), wanted.x());
    int top = qMax(screen.top(), wanted.y());
    // Keeps 40 pixels free at the bottom; on a 1920 x 1080 screen a 208 x 208 form wanted at
    // (1800, 1000) moves to (1712, 832).
    if (top + form.height() > screen.top() + screen.height() - 40)
        top = screen.top() + screen.height() - form.height() - 40;
    if (left + form.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - form.width();
    return QPoint(left, top);
}

bool GridSizePicker::pointerAway(const QPoint& global) const
{
    return !frameGeometry().adjusted(-10, -20, 10, 10).contains(global);
}

void GridSizePicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    squareCellArea();
    // Uses the screen under the opening point, else the primary one; with neither, the dialog
    // stays where it is.
    QScreen* screen = QGuiApplication::screenAt(start_);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) move(keptOnScreen(start_, size(), screen->geometry()));
    // Opened from a button press, the pointer is still held by the button; the picker takes it.
    grabMouse();
    tmrLeave.start();
    update();
}

void GridSizePicker::hideEvent(QHideEvent* event)
{
    // Releasing the grab here is needed, or the rest of the application would get no mouse input
    // after the picker closes.
    tmrLeave.stop();
    releaseMouse();
    QDialog::hideEvent(event);
}

void GridSizePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().dark().color());
    // The outline sits one pixel left of and above the cells.
    painter.drawRect(cellArea().adjusted(-1, -1, 0, 0));
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const QRect cell = cellRect(column, row);
            painter.fillRect(cell, cellColour(column, row));
            painter.setPen(QColor(192, 192, 192));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
}

void GridSizePicker::mouseMoveEvent(QMouseEvent* event)
{
    const int value = cellAt(event->position().toPoint());
    // Only a changed cell repaints; a move off the cells keeps the last choice.
    if (value >= 0 && value != current_) {
        current_ = value;
        update();
    }
}

void GridSizePicker::mouseReleaseEvent(QMouseEvent* event)
{
    const int value = cellAt(event->position().toPoint());
    // A release off the cells neither accepts nor cancels; the leave timer or a later release
    // decides.
    if (value < 0) return;
    current_ = value;
    accept();
}
