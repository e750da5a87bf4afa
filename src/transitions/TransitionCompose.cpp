// Shared drawing steps of the transition families: geometry helpers, copies, composition of the
// two pictures through rectangles or outlines, and per-pixel blends.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>

#include "TransitionState.h"

namespace transition {

double ease(double p)
{
    p = std::clamp(p, 0.0, 1.0);
    return p * p * (3 - 2 * p);
}

double window(double p, double start, double length)
{
    if (length <= 0) return p >= start ? 1.0 : 0.0;
    return std::clamp((p - start) / length, 0.0, 1.0);
}

QSize canonicalSize(TransitionSide side, int w, int h)
{
    return isHorizontal(side) ? QSize(w, h) : QSize(h, w);
}

int sideAxisLength(TransitionSide side, int w, int h)
{
    return canonicalSize(side, w, h).width();
}

QTransform sideTransform(TransitionSide side, int w, int h)
{
    switch (side) {
    case TransitionSide::Right:
        return QTransform(-1, 0, 0, 1, w, 0);
    case TransitionSide::Top:
        return QTransform(0, 1, 1, 0, 0, 0);
    case TransitionSide::Bottom:
        return QTransform(0, -1, 1, 0, 0, h);
    case TransitionSide::Left:
        break;
    }
    return QTransform();
}

QTransform cornerTransform(TransitionCorner corner, int w, int h)
{
    const bool right = isRight(corner), bottom = isBottom(corner);
    return QTransform(right ? -1 : 1, 0, 0, bottom ? -1 : 1, right ? w : 0, bottom ? h : 0);
}

void copyImage(const QImage& src, QImage& out)
{
    const qsizetype n = std::min(src.sizeInBytes(), out.sizeInBytes());
    if (src.bytesPerLine() == out.bytesPerLine()) {
        std::memcpy(out.bits(), src.constBits(), size_t(n));
        return;
    }
    const int rowBytes = std::min(src.bytesPerLine(), out.bytesPerLine());
    for (int y = 0; y < std::min(src.height(), out.height()); ++y)
        std::memcpy(out.scanLine(y), src.constScanLine(y), size_t(rowBytes));
}

void copyRect(const QImage& src, QImage& out, const QRect& rect)
{
    const QRect r = rect.intersected(out.rect());
    if (r.isEmpty()) return;
    const size_t bytes = size_t(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(reinterpret_cast<quint32*>(out.scanLine(y)) + r.left(),
                    reinterpret_cast<const quint32*>(src.constScanLine(y)) + r.left(), bytes);
}

static qreal edgeAlpha(double p)
{
    return 0.75 * std::sin(M_PI * std::clamp(p, 0.0, 1.0));
}

static QPen edgePen(const TransitionState&, double p)
{
    QColor c(255, 255, 255);
    c.setAlphaF(edgeAlpha(p));
    QPen pen(c, 1);
    pen.setCosmetic(true); // one pixel: Qt's fast line drawer
    return pen;
}

void edgeLine(QPainter& g, const TransitionState& s, double p, const QPainterPath& path)
{
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(edgePen(s, p));
    g.setBrush(Qt::NoBrush);
    g.drawPath(path);
}

void edgeRects(QPainter& g, const TransitionState& s, double p, const std::vector<QRect>& rects)
{
    g.setPen(edgePen(s, p));
    g.setBrush(Qt::NoBrush);
    for (const QRect& r : rects)
        if (!r.isEmpty()) g.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
}

void composeRects(const TransitionState& s, double p, const std::vector<QRect>& toRects, QImage& out)
{
    copyImage(s.from, out);
    for (const QRect& r : toRects)
        copyRect(s.to, out, r);
    if (s.setup.alternative) {
        QPainter g(&out);
        edgeRects(g, s, p, toRects);
    }
}

void composePath(const TransitionState& s, double p, const QPainterPath& path, bool pathHoldsFrom,
                 QImage& out)
{
    copyImage(pathHoldsFrom ? s.to : s.from, out);
    QPainter g(&out);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(pathHoldsFrom ? s.fromBrush : s.toBrush);
    g.drawPath(path);
    if (s.setup.alternative) edgeLine(g, s, p, path);
}

static inline quint32 blendPixel(quint32 a, quint32 b, quint32 t);

void composeMask(const TransitionState& s, double p, const std::vector<MaskFill>& fills, bool baseIsTarget,
                 QImage& out, bool edgeLines)
{
    const int mw = (s.w + 1) / 2, mh = (s.h + 1) / 2;
    QImage mask(mw, mh, QImage::Format_Alpha8);
    mask.fill(baseIsTarget ? QColor(0, 0, 0, 255) : QColor(0, 0, 0, 0));
    {
        QPainter g(&mask);
        g.setRenderHint(QPainter::Antialiasing);
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.setPen(Qt::NoPen);
        g.scale(0.5, 0.5);
        for (const MaskFill& f : fills) {
            g.setBrush(f.target ? QColor(0, 0, 0, 255) : QColor(0, 0, 0, 0));
            g.drawPath(f.path);
        }
    }
    // Bilinear reading of the half-size mask. Runs where the mask is wholly one picture are
    // found on the half-size rows and copied; only the edges between are blended.
    std::vector<int> left(size_t(s.w)), weight(size_t(s.w));
    for (int x = 0; x < s.w; ++x) {
        const double fx = std::max(0.0, x * 0.5 - 0.25);
        left[size_t(x)] = std::min(mw - 1, int(fx));
        weight[size_t(x)] = int((fx - int(fx)) * 256);
    }
    for (int y = 0; y < s.h; ++y) {
        const double fy = std::max(0.0, y * 0.5 - 0.25);
        const int r0 = std::min(mh - 1, int(fy)), r1 = std::min(mh - 1, r0 + 1);
        const int wy = int((fy - int(fy)) * 256);
        const quint8* m0 = mask.constScanLine(r0);
        const quint8* m1 = mask.constScanLine(r1);
        const quint32* pf = reinterpret_cast<const quint32*>(s.from.constScanLine(y));
        const quint32* pt = reinterpret_cast<const quint32*>(s.to.constScanLine(y));
        quint32* po = reinterpret_cast<quint32*>(out.scanLine(y));
        auto blendSpan = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                const int i0 = left[size_t(x)], i1 = std::min(mw - 1, i0 + 1), wx = weight[size_t(x)];
                const int top = m0[i0] * (256 - wx) + m0[i1] * wx;
                const int bottom = m1[i0] * (256 - wx) + m1[i1] * wx;
                const int v = (top * (256 - wy) + bottom * wy) >> 16;
                po[x] = v == 0     ? pf[x]
                        : v >= 255 ? pt[x]
                                   : blendPixel(pf[x], pt[x], quint32(v) + quint32(v >> 7));
            }
        };
        int cursor = 0;
        for (int i = 0; i < mw;) {
            const quint8 v = m0[i];
            if ((v != 0 && v != 255) || m1[i] != v) {
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < mw && m0[j] == v && m1[j] == v)
                ++j;
            // Output pixels whose two taps both lie in [i, j).
            const int a = i == 0 ? 0 : 2 * i + 1;
            const int b = std::min(s.w - 1, j == mw ? s.w - 1 : 2 * j - 2);
            if (b >= a && a >= cursor) {
                blendSpan(cursor, a);
                std::memcpy(po + a, (v ? pt : pf) + a, size_t(b - a + 1) * 4);
                cursor = b + 1;
            }
            i = j;
        }
        blendSpan(cursor, s.w);
    }
    if (s.setup.alternative && edgeLines) {
        QPainter g(&out);
        for (const MaskFill& f : fills)
            edgeLine(g, s, p, f.path);
    }
}

static inline quint32 blendPixel(quint32 a, quint32 b, quint32 t)
{
    const quint32 u = 256 - t;
    const quint32 rb = (((a & 0xff00ff) * u + (b & 0xff00ff) * t) >> 8) & 0xff00ff;
    const quint32 g = (((a & 0x00ff00) * u + (b & 0x00ff00) * t) >> 8) & 0x00ff00;
    return 0xff000000u | rb | g;
}

void blendRows(const QImage& a, const QImage& b, int t256, QImage& out, int y0, int y1)
{
    const int w = out.width();
    const quint32 t = quint32(std::clamp(t256, 0, 256));
    for (int y = y0; y < y1; ++y) {
        const quint32* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const quint32* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        quint32* po = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            po[x] = blendPixel(pa[x], pb[x], t);
    }
}

void scaleRows(const QImage& a, int t256, QImage& out, int y0, int y1)
{
    const int w = out.width();
    const quint32 t = quint32(std::clamp(t256, 0, 256));
    for (int y = y0; y < y1; ++y) {
        const quint32* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        quint32* po = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 v = pa[x];
            po[x] = 0xff000000u | ((((v & 0xff00ff) * t) >> 8) & 0xff00ff) |
                    ((((v & 0x00ff00) * t) >> 8) & 0x00ff00);
        }
    }
}

void renderFade(const TransitionState& s, double p, QImage& out)
{
    // The alternative cross fade dips a little toward dark mid-way.
    const int kind = s.plan.a;
    if (kind == 0) {
        blendRows(s.from, s.to, int(std::lround(p * 256)), out, 0, s.h);
        if (s.setup.alternative) scaleRows(out, int(256 * (1 - 0.3 * std::sin(M_PI * p))), out, 0, s.h);
        return;
    }
    // Through black: out then in share the time; a plain fade out cuts in at the very end, a
    // plain fade in starts from a quick cut to black.
    double split = kind == 1 ? 0.5 : kind == 2 ? 0.85 : 0.15;
    if (s.setup.alternative) split = kind == 1 ? 0.4 : kind == 2 ? 0.7 : 0.3;
    if (p < split)
        scaleRows(s.from, int(std::lround((1 - p / split) * 256)), out, 0, s.h);
    else
        scaleRows(s.to, int(std::lround((p - split) / (1 - split) * 256)), out, 0, s.h);
}

// Speckled and soft wipes: a band of width `band` moving from the side; behind it the target,
// ahead the starting picture, inside it a dissolve or a blend.
void renderPixelWipe(const TransitionState& s, double p, QImage& out)
{
    const TransitionSide side = s.plan.side();
    const bool soft = s.plan.family == TransitionFamily::SoftWipe;
    const int length = sideAxisLength(side, s.w, s.h);
    const double bandFraction = soft ? (s.setup.alternative ? 0.4 : 0.2) : 0.25;
    const double band = std::max(4.0, length * bandFraction);
    const double front = p * (length + band) - band; // target up to front, band ahead of it
    const int grain = (!soft && s.setup.alternative) ? 2 : 0;
    const bool horizontal = isHorizontal(side);
    const bool reversed = isFar(side);

    // Level 0..256 of the target at a distance d along the motion axis.
    auto level = [&](double d) -> int {
        const double l = (d - front) / band;
        if (l <= 0) return 256;
        if (l >= 1) return 0;
        return int((1 - l) * 256);
    };

    for (int y = 0; y < s.h; ++y) {
        const quint32* pf = reinterpret_cast<const quint32*>(s.from.constScanLine(y));
        const quint32* pt = reinterpret_cast<const quint32*>(s.to.constScanLine(y));
        quint32* po = reinterpret_cast<quint32*>(out.scanLine(y));
        const quint8* noiseRow = s.noise.data() + (((y >> grain) & 255) << 8);
        if (!horizontal) {
            const int t = level(reversed ? (s.h - 1 - y) : y);
            if (t >= 256 || t <= 0) {
                std::memcpy(po, t >= 256 ? pt : pf, size_t(s.w) * 4);
                continue;
            }
            if (soft) {
                for (int x = 0; x < s.w; ++x)
                    po[x] = blendPixel(pf[x], pt[x], quint32(t));
            } else {
                for (int x = 0; x < s.w; ++x)
                    po[x] = noiseRow[(x >> grain) & 255] < t ? pt[x] : pf[x];
            }
            continue;
        }
        // Along x: full spans are copied, only the band is worked per pixel.
        const int a = std::clamp(int(std::floor(front)), 0, s.w);
        const int b = std::clamp(int(std::ceil(front + band)), 0, s.w);
        int lo = a, hi = b; // band in canonical x
        int doneTo = lo, doneFrom = s.w - hi;
        if (!reversed) {
            std::memcpy(po, pt, size_t(doneTo) * 4);
            std::memcpy(po + hi, pf + hi, size_t(doneFrom) * 4);
        } else {
            std::memcpy(po + s.w - doneTo, pt + s.w - doneTo, size_t(doneTo) * 4);
            std::memcpy(po, pf, size_t(doneFrom) * 4);
        }
        for (int cx = lo; cx < hi; ++cx) {
            const int x = reversed ? s.w - 1 - cx : cx;
            const int t = level(cx);
            if (soft)
                po[x] = blendPixel(pf[x], pt[x], quint32(t));
            else
                po[x] = noiseRow[(x >> grain) & 255] < t ? pt[x] : pf[x];
        }
    }
}

void renderRandomPoints(const TransitionState& s, double p, QImage& out)
{
    const int t = int(std::lround(p * 256));
    const int grain = s.setup.alternative ? 1 : 0;
    for (int y = 0; y < s.h; ++y) {
        const quint32* pf = reinterpret_cast<const quint32*>(s.from.constScanLine(y));
        const quint32* pt = reinterpret_cast<const quint32*>(s.to.constScanLine(y));
        quint32* po = reinterpret_cast<quint32*>(out.scanLine(y));
        const quint8* noiseRow = s.noise.data() + (((y >> grain) & 255) << 8);
        for (int x = 0; x < s.w; ++x)
            po[x] = noiseRow[(x >> grain) & 255] < t ? pt[x] : pf[x];
    }
}

} // namespace transition
