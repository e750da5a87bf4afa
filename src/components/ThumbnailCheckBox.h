#pragma once

#include <QRect>

class QPainter;
class QPalette;

// The corner of a cell that holds its check box; the values keep the published order.
enum class CheckBoxPosition
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};
// Where in a cell a click toggles its check box: on the box only, in the band of the cell at the
// box's height, in the half of the cell that holds the box, or anywhere in the cell.
enum class CheckBoxClickArea
{
    OnCheckBox,
    Row,
    Half,
    Cell
};

// Where the check box of a grid cell lies and where clicks toggle it, and how it is drawn.
namespace ThumbnailCheckBox {

constexpr int kSide = 13;

// The box in its corner of a rectangle (the picture's frame, or the cell without a picture),
// `inset` pixels from both edges.
QRect boxRect(const QRect& host, CheckBoxPosition position, int inset);
// The part of the cell in which a click toggles the box.
QRect clickArea(const QRect& cell, const QRect& box, CheckBoxPosition position, CheckBoxClickArea area,
                int inset);
void paint(QPainter& p, const QRect& box, bool checked, const QPalette& palette);

} // namespace ThumbnailCheckBox
