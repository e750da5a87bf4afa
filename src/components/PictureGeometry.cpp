/*
 * Holds the size arithmetic shared by the decoders: the power-of-two reduction that still covers a
 * fit, the rounded-up reduced size, and the ceiling on decoded pixels. It also turns a picture by
 * its EXIF orientation, and gives the displayed size for that orientation.
 */
#include "PictureGeometry.h"

#include <algorithm>

#include <QTransform>

namespace PictureGeometry {

int reductionToFit(const QSize& stored, const QSize& box)
{
    if (stored.isEmpty() || box.width() <= 0 || box.height() <= 0) return 1;
    // A fit shows the picture at min(box/stored); every stored pixel beyond 1/that is wasted.
    const double needed =
        std::max(double(stored.width()) / box.width(), double(stored.height()) / box.height());
    int reduction = 1;
    // Stored 3000×2000 in a 1000×1000 box needs 3: reduction grows to 2 and stops, because 4 would
    // be over 3.
    while (reduction < 8 && reduction * 2 <= needed)
        reduction *= 2;
    return reduction;
}

QSize reducedSize(const QSize& stored, int reduction)
{
    if (reduction <= 1) return stored;
    // Rounds up: 1001 wide at reduction 2 gives 501.
    return QSize((stored.width() + reduction - 1) / reduction, (stored.height() + reduction - 1) / reduction);
}

bool fitsDecodeLimit(const QSize& decoded)
{
    // The product is taken in 64 bits so that large sides cannot overflow int before the
    // comparison.
    return decoded.width() > 0 && decoded.height() > 0 &&
           qint64(decoded.width()) * decoded.height() <= kMaxDecodedPixels;
}

QImage oriented(const QImage& image, int exifOrientation)
{
    // Orientations 5 to 8 turn the picture by a quarter, and 5 and 7 also mirror it; 1 and unknown
    // values keep it as it is.
    switch (exifOrientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

QSize orientedSize(const QSize& stored, int exifOrientation)
{
    // Only the quarter-turn orientations swap sides, matching oriented.
    return exifOrientation >= 5 && exifOrientation <= 8 ? stored.transposed() : stored;
}

} // namespace PictureGeometry
