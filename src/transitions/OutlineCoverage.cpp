#include "OutlineCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr qint64 kOne = 256; // one pixel in the edges' units

qint64 floorDiv(qint64 a, qint64 b) // b > 0
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

qint64 floorPixel(qint64 v)
{
    return floorDiv(v, kOne);
}

// A coordinate as the painter keeps it (1/64 pixel, rounded half away from zero), in 1/256.
qint64 fixed(double v)
{
    const double f = v * 64;
    return qint64(f >= 0 ? f + 0.5 : f - 0.5) * 4;
}

// Whether the convex hull of four points and a rectangle share no point: some axis, a side of
// either, keeps their shadows apart.
bool apart(const std::array<QPointF, 4>& points, const QRectF& r)
{
    const std::array<QPointF, 4> corners{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    std::vector<QPointF> axes{QPointF(1, 0), QPointF(0, 1)};
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) {
            const QPointF d = points[j] - points[i];
            axes.push_back(QPointF(-d.y(), d.x()));
        }
    for (QPointF axis : axes) {
        auto shadow = [&](const std::array<QPointF, 4>& shape) {
            qreal lo = 1e300, hi = -1e300;
            for (QPointF p : shape) {
                const qreal v = p.x() * axis.x() + p.y() * axis.y();
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            return std::make_pair(lo, hi);
        };
        const auto [a0, a1] = shadow(points);
        const auto [b0, b1] = shadow(corners);
        if (a1 < b0 || b1 < a0) return true;
    }
    return false;
}

} // namespace

std::optional<OutlineCoverage> OutlineCoverage::of(const QPainterPath& path, const QTransform& map,
                                                   QSize size)
{
    OutlineCoverage c;
    c.evenOdd_ = path.fillRule() == Qt::OddEvenFill;
    c.width_ = size.width();
    c.height_ = size.height();
    QPointF start, last;
    bool open = false;
    auto lineTo = [&](QPointF to) {
        const Edge e{fixed(last.x()), fixed(last.y()), fixed(to.x()), fixed(to.y())};
        if (e.y1 != e.y2) c.edges_.push_back(e); // level edges cover nothing
        last = to;
    };
    auto close = [&] {
        if (open && last != start) lineTo(start);
        open = false;
    };
    // Whether a curve can stand in as its chord: within the frame's rows it (and with it the
    // chord, which lies inside the same hull) must keep wholly left of the frame, where only its
    // rise counts, or wholly right of it, where nothing counts.
    auto beside = [&](const std::array<QPointF, 4>& hull) {
        const qreal far = 1e12, top = -1, bottom = c.height_ + 1;
        return apart(hull, QRectF(QPointF(-1, top), QPointF(far, bottom))) ||
               apart(hull, QRectF(QPointF(-far, top), QPointF(c.width_ + 1, bottom)));
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = map.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            start = last = p;
            open = true;
            break;
        case QPainterPath::LineToElement:
            lineTo(p);
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= path.elementCount()) return std::nullopt;
            const QPainterPath::Element& e2 = path.elementAt(i + 1);
            const QPainterPath::Element& e3 = path.elementAt(i + 2);
            const QPointF c2 = map.map(QPointF(e2.x, e2.y)), end = map.map(QPointF(e3.x, e3.y));
            if (!beside({last, p, c2, end})) return std::nullopt;
            lineTo(end);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            return std::nullopt; // only after a curve's start
        }
    }
    close();
    return c;
}

OutlineCoverage::Rows OutlineCoverage::collect(int y0, int y1) const
{
    Rows r;
    r.y0 = y0;
    r.cells.resize(size_t(std::max(0, y1 - y0)));
    for (const Edge& e : edges_)
        addEdge(r, y1, e);
    return r;
}

// The edge row by row: where it crosses each row's boundary is rounded down to 1/256 pixel,
// counted from the edge's start, as the painter's own walk along it does.
void OutlineCoverage::addEdge(Rows& r, int yEnd, const Edge& e) const
{
    const qint64 ey1 = floorPixel(e.y1), ey2 = floorPixel(e.y2);
    if (std::max(ey1, ey2) < r.y0 || std::min(ey1, ey2) >= yEnd) return;
    const qint64 fy1 = e.y1 - ey1 * kOne, fy2 = e.y2 - ey2 * kOne;
    if (ey1 == ey2) {
        addScanline(r, int(ey1), e.x1, fy1, e.x2, fy2);
        return;
    }
    const qint64 dx = e.x2 - e.x1;
    const bool down = e.y2 > e.y1;
    const qint64 first = down ? kOne : 0;
    const qint64 p0 = down ? (kOne - fy1) * dx : fy1 * dx;
    const qint64 ady = down ? e.y2 - e.y1 : e.y1 - e.y2;
    const qint64 n = down ? ey2 - ey1 : ey1 - ey2; // row boundaries crossed
    auto crossing = [&](qint64 k) { return e.x1 + floorDiv(p0 + k * kOne * dx, ady); };
    // Row j of the edge is ey1 + j (down) or ey1 - j (up); only those in [y0, yEnd).
    qint64 jLo = 0, jHi = n;
    if (down) {
        jLo = std::max<qint64>(0, r.y0 - ey1);
        jHi = std::min<qint64>(n, yEnd - 1 - ey1);
    } else {
        jLo = std::max<qint64>(0, ey1 - (yEnd - 1));
        jHi = std::min<qint64>(n, ey1 - r.y0);
    }
    for (qint64 j = jLo; j <= jHi; ++j) {
        const qint64 xa = j == 0 ? e.x1 : crossing(j - 1);
        const qint64 ya = j == 0 ? fy1 : kOne - first;
        const qint64 xb = j == n ? e.x2 : crossing(j);
        const qint64 yb = j == n ? fy2 : first;
        addScanline(r, int(down ? ey1 + j : ey1 - j), xa, ya, xb, yb);
    }
}

// One edge's piece inside row ey, from (x1, fy1) to (x2, fy2) with fy in [0, 256]: where it
// crosses each pixel's side is rounded down, counted from the piece's start. Pixels left of
// the frame only pass on how far the edge rises there; pixels right of it do not count.
void OutlineCoverage::addScanline(Rows& r, int ey, qint64 x1, qint64 fy1, qint64 x2, qint64 fy2) const
{
    if (fy1 == fy2 || ey < r.y0 || ey >= r.y0 + int(r.cells.size())) return;
    std::vector<Cell>& row = r.cells[size_t(ey - r.y0)];
    const qint64 ex1 = floorPixel(x1), ex2 = floorPixel(x2);
    const qint64 fx1 = x1 - ex1 * kOne, fx2 = x2 - ex2 * kOne;
    auto add = [&](qint64 column, qint64 rise, qint64 area) {
        if (column >= width_ || rise == 0) return;
        if (column < 0)
            row.push_back({-1, int(rise), 0});
        else
            row.push_back({int(column), int(rise), area});
    };
    if (ex1 == ex2) {
        add(ex1, fy2 - fy1, (fx1 + fx2) * (fy2 - fy1));
        return;
    }
    const qint64 dy = fy2 - fy1;
    const bool right = x2 > x1;
    const qint64 first = right ? kOne : 0;
    const qint64 p0 = right ? (kOne - fx1) * dy : fx1 * dy;
    const qint64 adx = right ? x2 - x1 : x1 - x2;
    const qint64 m = right ? ex2 - ex1 : ex1 - ex2; // pixel sides crossed
    // y where the piece crosses side k (k = -1: its start, k = m: its end).
    auto yAt = [&](qint64 k) {
        if (k < 0) return fy1;
        if (k >= m) return fy2;
        return fy1 + floorDiv(p0 + k * kOne * dy, adx);
    };
    auto column = [&](qint64 j) { return right ? ex1 + j : ex1 - j; };
    // Cells j in [0, m]; only those inside the frame's columns are visited one by one.
    qint64 jLo = 0, jHi = m;
    if (right) {
        jLo = std::clamp<qint64>(-ex1, 0, m + 1);
        jHi = std::clamp<qint64>(width_ - 1 - ex1, -1, m);
        if (jLo > 0) add(-1, yAt(jLo - 1) - fy1, 0);
    } else {
        jLo = std::clamp<qint64>(ex1 - (width_ - 1), 0, m + 1);
        jHi = std::clamp<qint64>(ex1, -1, m);
        if (jHi < m) add(-1, fy2 - yAt(jHi), 0);
    }
    for (qint64 j = jLo; j <= jHi; ++j) {
        const qint64 rise = yAt(j) - yAt(j - 1);
        const qint64 weight = j == 0 ? fx1 + first : j == m ? fx2 + kOne - first : kOne;
        add(column(j), rise, weight * rise);
    }
}

int OutlineCoverage::coverageOf(qint64 area) const
{
    qint64 c = area >> 9; // 0..256 for a pixel covered once
    if (c < 0) c = -c;
    if (evenOdd_) {
        c &= 511;
        if (c > 256)
            c = 512 - c;
        else if (c == 256)
            c = 255;
    } else if (c >= 256) {
        c = 255;
    }
    return int(c);
}

void OutlineCoverage::sweep(Rows& r, int y, std::vector<Span>& spans) const
{
    spans.clear();
    std::vector<Cell>& cells = r.cells[size_t(y - r.y0)];
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
    qint64 cover = 0;
    for (size_t i = 0; i < cells.size();) {
        const int x = cells[i].x;
        qint64 area = 0;
        for (; i < cells.size() && cells[i].x == x; ++i) {
            cover += cells[i].cover;
            area += cells[i].area;
        }
        if (x >= 0) {
            const int c = coverageOf(cover * 2 * kOne - area);
            if (c > 0) spans.push_back({x, 1, c});
        }
        const int next = i < cells.size() ? cells[i].x : width_;
        const int from = x + 1;
        if (next > from) {
            const int c = coverageOf(cover * 2 * kOne);
            if (c > 0) spans.push_back({from, next - from, c});
        }
    }
    cells.clear();
}
