#pragma once

#include <QImage>
#include <QPainter>

#include "BandPool.h"

// The frame being drawn, addressed by rows: made on the calling thread (where the image is
// detached once), then read by the band workers, which never touch the image's sharing.
class FrameRows
{
public:
    explicit FrameRows(QImage& frame);

    int width() const { return width_; }
    int height() const { return height_; }
    quint32* row(int y) const { return reinterpret_cast<quint32*>(bits_ + y * stride_); }
    // The rows [y0, y1) as an image of their own, sharing the frame's memory.
    QImage rowsImage(int y0, int y1) const;

private:
    uchar* bits_;
    qsizetype stride_;
    int width_;
    int height_;
};

// A painter for one band whose coordinates are the whole frame's. It draws exactly the pixels of
// the band's rows that a painter on the whole frame would draw, in one of two ways:
// - Clipped: on the whole frame, clipped to the band. Exact for everything, but every outline
//   is filled in full again for each band, so this is for lines and pictures.
// - Moved: on the band's rows alone, moved by the band's top. Fills cost only their share of
//   the frame and come out the same; the stroker of thin lines starts its steps at the edge of
//   the device, so lines drawn this way may differ by a little at the band's edges.
class BandCanvas
{
public:
    enum class Kind
    {
        Clipped,
        Moved
    };
    BandCanvas(const FrameRows& frame, const Band& band, Kind kind = Kind::Clipped);
    QPainter& painter() { return painter_; }
    // The painter's own transform; a drawing that sets a transform of its own puts it before this.
    const QTransform& origin() const { return origin_; }

private:
    QImage image_;
    QPainter painter_;
    QTransform origin_;
};
