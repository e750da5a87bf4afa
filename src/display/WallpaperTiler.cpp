/*
 * Works out where each new memory wall's texture tiling starts so that it meets the last wall's
 * tiling, then paints it. next is pure: from the previous start offsets and overhangs it picks a
 * new start on the entering side and measures the new overhangs. tile runs next on the stored
 * state, keeps the result and fills the canvas.
 */
#include "WallpaperTiler.h"

#include <QPainter>

WallpaperTiler::State WallpaperTiler::next(const State& last, int tw, int th, int width, int height,
                                           int direction)
{
    State s = last;
    switch (direction) {
    case 1:
        // Example: width 1000, tile 300, last start 0 reaches 1200, so the overhang is 200; the
        // new start is 200 - 300 = -100, and the column cut at the old right edge shows its
        // remaining part. A zero overhang starts flush at 0.
        s.offsetX = last.overhangX == 0 ? 0 : last.overhangX - tw;
        break;
    case 2:
        s.offsetY = last.overhangY == 0 ? 0 : last.overhangY - th;
        break;
    case 3:
        // Example: width 1000, tile 300, last start 0 gives (1000 % 300) - 300 = -200, so columns
        // sit at -200, 100, 400 and 700 and the last one ends at 1000, where the old wall's first
        // column began.
        s.offsetX = ((width + last.offsetX) % tw) - tw;
        break;
    case 4:
        s.offsetY = ((height + last.offsetY) % th) - th;
        break;
    default:
        s.offsetX = s.offsetY = 0;
        break;
    }
    // The first column and row not drawn, measured past the edges.
    int x = s.offsetX;
    // The overhang always lands in 0 .. tile-1; start -100, width 1000 and tile 300 stop at 1100,
    // an overhang of 100.
    while (x < width)
        x += tw;
    int y = s.offsetY;
    while (y < height)
        y += th;
    s.overhangX = x - width;
    s.overhangY = y - height;
    return s;
}

bool WallpaperTiler::tile(QImage& canvas, const QImage& texture, int direction)
{
    if (texture.isNull() || texture.width() == 0 || texture.height() == 0 || canvas.isNull())
        return false; // "Invalid Source Bitmap": the canvas stays as it is
    const int tw = texture.width();
    const int th = texture.height();
    state_ = next(state_, tw, th, canvas.width(), canvas.height(), direction);
    QPainter painter(&canvas);
    // Source mode replaces the canvas pixels, alpha included, instead of blending a translucent
    // texture over the previous wall.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = state_.offsetY; y < canvas.height(); y += th)
        for (int x = state_.offsetX; x < canvas.width(); x += tw)
            painter.drawImage(x, y, texture);
    return true;
}
