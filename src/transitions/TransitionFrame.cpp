/*
 * Lets painters work on horizontal bands of one RGB32 frame buffer by wrapping its rows without
 * copying them.
 */
#include "TransitionFrame.h"

FrameRows::FrameRows(QImage& frame)
    : bits_(frame.bits()), stride_(frame.bytesPerLine()), width_(frame.width()), height_(frame.height())
{
}

QImage FrameRows::rowsImage(int y0, int y1) const
{
    return QImage(bits_ + y0 * stride_, width_, y1 - y0, stride_, QImage::Format_RGB32);
}

BandCanvas::BandCanvas(const FrameRows& frame, const Band& band, Kind kind)
    : image_(kind == Kind::Moved ? frame.rowsImage(band.y0, band.y1) : frame.rowsImage(0, frame.height())),
      painter_(&image_), origin_(QTransform::fromTranslate(0, kind == Kind::Moved ? -band.y0 : 0))
{
    // A Moved canvas paints only the band's rows, translated by -y0 so frame coordinates still
    // land correctly. Otherwise the whole frame is clipped to the band.
    if (kind == Kind::Moved)
        painter_.setTransform(origin_);
    else
        painter_.setClipRect(QRect(0, band.y0, frame.width(), band.height()));
}
