/*
 * Computes a centred rectangle for a picture, choosing fit-to-view scaling or the zoom percentage
 * by comparing the two sizes.
 */
#include "PictureFit.h"

#include <cmath>

QRect PictureFit::placement(const QSize& picture, const QSize& view) const
{
    if (picture.isEmpty() || view.isEmpty()) return {};
    const bool larger = picture.width() > view.width() || picture.height() > view.height();
    // A picture equal to the view in one side and smaller in the other counts as neither, so it
    // gets the zoom.
    const bool smaller = picture.width() < view.width() && picture.height() < view.height();
    QSize size;
    if ((larger && autoShrink) || (smaller && autoStretch)) {
        size = picture.scaled(view, Qt::KeepAspectRatio);
    } else {
        const double z = zoomPercent > 0 ? zoomPercent / 100.0 : 1.0;
        size = QSize(int(std::lround(picture.width() * z)), int(std::lround(picture.height() * z)));
    }
    // Guards against a zero-sized result from a tiny zoom.
    size = size.expandedTo(QSize(1, 1));
    return QRect(QPoint((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

int PictureFit::zoomCode(bool stretch, bool shrink)
{
    if (stretch && shrink) return -5;
    if (stretch) return -4;
    if (shrink) return -3;
    return -1;
}
