#include "NearestAffine.h"

#include <algorithm>
#include <utility>

#include <QtMath>

namespace {

// A corner of the mapped picture: where it lands (x, y) and where it is read (u, v).
struct Corner
{
    double x, y, u, v;
};

// The fixed-point (16.16) map from frame pixels back to picture pixels.
struct Sampling
{
    qint64 dudx, dvdx, dudy, dvdy, u0, v0;
    QRect source; // the picture pixels that may be read
};

// Rows rowsAhead further down are fetched while this row is drawn; far enough to hide a miss,
// near enough that the fetched lines are still cached when their row comes.
constexpr qint64 rowsAhead = 6;

// One trapezoid of the mapped quad, between two edges (each given by its top and bottom corner)
// and the rows of topY to bottomY. Each row runs from the left edge to the right edge at the
// row's middle, both followed in 16.16 steps from the first row drawn.
void drawTrapezoid(const FrameRows& out, const QRect& clip, const QImage& picture, const Sampling& s,
                   const Corner& leftTop, const Corner& leftBottom, const Corner& rightTop,
                   const Corner& rightBottom, double topY, double bottomY)
{
    const qint64 fromY = std::max<qint64>(qRound(topY), clip.top());
    const qint64 toY = std::min<qint64>(qRound(bottomY), qint64(clip.top()) + clip.height());
    if (fromY >= toY) return;
    const double leftSlope = (leftBottom.x - leftTop.x) / (leftBottom.y - leftTop.y);
    const double rightSlope = (rightBottom.x - rightTop.x) / (rightBottom.y - rightTop.y);
    const qint64 leftStep = qint64(leftSlope * 0x10000), rightStep = qint64(rightSlope * 0x10000);
    qint64 left = qint64((leftTop.x + (0.5 + double(fromY) - leftTop.y) * leftSlope + 0.5) * 0x10000);
    qint64 right = qint64((rightTop.x + (0.5 + double(fromY) - rightTop.y) * rightSlope + 0.5) * 0x10000);

    const qint64 u1 = s.source.left(), u2 = s.source.right(), v1 = s.source.top(), v2 = s.source.bottom();
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    auto pixelAt = [&](qint64 u, qint64 v) {
        return reinterpret_cast<const quint32*>(bits + std::clamp(v >> 16, v1, v2) * stride) +
               std::clamp(u >> 16, u1, u2);
    };
    auto inside = [&](qint64 u, qint64 v) {
        const qint64 iu = u >> 16, iv = v >> 16;
        return iu >= u1 && iu <= u2 && iv >= v1 && iv <= v2;
    };
    for (qint64 y = fromY; y < toY; ++y, left += leftStep, right += rightStep) {
        const qint64 x0 = std::max<qint64>(left >> 16, clip.left());
        const qint64 x1 = std::min<qint64>(right >> 16, qint64(clip.left()) + clip.width());
        if (x0 >= x1) continue;
        const qint64 u = x0 * s.dudx + y * s.dudy + s.u0, v = x0 * s.dvdx + y * s.dvdy + s.v0;
        // A cache line holds 16 pixels; one fetch per 8 covers any slant.
        const qint64 aheadU = u + rowsAhead * s.dudy, aheadV = v + rowsAhead * s.dvdy;
        for (qint64 i = 0; i < x1 - x0; i += 8)
            __builtin_prefetch(pixelAt(aheadU + i * s.dudx, aheadV + i * s.dvdx));
        // Only the ends of a row can fall outside the picture (u and v are linear in x), so the
        // pixels between are read unchecked.
        quint32* line = out.row(int(y));
        qint64 x = x0, pu = u, pv = v;
        for (; x < x1 && !inside(pu, pv); ++x, pu += s.dudx, pv += s.dvdx)
            line[x] = *pixelAt(pu, pv);
        qint64 end = x1, eu = u + (x1 - 1 - x0) * s.dudx, ev = v + (x1 - 1 - x0) * s.dvdx;
        for (; end > x && !inside(eu, ev); --end, eu -= s.dudx, ev -= s.dvdx) {
        }
        for (; x < end; ++x, pu += s.dudx, pv += s.dvdx)
            line[x] = reinterpret_cast<const quint32*>(bits + (pv >> 16) * stride)[pu >> 16];
        for (; x < x1; ++x, pu += s.dudx, pv += s.dvdx)
            line[x] = *pixelAt(pu, pv);
    }
}

// One axis of what the painter hands on for drawImage(point, picture, source): the source span
// [from, from + span) cut to the picture's [0, limit), the target span [at, at + length) cut by as much.
void cutAxis(double& at, double& length, double& from, double& span, int limit)
{
    if (from < 0) {
        const double r = from * length / span;
        at -= r;
        length += r;
        span += from;
        from = 0;
    }
    if (span + from > limit) {
        const double d = span - (limit - from);
        const double r = d * length / span;
        span -= d;
        length -= r;
    }
}

// The target and the source as the painter cuts them to the picture; false when nothing is left.
bool cutToPicture(const QImage& picture, const QRectF& source, QRectF& target, QRectF& cut)
{
    double x = source.x(), y = source.y(), w = source.width(), h = source.height();
    double sx = x, sy = y, sw = w, sh = h;
    cutAxis(x, w, sx, sw, picture.width());
    cutAxis(y, h, sy, sh, picture.height());
    if (w == 0 || h == 0 || sw <= 0 || sh <= 0) return false;
    target = QRectF(x, y, w, h);
    cut = QRectF(sx, sy, sw, sh);
    return true;
}

} // namespace

bool drawNearestAffine(const FrameRows& out, const QRect& clip, const QImage& picture, const QTransform& map,
                       const QRectF& source)
{
    if (picture.format() != QImage::Format_RGB32) return false;
    if (map.type() <= QTransform::TxScale || !map.isAffine()) return false;
    QRectF target, cut;
    if (!cutToPicture(picture, source, target, cut) || target.isEmpty()) return true;
    const QRectF bounds = map.mapRect(target);
    const double limit = 0x7fff;
    if (bounds.width() < 16 || bounds.height() < 16 || bounds.left() < -limit || bounds.top() < -limit ||
        bounds.right() > limit || bounds.bottom() > limit || target.width() > limit || target.height() > limit)
        return false;

    // The corners, the topmost first, then on round so that the second lies left of the fourth.
    enum { TopLeft, TopRight, BottomRight, BottomLeft };
    Corner c[4];
    c[TopLeft].u = c[BottomLeft].u = cut.left();
    c[TopRight].u = c[BottomRight].u = cut.right();
    c[TopLeft].v = c[TopRight].v = cut.top();
    c[BottomLeft].v = c[BottomRight].v = cut.bottom();
    map.map(target.left(), target.top(), &c[TopLeft].x, &c[TopLeft].y);
    map.map(target.right(), target.top(), &c[TopRight].x, &c[TopRight].y);
    map.map(target.left(), target.bottom(), &c[BottomLeft].x, &c[BottomLeft].y);
    map.map(target.right(), target.bottom(), &c[BottomRight].x, &c[BottomRight].y);
    int top = 0;
    for (int i = 1; i < 4; ++i)
        if (c[i].y < c[top].y) top = i;
    std::rotate(c, c + top, c + 4);
    if ((c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[3].x - c[0].x) * (c[1].y - c[0].y) > 0) std::swap(c[1], c[3]);

    // Picture coordinates as a linear function of frame coordinates, from two sides of the quad.
    const Corner a{c[1].x - c[0].x, c[1].y - c[0].y, c[1].u - c[0].u, c[1].v - c[0].v};
    const Corner b{c[2].x - c[0].x, c[2].y - c[0].y, c[2].u - c[0].u, c[2].v - c[0].v};
    const double det = a.x * b.y - a.y * b.x;
    if (det == 0) return true;
    const double inv = 1.0 / det;
    const double m11 = (a.u * b.y - a.y * b.u) * inv, m12 = (a.x * b.u - a.u * b.x) * inv;
    const double m21 = (a.v * b.y - a.y * b.v) * inv, m22 = (a.x * b.v - a.v * b.x) * inv;
    const double mdx = c[0].u - m11 * c[0].x - m12 * c[0].y, mdy = c[0].v - m21 * c[0].x - m22 * c[0].y;
    Sampling s;
    s.dudx = int(m11 * 0x10000);
    s.dvdx = int(m21 * 0x10000);
    s.dudy = int(m12 * 0x10000);
    s.dvdy = int(m22 * 0x10000);
    s.u0 = qCeil((0.5 * m11 + 0.5 * m12 + mdx) * 0x10000) - 1;
    s.v0 = qCeil((0.5 * m21 + 0.5 * m22 + mdy) * 0x10000) - 1;
    const int x1 = qFloor(cut.left()), y1 = qFloor(cut.top()), x2 = qCeil(cut.right()), y2 = qCeil(cut.bottom());
    s.source = QRect(x1, y1, x2 - x1, y2 - y1);

    const QRect rows = clip.intersected(QRect(0, 0, out.width(), out.height()));
    auto part = [&](const Corner& lt, const Corner& lb, const Corner& rt, const Corner& rb, double y0, double y1) {
        drawTrapezoid(out, rows, picture, s, lt, lb, rt, rb, y0, y1);
    };
    if (c[1].y < c[3].y) {
        part(c[0], c[1], c[0], c[3], c[0].y, c[1].y);
        part(c[1], c[2], c[0], c[3], c[1].y, c[3].y);
        part(c[1], c[2], c[3], c[2], c[3].y, c[2].y);
    } else {
        part(c[0], c[1], c[0], c[3], c[0].y, c[3].y);
        part(c[0], c[1], c[3], c[2], c[3].y, c[1].y);
        part(c[1], c[2], c[3], c[2], c[1].y, c[2].y);
    }
    return true;
}
