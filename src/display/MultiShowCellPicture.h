#pragma once

#include <QImage>
#include <QSize>

// A photo made ready for its grid cell: fitted into the cell with its proportions kept and, when
// shadows are on, set on a transparent sprite with a soft shadow below and to the right. Made on
// a worker thread, so the view only copies it.
class MultiShowCellPicture
{
public:
    static QSize fittedSize(const QSize& photo, const QSize& cell);
    // Null when the photo or the cell is empty. With a shadow the picture is larger than the photo
    // by CellMargin on every side and the photo sits at (CellMargin, CellMargin).
    static QImage make(const QImage& photo, const QSize& cell, bool shadow);
    // How dark the shadow is at its core (0..255).
    static constexpr int ShadowAlpha = 150;
};
