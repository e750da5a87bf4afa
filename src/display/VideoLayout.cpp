#include "VideoLayout.h"

#include <cmath>

namespace {
// Halves go to the even neighbour, so a 320 x 240 video filling 638 pixels is 478 high, not 479.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

int place(int size, int area, int border, bool center)
{
    return center && size < area ? border + (area - size) / 2 : border;
}
} // namespace

VideoLayout VideoLayout::compute(const Input& in)
{
    VideoLayout out;
    const int w = in.natural.width(), h = in.natural.height();
    if (w <= 0 || h <= 0) return out;
    const int zoom = in.stretch || in.shrink ? in.defaultZoom : in.zoom;
    const int areaW = in.panel.width() - 2 * in.border;
    const int areaH = in.panel.height() - 2 * in.border;
    int zw = roundEven(w * zoom / 100.0);
    int zh = roundEven(h * zoom / 100.0);
    // Proportions equal to the hundredth count as wider: a video with the panel's own proportions
    // fills its width exactly rather than falling a pixel short by its height.
    const bool wider =
        areaH > 0 && zh > 0 && std::lround(100.0 * zw / zh) >= std::lround(100.0 * areaW / areaH);
    if (wider) {
        if ((zw > areaW && in.shrink) || (zw < areaW && in.stretch)) {
            zw = areaW;
            zh = roundEven(double(areaW) * h / w);
        }
    } else if ((zh > areaH && in.shrink) || (zh < areaH && in.stretch)) {
        zh = areaH;
        zw = roundEven(double(areaH) * w / h);
    }
    if (zw < 0 || zw > 30000) zw = areaW;
    if (zh < 0 || zh > 30000) zh = areaH;
    out.rect = QRect(place(zw, areaW, in.border, in.center), place(zh, areaH, in.border, in.center), zw, zh);
    out.zoom = w > 0 ? zw * 100 / w : 100;
    return out;
}
