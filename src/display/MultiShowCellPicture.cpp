/*
 * Fits a photo into its cell and, when shadows are wanted, puts it on a transparent sprite over a
 * soft shadow. make calls fittedSize, then shadowOf, which builds the shadow from two blurred
 * coverage lines, one across and one down, multiplied pixel by pixel; the photo is then painted
 * over it.
 */
#include "MultiShowCellPicture.h"

#include <vector>

#include <QPainter>

#include "display/MultiImageGrid.h"

namespace {

// Coverage of a blurred step: a run of `length` ones seen through a box blur of radius r applied
// three times (close to a Gaussian of the same reach), sampled over `total` pixels from `start`.
std::vector<float> blurredRun(int total, int start, int length, int radius)
{
    std::vector<float> line(size_t(total), 0.f);
    // Only indices inside 0..total-1 are set, so a run reaching past either end is clipped.
    for (int i = start; i < start + length && i < total; ++i)
        if (i >= 0) line[size_t(i)] = 1.f;
    // Each pass uses a third of the radius, at least 1: ShadowRadius 3 gives r = 1, a 3-pixel box
    // applied three times, which spreads the edge over 3 pixels each way.
    const int r = qMax(1, radius / 3);
    std::vector<float> next(line.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < total; ++i) {
            float sum = 0.f;
            for (int k = -r; k <= r; ++k) {
                const int j = i + k;
                if (j >= 0 && j < total) sum += line[size_t(j)];
            }
            // Samples outside the line count as zero, so coverage fades toward both ends.
            next[size_t(i)] = sum / float(2 * r + 1);
        }
        // This pass's result becomes the next pass's input.
        line.swap(next);
    }
    return line;
}

QImage shadowOf(const QSize& sprite, const QRect& photo)
{
    const int radius = MultiImageGrid::ShadowRadius;
    const int offset = MultiImageGrid::ShadowOffset;
    // The run is moved by the offset, so the shadow falls below and to the right of the photo.
    const std::vector<float> across =
        blurredRun(sprite.width(), photo.left() + offset, photo.width(), radius);
    const std::vector<float> down = blurredRun(sprite.height(), photo.top() + offset, photo.height(), radius);
    QImage shadow(sprite, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < sprite.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        const float dy = down[size_t(y)] * MultiShowCellPicture::ShadowAlpha;
        for (int x = 0; x < sprite.width(); ++x)
            line[x] = qRgba(0, 0, 0, int(dy * across[size_t(x)] + 0.5f)); // black: premultiplied as is
    }
    return shadow;
}

} // namespace

QSize MultiShowCellPicture::fittedSize(const QSize& photo, const QSize& cell)
{
    if (photo.isEmpty() || cell.isEmpty()) return {};
    // A 400x300 photo in a 200x200 cell becomes 200x150; expandedTo keeps at least one pixel when
    // a very thin photo scales to zero.
    QSize fitted = photo.scaled(cell, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

QImage MultiShowCellPicture::make(const QImage& photo, const QSize& cell, bool shadow)
{
    const QSize fitted = fittedSize(photo.size(), cell);
    if (fitted.isEmpty()) return {};
    // A photo already at the fitted size is used as is, without a rescale.
    QImage scaled = fitted == photo.size()
                        ? photo
                        : photo.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // RGB32 carries no alpha, so the photo fully covers the shadow beneath it.
    scaled = scaled.convertToFormat(QImage::Format_RGB32);
    if (!shadow) return scaled;
    const int m = MultiImageGrid::CellMargin;
    const QRect place(QPoint(m, m), fitted);
    // The sprite grows by CellMargin (5) on each side: 200x150 becomes 210x160.
    QImage sprite = shadowOf(fitted + QSize(2 * m, 2 * m), place);
    QPainter painter(&sprite);
    painter.drawImage(place.topLeft(), scaled);
    return sprite;
}
