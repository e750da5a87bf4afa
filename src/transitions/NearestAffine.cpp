#include "NearestAffine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <utility>

#include <QPainterPath>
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
constexpr qint64 rowsAhead = 4;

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
    const qint64 fetchEvery = std::clamp<qint64>(0x100000 / std::max<qint64>(1, std::abs(s.dudx)), 1, 16);
    const bool longRuns = std::abs(s.dvdx) < 0x10000 / 16;
    for (qint64 y = fromY; y < toY; ++y, left += leftStep, right += rightStep) {
        const qint64 x0 = std::max<qint64>(left >> 16, clip.left());
        const qint64 x1 = std::min<qint64>(right >> 16, qint64(clip.left()) + clip.width());
        if (x0 >= x1) continue;
        const qint64 u = x0 * s.dudx + y * s.dudy + s.u0, v = x0 * s.dvdx + y * s.dvdy + s.v0;
        // One fetch per cache line of 16 pixels.
        const qint64 aheadU = u + rowsAhead * s.dudy, aheadV = v + rowsAhead * s.dvdy;
        for (qint64 i = 0; i < x1 - x0; i += fetchEvery)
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
        // In runs along one picture row where a shallow slant changes rows only every so many
        // pixels (working out a run's length costs a division).
        while (x < end && longRuns) {
            const quint32* row = reinterpret_cast<const quint32*>(bits + (pv >> 16) * stride);
            qint64 n = end - x;
            if (s.dvdx > 0)
                n = std::min(n, (((pv >> 16) + 1) * 0x10000 - pv + s.dvdx - 1) / s.dvdx);
            else if (s.dvdx < 0)
                n = std::min(n, ((pv >> 16) * 0x10000 - 1 - pv + s.dvdx + 1) / s.dvdx);
            for (const qint64 stop = x + n; x < stop; ++x, pu += s.dudx)
                line[x] = row[pu >> 16];
            pv += n * s.dvdx;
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

// A target of 16 pixels or more either way: the painter splits the mapped rectangle into
// trapezoids and follows the picture through them in 16.16 steps.
void drawTransformed(const FrameRows& out, const QRect& rows, const QImage& picture, const QTransform& map,
                     const QRectF& target, const QRectF& cut)
{
    // The corners, the topmost first, then on round so that the second lies left of the fourth.
    enum
    {
        TopLeft,
        TopRight,
        BottomRight,
        BottomLeft
    };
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
    if ((c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[3].x - c[0].x) * (c[1].y - c[0].y) > 0)
        std::swap(c[1], c[3]);

    // Picture coordinates as a linear function of frame coordinates, from two sides of the quad.
    const Corner a{c[1].x - c[0].x, c[1].y - c[0].y, c[1].u - c[0].u, c[1].v - c[0].v};
    const Corner b{c[2].x - c[0].x, c[2].y - c[0].y, c[2].u - c[0].u, c[2].v - c[0].v};
    const double det = a.x * b.y - a.y * b.x;
    if (det == 0) return;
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
    const int x1 = qFloor(cut.left()), y1 = qFloor(cut.top()), x2 = qCeil(cut.right()),
              y2 = qCeil(cut.bottom());
    s.source = QRect(x1, y1, x2 - x1, y2 - y1);

    auto part = [&](const Corner& lt, const Corner& lb, const Corner& rt, const Corner& rb, double y0,
                    double y1) { drawTrapezoid(out, rows, picture, s, lt, lb, rt, rb, y0, y1); };
    if (c[1].y < c[3].y) {
        part(c[0], c[1], c[0], c[3], c[0].y, c[1].y);
        part(c[1], c[2], c[0], c[3], c[1].y, c[3].y);
        part(c[1], c[2], c[3], c[2], c[3].y, c[2].y);
    } else {
        part(c[0], c[1], c[0], c[3], c[0].y, c[3].y);
        part(c[0], c[1], c[3], c[2], c[3].y, c[1].y);
        part(c[1], c[2], c[3], c[2], c[1].y, c[2].y);
    }
}

// An edge of an outline as the painter's scan converter keeps it: its crossing of the first row's
// middle in 16.16, its step per row, and its rows.
struct Edge
{
    qint64 x, step;
    int top, bottom;
};

// The edge from a to b (in 1/64 pixel), over the rows [top, bottom] it spans there.
std::optional<Edge> edgeOf(QPoint a, QPoint b, int top, int bottom)
{
    if (a.y() > b.y()) std::swap(a, b);
    const int first = std::max(top, (a.y() + 32) >> 6), last = std::min(bottom, (b.y() - 32) >> 6);
    if (first > last) return std::nullopt;
    const qint64 ax = 0x8000 + qint64(a.x()) * 1024;
    if (b.x() == a.x()) return Edge{ax, 0, first, last};
    const double slope = (b.x() - a.x()) / double(b.y() - a.y());
    const qint64 step = qint64(slope * 65536.);
    const qint64 x = ax + ((step * ((qint64(first) << 16) + 0x8000 - qint64(a.y()) * 1024)) >> 16);
    return Edge{x, step, first, last};
}

QPoint toSixtyFourths(const QPainterPath::Element& e)
{
    return QPoint(int(long(e.x * 64)), int(long(e.y * 64)));
}

// A target under 16 pixels either way: the painter fills the mapped rectangle as an outline (row
// by row between its edges) and reads each run of pixels through the inverse map from the middle
// of the run's first pixel, in 16.16 steps where the map's numbers are small, else in doubles.
bool drawOutlined(const FrameRows& out, const QRect& rows, const QImage& picture, const QTransform& map,
                  const QRectF& target, const QRectF& cut)
{
    QPainterPath rectangle;
    rectangle.addRect(target);
    const QPainterPath outline = map.map(rectangle);
    const QRectF bounds = outline.controlPointRect();
    // Edges that reach the frame's sides are cut there by rules of their own; those stay the painter's.
    if (!(bounds.left() >= 2 && bounds.right() <= out.width() - 2)) return false;
    const int top = std::max(rows.top(), int(bounds.top() + 0.5));
    const int bottom = std::min(rows.bottom(), int(bounds.bottom() - 0.5));
    if (top > bottom) return true;
    std::vector<Edge> edges;
    const int n = outline.elementCount();
    for (int i = 1; i <= n; ++i) {
        const QPoint a = toSixtyFourths(outline.elementAt(i - 1)),
                     b = toSixtyFourths(outline.elementAt(i % n));
        if (i == n && a == b) break;
        if (auto e = edgeOf(a, b, top, bottom)) edges.push_back(*e);
    }

    QTransform placed = map;
    placed.translate(target.x(), target.y());
    placed.translate(-cut.x(), -cut.y());
    const QTransform inverse = (QTransform::fromTranslate(1.0 / 65536, 1.0 / 65536) * placed).inverted();
    const double m11 = inverse.m11(), m12 = inverse.m12(), m21 = inverse.m21(), m22 = inverse.m22();
    const double dx = inverse.dx(), dy = inverse.dy();
    const double f1 = m11 * m11 + m21 * m21, f2 = m12 * m12 + m22 * m22;
    const bool fixedPoint =
        f1 < 1e4 && f2 < 1e4 && f1 > 1.0 / 65536 && f2 > 1.0 / 65536 && qAbs(dx) < 1e4 && qAbs(dy) < 1e4;
    const int u1 = int(cut.x()), v1 = int(cut.y());
    const int u2 = std::min(int(std::ceil(cut.right())), picture.width()) - 1;
    const int v2 = std::min(int(std::ceil(cut.bottom())), picture.height()) - 1;
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    auto at = [&](int u, int v) {
        return reinterpret_cast<const quint32*>(bits + std::clamp(v, v1, v2) * stride) +
               std::clamp(u, u1, u2);
    };
    auto read = [&](int u, int v) { return *at(u, v) | 0xff000000u; };
    // Fetching ahead in 16.16 steps: where the rows further down are read, one fetch per line.
    const qint64 stepU = qint64(m11 * 65536), stepV = qint64(m12 * 65536);
    const qint64 aheadU = qint64(m21 * rowsAhead * 65536), aheadV = qint64(m22 * rowsAhead * 65536);
    const int fetchEvery = int(std::clamp<qint64>(0x100000 / std::max<qint64>(1, std::abs(stepU)), 1, 16));
    auto floorOf = [](double v) {
        const int i = int(v);
        return v < i ? i - 1 : i;
    };
    auto run = [&](int x, int y, int length) {
        quint32* line = out.row(y) + x;
        const double cx = x + 0.5, cy = y + 0.5;
        const double startU = m21 * cy + m11 * cx + dx, startV = m22 * cy + m12 * cx + dy;
        // A narrow target reads a new cache line for nearly every pixel.
        const qint64 fu = qint64(startU * 65536) + aheadU, fv = qint64(startV * 65536) + aheadV;
        for (int i = 0; i < length; i += fetchEvery)
            __builtin_prefetch(at(int((fu + i * stepU) >> 16), int((fv + i * stepV) >> 16)));
        if (fixedPoint) {
            int fx = int(startU * 65536), fy = int(startV * 65536);
            const int fdx = int(m11 * 65536), fdy = int(m12 * 65536);
            for (int i = 0; i < length; ++i, fx += fdx, fy += fdy)
                line[i] = read(fx >> 16, fy >> 16);
        } else {
            // An affine map's third coordinate stays 1, so the painter's division leaves these as they are.
            double fx = startU, fy = startV;
            for (int i = 0; i < length; ++i, fx += m11, fy += m12)
                line[i] = read(floorOf(fx), floorOf(fy));
        }
    };

    // Each row is filled between the edges that cross it, taken in order, odd-even.
    for (int y = top; y <= bottom; ++y) {
        qint64 crossings[8];
        int count = 0;
        for (const Edge& e : edges)
            if (e.top <= y && y <= e.bottom && count < 8) {
                qint64 c = e.x + qint64(y - e.top) * e.step;
                int j = count++;
                for (; j > 0 && crossings[j - 1] > c; --j)
                    crossings[j] = crossings[j - 1];
                crossings[j] = c;
            }
        for (int i = 0; i + 1 < count; i += 2) {
            const int from = int(crossings[i] >> 16), to = int(crossings[i + 1] >> 16);
            if (to > from) run(from, y, to - from);
        }
    }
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
    if (bounds.left() < -limit || bounds.top() < -limit || bounds.right() > limit ||
        bounds.bottom() > limit || target.width() > limit || target.height() > limit)
        return false;
    const QRect rows = clip.intersected(QRect(0, 0, out.width(), out.height()));
    if (bounds.width() < 16 || bounds.height() < 16)
        return drawOutlined(out, rows, picture, map, target, cut);
    drawTransformed(out, rows, picture, map, target, cut);
    return true;
}
