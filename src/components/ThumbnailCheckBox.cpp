/*
 * Places a check box in a corner of a cell's picture frame, works out which part of the cell takes
 * the click that toggles it, and draws it. The corner comes from a CheckBoxPosition; boxRect gives
 * the box, and clickArea then builds on that box.
 */
#include "ThumbnailCheckBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace ThumbnailCheckBox {

namespace {
bool atTop(CheckBoxPosition position)
{
    return position == CheckBoxPosition::TopLeft || position == CheckBoxPosition::TopRight;
}
bool atLeft(CheckBoxPosition position)
{
    return position == CheckBoxPosition::TopLeft || position == CheckBoxPosition::BottomLeft;
}
} // namespace

QRect boxRect(const QRect& host, CheckBoxPosition position, int inset)
{
    // right() is the last pixel, so right() + 1 - inset - kSide leaves exactly `inset` pixels
    // after the box. For example, left 10 and width 100 give right 109 and inset 4, so x is 110 -
    // 4 - 13 = 93.
    const int x = atLeft(position) ? host.left() + inset : host.right() + 1 - inset - kSide;
    const int y = atTop(position) ? host.top() + inset : host.bottom() + 1 - inset - kSide;
    return QRect(x, y, kSide, kSide);
}

QRect clickArea(const QRect& cell, const QRect& box, CheckBoxPosition position, CheckBoxClickArea area,
                int inset)
{
    switch (area) {
    case CheckBoxClickArea::OnCheckBox:
        return box;
    case CheckBoxClickArea::Row: {
        // The band from the cell's edge to just past the box, across the whole cell.
        const int top = atTop(position) ? cell.top() : box.top() - inset;
        const int bottom = atTop(position) ? box.bottom() + inset : cell.bottom();
        return QRect(QPoint(cell.left(), top), QPoint(cell.right(), bottom));
    }
    case CheckBoxClickArea::Half: {
        const int half = cell.height() / 2;
        // With an odd height the bottom half gets the extra row: a height of 101 splits into 50 on
        // top and 51 below.
        return atTop(position) ? QRect(cell.left(), cell.top(), cell.width(), half)
                               : QRect(cell.left(), cell.top() + half, cell.width(), cell.height() - half);
    }
    case CheckBoxClickArea::Cell:
        break;
    }
    return cell;
}

void paint(QPainter& p, const QRect& box, bool checked, const QPalette& palette)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(palette.color(QPalette::Dark));
    p.setBrush(palette.color(QPalette::Base));
    // Shrunk by one so that the outline, drawn without antialiasing, stays inside the kSide
    // square.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen tick(palette.color(QPalette::Text), 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        p.setPen(tick);
        p.setBrush(Qt::NoBrush);
        // Three pixels in, which leaves a 7×7 area for a 13 box. The tick runs from the left
        // middle, down to 40% across the bottom, then up to the top right.
        const QRectF r = QRectF(box).adjusted(3, 3, -3, -3);
        QPainterPath path;
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.left() + r.width() * 0.4, r.bottom());
        path.lineTo(r.right(), r.top());
        p.drawPath(path);
    }
    p.restore();
}

} // namespace ThumbnailCheckBox
