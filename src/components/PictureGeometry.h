#pragma once

#include <QImage>
#include <QSize>

// Size and orientation rules shared by the picture decoders.
namespace PictureGeometry {

// The largest power of two up to 8 by which a picture of the stored size can be reduced and still
// cover what a fit into the box shows. An empty box (or one side 0) means full size: 1.
int reductionToFit(const QSize& stored, const QSize& box);

// A stored size divided by a reduction, rounded up as JPEG scaling does.
QSize reducedSize(const QSize& stored, int reduction);

// The most pixels a decoded picture may have: a header claiming more is refused before decoding.
constexpr qint64 kMaxDecodedPixels = qint64(16384) * 16384;
bool fitsDecodeLimit(const QSize& decoded);

// Turns stored pixels into the picture the camera saw, for EXIF orientations 1..8.
QImage oriented(const QImage& image, int exifOrientation);
// The display size of a stored size under an orientation (5..8 swap width and height).
QSize orientedSize(const QSize& stored, int exifOrientation);

} // namespace PictureGeometry
