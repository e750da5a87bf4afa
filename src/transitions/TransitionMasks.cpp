// Mask families: the target shows through rectangles or outlines that grow with progress.
#include <algorithm>
#include <cmath>

#include <QPainter>

#include "TransitionShapes.h"
#include "TransitionState.h"

namespace transition {

namespace {

// Rounds each edge on its own, then converts to QRect's inclusive right and bottom. For example,
// (0, 0)-(10.4, 5.6) gives edges 0, 0, 10 and 6, which becomes a QRect 10 wide and 6 high. Two
// rectangles sharing an edge therefore round to the same pixel boundary and neither overlap nor
// leave a gap.
QRect toRect(const QRectF& r)
{
    const int l = int(std::lround(r.left()));
    const int t = int(std::lround(r.top()));
    const int rr = int(std::lround(r.right()));
    const int b = int(std::lround(r.bottom()));
    return QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

// Adds a canonical rectangle mapped to the side.
struct RectSink
{
    // The caller's list, appended to in place.
    std::vector<QRect>& rects;
    // Maps canonical coordinates, laid out for one side or corner, onto the frame.
    QTransform t;
    void add(qreal x0, qreal y0, qreal x1, qreal y1)
    {
        // Empty or inverted ranges are dropped, so a strip or bar at zero progress adds no
        // rectangle.
        if (x1 <= x0 || y1 <= y0) return;
        rects.push_back(toRect(t.mapRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)))));
    }
};

// One group of shreds: thin strips that each wipe in after a random delay.
void addShreds(const TransitionState& s, double p, int code, int randomOffset, std::vector<QRect>& rects)
{
    // The code packs two choices. code / 4 picks the canonical layout (0: Left, otherwise Top),
    // and code % 4 picks where strips grow from: 0 the start, 1 the end, 2 the middle outward, 3
    // both ends inward. For example, code 6 is Top with growth from the middle.
    const int orientation = code / 4;
    const int origin = code % 4;
    const TransitionSide side = orientation == 0 ? TransitionSide::Left : TransitionSide::Top;
    const QSize c = canonicalSize(side, s.w, s.h);
    RectSink sink{rects, sideTransform(side, s.w, s.h)};
    // Strips are at least 2 pixels thick. For a 1920×1080 frame the thickness is 1080 / 60 = 18.
    const int thickness = std::max(2, std::min(s.w, s.h) / 60);
    // Ceiling division, so a last partial strip still exists. With a canonical height of 100 and a
    // thickness of 18 there are 6 strips, and the last is cut to 10 pixels by the min below.
    const int strips = (c.height() + thickness - 1) / thickness;
    const double spread = 0.35;
    const double cw = c.width();
    for (int i = 0; i < strips; ++i) {
        // The random list is read from randomOffset, wrapping modulo its size, so a second group
        // reads different values from the first. Each value is scaled by spread to delay its
        // strip.
        const double delay = s.random[size_t(randomOffset + i) % s.random.size()] * spread;
        // Each strip gets its own progress, starting after its delay and running over a length of
        // 1 - spread.
        const double q = window(p, delay, 1 - spread);
        const double y0 = i * thickness, y1 = std::min<double>(c.height(), y0 + thickness);
        switch (origin) {
        case 0:
            sink.add(0, y0, q * cw, y1);
            break;
        case 1:
            sink.add(cw - q * cw, y0, cw, y1);
            break;
        case 2:
            sink.add(cw / 2 - q * cw / 2, y0, cw / 2 + q * cw / 2, y1);
            break;
        default:
            sink.add(0, y0, q * cw / 2, y1);
            sink.add(cw - q * cw / 2, y0, cw, y1);
        }
    }
}

// Ten bars grow down the canonical height, each over its own stretch of progress. plan.b picks the
// timing.
void addBars(const TransitionState& s, double p, std::vector<QRect>& rects)
{
    const TransitionSide side = s.plan.side();
    const int mode = s.plan.b;
    const QSize c = canonicalSize(side, s.w, s.h);
    RectSink sink{rects, sideTransform(side, s.w, s.h)};
    constexpr int n = 10;
    const double bw = double(c.width()) / n;
    for (int i = 0; i < n; ++i) {
        double start = 0, length = 0.4;
        if (mode == 0) {
            // The starts step evenly from 0 to 0.6. Bar 9 starts at 0.6 and, with length 0.4,
            // finishes exactly at 1.
            start = i * 0.6 / (n - 1);
        } else if (mode == 1) {
            // Every other bar going out, the rest coming back.
            const int k = i / 2;
            // Even bars start at 0, 0.075, …, 0.3. Odd bars start late and in reverse order: bar 1
            // (k 0) at 0.8 and bar 9 (k 4) at 0.5. Each runs for 0.2, so the last one ends at 1.0.
            start = (i % 2 == 0) ? k * 0.3 / (n / 2 - 1) : 0.5 + (n / 2 - 1 - k) * 0.3 / (n / 2 - 1);
            length = 0.2;
        } else {
            // The timing is symmetric from both ends: min(i, 9 - i) × 0.15. The outer bars start
            // at 0 and the two middle bars (4 and 5) start at 0.6.
            start = std::min(i, n - 1 - i) * 0.6 / (n / 2 - 1);
        }
        const double q = window(p, start, length);
        sink.add(i * bw, 0, (i + 1) * bw, q * c.height());
    }
}

void addWideBars(const TransitionState& s, double p, std::vector<QRect>& rects)
{
    const TransitionSide side = s.plan.side();
    const QSize c = canonicalSize(side, s.w, s.h);
    RectSink sink{rects, sideTransform(side, s.w, s.h)};
    // Start slots per bar: bar 0 starts at 0.15, bar 1 at 0.45, bar 2 at 0 and bar 3 at 0.3. The
    // latest start plus the length, 0.45 + 0.55, ends at 1.
    static const int kOrder[4] = {1, 3, 0, 2};
    const double bh = c.height() / 4.0;
    for (int i = 0; i < 4; ++i) {
        const double q = window(p, kOrder[i] * 0.15, 0.55);
        sink.add(0, i * bh, q * c.width(), (i + 1) * bh);
    }
}

void addCrisscross(const TransitionState& s, double p, std::vector<QRect>& rects)
{
    // Strip thickness in frame pixels, at least 2. For example, 1080 / 14 gives 77.
    const int t = std::max(2, std::min(s.w, s.h) / 14);
    const int rowMode = s.plan.a, colMode = s.plan.b, timing = s.plan.c;
    // Rows pass false, so odd rows lag; columns pass true, so even columns lag. Rows and columns
    // therefore lag in opposite patterns.
    auto progress = [&](int index, bool lagEven) {
        const bool lagged = (index % 2 == 0) == lagEven;
        // Timing 0 delays the lagged strips to 0.3 with length 0.7, and timing 1 to 0.4 with
        // length 0.6. Any other value moves every strip with p itself.
        if (timing == 0) return window(p, lagged ? 0.3 : 0.0, 0.7);
        if (timing == 1) return window(p, lagged ? 0.4 : 0.0, 0.6);
        return p;
    };
    // Modes 0 and 1 fix one direction for all strips (1 grows from the right or bottom end). Mode
    // 3 grows even strips from that end, and mode 2 grows odd strips from it.
    auto fromHigh = [](int mode, int index) {
        if (mode <= 1) return mode == 1;
        return (index % 2 == 0) == (mode == 3);
    };
    // Rows run in steps of t down the frame, and the last row is cut to the pixels left.
    for (int r = 0; r * t < s.h; ++r) {
        const int len = int(std::lround(progress(r, false) * s.w));
        const QRect row(0, r * t, s.w, std::min(t, s.h - r * t));
        // Trimming by s.w - len keeps the last len pixels when growing from the high end, and
        // otherwise keeps the first len pixels.
        rects.push_back(fromHigh(rowMode, r) ? row.adjusted(s.w - len, 0, 0, 0)
                                             : row.adjusted(0, 0, len - s.w, 0));
    }
    for (int c = 0; c * t < s.w; ++c) {
        const int len = int(std::lround(progress(c, true) * s.h));
        const QRect col(c * t, 0, std::min(t, s.w - c * t), s.h);
        rects.push_back(fromHigh(colMode, c) ? col.adjusted(0, s.h - len, 0, 0)
                                             : col.adjusted(0, 0, 0, len - s.h));
    }
}

// Ten slats in the canonical layout, each opening from its own left edge across its width by p.
void addBlinds(const TransitionState& s, double p, std::vector<QRect>& rects)
{
    // Horizontal slats open down the frame.
    const TransitionSide side = s.plan.a == 0 ? TransitionSide::Top : TransitionSide::Left;
    const QSize c = canonicalSize(side, s.w, s.h);
    RectSink sink{rects, sideTransform(side, s.w, s.h)};
    constexpr int n = 10;
    const double sw = double(c.width()) / n;
    for (int i = 0; i < n; ++i)
        sink.add(i * sw, 0, i * sw + p * sw, c.height());
}

void addUnevenBlinds(const TransitionState& s, double p, std::vector<QRect>& rects)
{
    const TransitionSide side = s.plan.side();
    const QSize c = canonicalSize(side, s.w, s.h);
    RectSink sink{rects, sideTransform(side, s.w, s.h)};
    // Twelve slats with widths proportional to these weights, which sum to 34.
    static const double kWeights[] = {3, 1, 2, 5, 1.5, 3, 1, 4, 2, 1, 3.5, 2};
    double total = 0;
    for (double w : kWeights)
        total += w;
    double x = 0;
    for (double w : kWeights) {
        const double width = w / total * c.width();
        // Each slat starts when the progress reaches half of its centre's fraction of the width,
        // then opens over 0.5. Slats therefore open one after another across the frame. The first
        // slat (weight 3) has its centre at 1.5/34 of the width, so it starts at about 0.022.
        const double q = window(p, (x + width / 2) / c.width() * 0.5, 0.5);
        sink.add(x, 0, x + q * width, c.height());
        x += width;
    }
}

// Cells of a grid visited in a rectangular spiral from the top left corner inwards.
void addSpiral(const TransitionState& s, double p, std::vector<QRect>& rects)
{
    // plan.b == 1 turns clockwise: top row rightward, right column down, bottom row leftward, left
    // column up. Otherwise the order is left column down, bottom row rightward, right column up,
    // top row leftward. Both orders start at cell (0, 0).
    const bool clockwise = s.plan.b == 1;
    const int cols = 8, rows = 6;
    std::vector<QPoint> cells;
    // Kept in step with cells: the direction of travel into each cell, later used to grow the cell
    // from the edge it enters.
    std::vector<QPoint> moves;
    int left = 0, top = 0, right = cols - 1, bottom = rows - 1;
    // Each pass peels off the outer ring and shrinks the bounds by one on every side. The top <
    // bottom and left < right guards stop a single remaining row or column from being visited
    // twice.
    while (left <= right && top <= bottom) {
        if (clockwise) {
            for (int x = left; x <= right; ++x) {
                cells.push_back({x, top});
                moves.push_back({1, 0});
            }
            for (int y = top + 1; y <= bottom; ++y) {
                cells.push_back({right, y});
                moves.push_back({0, 1});
            }
            if (top < bottom)
                for (int x = right - 1; x >= left; --x) {
                    cells.push_back({x, bottom});
                    moves.push_back({-1, 0});
                }
            if (left < right)
                for (int y = bottom - 1; y > top; --y) {
                    cells.push_back({left, y});
                    moves.push_back({0, -1});
                }
        } else {
            for (int y = top; y <= bottom; ++y) {
                cells.push_back({left, y});
                moves.push_back({0, 1});
            }
            for (int x = left + 1; x <= right; ++x) {
                cells.push_back({x, bottom});
                moves.push_back({1, 0});
            }
            if (left < right)
                for (int y = bottom - 1; y >= top; --y) {
                    cells.push_back({right, y});
                    moves.push_back({0, -1});
                }
            if (top < bottom)
                for (int x = right - 1; x > left; --x) {
                    cells.push_back({x, top});
                    moves.push_back({-1, 0});
                }
        }
        ++left, ++top, --right, --bottom;
    }
    // 48 cells for the 8×6 grid, each given an equal 1/48 of the progress.
    const double n = double(cells.size());
    for (size_t k = 0; k < cells.size(); ++k) {
        // For example, at p = 0.51 the value p × n is 24.48: cells 0 to 23 are full, cell 24 is at
        // q 0.48, and the loop stops at cell 25.
        const double q = std::clamp(p * n - double(k), 0.0, 1.0);
        // Later cells have smaller q, so the first empty cell ends the walk.
        if (q <= 0) break;
        // Cell edges come from the frame size scaled by the fraction, so the cells tile the frame
        // even when w is not a multiple of 8.
        const double x0 = s.w * cells[k].x() / double(cols), x1 = s.w * (cells[k].x() + 1) / double(cols);
        const double y0 = s.h * cells[k].y() / double(rows), y1 = s.h * (cells[k].y() + 1) / double(rows);
        QRectF r(QPointF(x0, y0), QPointF(x1, y1));
        const QPoint m = moves[k];
        if (m.x() > 0) r.setRight(x0 + q * (x1 - x0));
        if (m.x() < 0) r.setLeft(x1 - q * (x1 - x0));
        if (m.y() > 0) r.setBottom(y0 + q * (y1 - y0));
        if (m.y() < 0) r.setTop(y1 - q * (y1 - y0));
        rects.push_back(toRect(r));
    }
}

} // namespace

// Collects the revealed area of the rectangle families as frame rectangles, then passes them to
// composeRects. A family not listed here yields no rectangles.
BandDrawer renderRectWipe(const TransitionState& s, double p, const FrameRows& out)
{
    std::vector<QRect> rects;
    const int w = s.w, h = s.h;
    switch (s.plan.family) {
    case TransitionFamily::EdgeWipe: {
        const QSize c = canonicalSize(s.plan.side(), w, h);
        RectSink{rects, sideTransform(s.plan.side(), w, h)}.add(0, 0, p * c.width(), c.height());
        break;
    }
    case TransitionFamily::RaggedWipe: {
        // A torn front: sixteen bands, each a little behind or ahead of the others.
        const QSize c = canonicalSize(s.plan.side(), w, h);
        RectSink sink{rects, sideTransform(s.plan.side(), w, h)};
        const double bh = c.height() / 16.0;
        for (int i = 0; i < 16; ++i)
            sink.add(0, i * bh, window(p, s.random[size_t(i)] * 0.25, 0.75) * c.width(), (i + 1) * bh);
        break;
    }
    case TransitionFamily::CornerWipe: {
        // The rectangle grows from the chosen corner, scaled by p in both directions, and fills
        // the frame at p = 1.
        RectSink{rects, cornerTransform(s.plan.corner(), w, h)}.add(0, 0, p * w, p * h);
        break;
    }
    case TransitionFamily::CenterRectWipe: {
        // Mode 0 grows the centre rectangle. Otherwise the centre shrinks (q = 1 - p) and the area
        // around it is added as four pieces. For example, with w 100, h 50, p 0.25 and mode 1: q
        // is 0.75, the inner rectangle has edges 13, 6, 88, 44, and the pieces are a top strip 6
        // high, a bottom strip from row 44 that is 6 high, a left piece 13 wide and a right piece
        // from x 88 that is 12 wide.
        const double q = s.plan.a == 0 ? p : 1 - p;
        const QRect inner = toRect(QRectF(w * (1 - q) / 2, h * (1 - q) / 2, w * q, h * q));
        if (s.plan.a == 0) {
            rects.push_back(inner);
        } else {
            // The top and bottom pieces span the full width, and the side pieces only span the
            // inner rows. The four pieces tile the frame outside the inner rectangle without
            // overlapping.
            rects.push_back(QRect(0, 0, w, inner.top()));
            rects.push_back(QRect(0, inner.bottom() + 1, w, h - inner.bottom() - 1));
            rects.push_back(QRect(0, inner.top(), inner.left(), inner.height()));
            rects.push_back(QRect(inner.right() + 1, inner.top(), w - inner.right() - 1, inner.height()));
        }
        break;
    }
    case TransitionFamily::BandWipe: {
        // plan.b picks the axis. Mode 0 closes in from both ends and mode 1 opens from the middle.
        // Each half is p × width / 2, so the halves meet or reach the ends at p = 1.
        const TransitionSide side = s.plan.b == 0 ? TransitionSide::Left : TransitionSide::Top;
        const QSize c = canonicalSize(side, w, h);
        RectSink sink{rects, sideTransform(side, w, h)};
        const double cw = c.width(), half = p * cw / 2;
        if (s.plan.a == 0) {
            sink.add(0, 0, half, c.height());
            sink.add(cw - half, 0, cw, c.height());
        } else {
            sink.add(cw / 2 - half, 0, cw / 2 + half, c.height());
        }
        break;
    }
    case TransitionFamily::QuartersWipe:
        // Each corner grows a rectangle up to half the frame in each direction, and the four meet
        // at the centre at p = 1.
        for (TransitionCorner corner : allTransitionCorners)
            RectSink{rects, cornerTransform(corner, w, h)}.add(0, 0, p * w / 2, p * h / 2);
        break;
    case TransitionFamily::Shred:
        addShreds(s, p, s.plan.a, 0, rects);
        // The second group starts its random reads at offset 1777 so its delays differ from the
        // first group's. A negative plan.b means there is only one group.
        if (s.plan.b >= 0) addShreds(s, p, s.plan.b, 1777, rects);
        break;
    case TransitionFamily::Bars:
        addBars(s, p, rects);
        break;
    case TransitionFamily::WideBars:
        addWideBars(s, p, rects);
        break;
    case TransitionFamily::Crisscross:
        addCrisscross(s, p, rects);
        break;
    case TransitionFamily::Blinds:
        addBlinds(s, p, rects);
        break;
    case TransitionFamily::UnevenBlinds:
        addUnevenBlinds(s, p, rects);
        break;
    case TransitionFamily::Spiral:
        addSpiral(s, p, rects);
        break;
    default:
        break;
    }
    return composeRects(s, p, std::move(rects), out);
}

// Builds pie sectors from a centre along Qt's degree angles: 0 points right and positive sweeps
// turn counter-clockwise on screen. The sweep grows with p for each kind. Kind 0 is one quarter
// pie from the top left corner. Kind 1 is two half pies from 12 and 6 o'clock. Kind 2 is eight 45°
// pies. Kind 3 is one full turn from 12 o'clock. Any other kind also grows the radius from 20% to
// 100%.
QPainterPath sweepPath(const TransitionState& s, int kind, bool clockwise, double p)
{
    QPainterPath path;
    const double dir = clockwise ? -1 : 1; // screen angles run counter-clockwise
    auto pie = [&](QPointF c, qreal r, qreal start, qreal sweep) {
        path.moveTo(c);
        path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, sweep);
        path.closeSubpath();
    };
    const QPointF centre(s.w / 2.0, s.h / 2.0);
    // Half the diagonal plus 2%, so a full pie about the centre reaches past every corner of the
    // frame.
    const qreal half = std::hypot(s.w, s.h) / 2 * 1.02;
    switch (kind) {
    case 0:
        // Radius twice half, about the full diagonal. Clockwise sweeps from the top edge down, and
        // counter-clockwise sweeps from the left edge up, so the pie always turns through the
        // frame's own quarter from that corner.
        pie(QPointF(0, 0), 2 * half, clockwise ? 0 : -90, dir * 90 * p);
        break;
    case 1:
        pie(centre, half, 90, dir * 180 * p);
        pie(centre, half, 270, dir * 180 * p);
        break;
    case 2:
        for (int k = 0; k < 8; ++k)
            pie(centre, half, k * 45, dir * 45 * p);
        break;
    case 3:
        pie(centre, half, 90, dir * 360 * p);
        break;
    default:
        pie(centre, half * (0.2 + 0.8 * p), 90, dir * 360 * p);
        break;
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

namespace {

QPainterPath pinwheel(QPointF c, qreal radius, double q, bool clockwise)
{
    QPainterPath path;
    constexpr int blades = 4;
    const double turn = (clockwise ? 1 : -1) * M_PI / 2 * q;
    const double width = 2 * M_PI / blades * std::min(1.0, q * 1.02);
    const double reach = radius * std::min(1.0, 0.25 + q);
    const double twist = 1.3;
    for (int k = 0; k < blades; ++k) {
        const double base = k * 2 * M_PI / blades + turn;
        QPolygonF poly;
        for (int i = 0; i <= 16; ++i) {
            const double r = reach * i / 16;
            const double a = base + twist * r / radius;
            poly << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        for (int i = 16; i >= 0; --i) {
            const double r = reach * i / 16;
            const double a = base + twist * r / radius + width;
            poly << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        path.addPolygon(poly);
        path.closeSubpath();
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

// Points every half period, alternating between base - sign × amplitude (even k) and base + sign ×
// amplitude (odd k). The points run until x passes cw + period so the edge overshoots the
// canonical width. For example, with cw 100 and period 10 there are 23 points, from x 0 to x 110.
QPolygonF zigzagEdge(double cw, double base, double amplitude, double period, double sign)
{
    QPolygonF edge;
    for (int k = 0; k * period / 2 <= cw + period; ++k)
        edge << QPointF(k * period / 2, base + sign * ((k % 2) ? amplitude : -amplitude));
    return edge;
}

} // namespace

// Builds the family's shape as a path in frame coordinates. holdsFrom records whether the shape
// marks where the old picture still shows instead of where the new one shows. Twist and Zigzag go
// through composeMask with the path flagged opposite to holdsFrom; every other family goes through
// composePath.
BandDrawer renderPathWipe(const TransitionState& s, double p, const FrameRows& out)
{
    const int w = s.w, h = s.h;
    QPainterPath path;
    bool holdsFrom = false;
    switch (s.plan.family) {
    case TransitionFamily::CurvedWipe: {
        const int a = s.plan.a;
        if (a >= 4) {
            const TransitionCorner from = TransitionEffectPlan::cornerOf(a - 4);
            const QPointF corner(isRight(from) ? w : 0, isBottom(from) ? h : 0);
            const qreal r = p * std::hypot(w, h);
            // A circle about the chosen corner with a radius of p times the diagonal, which
            // reaches the opposite corner at p = 1.
            path.addEllipse(corner, r, r);
        } else {
            const QSize c = canonicalSize(s.plan.side(), w, h);
            const double bulge = 0.22 * c.width();
            // The front is a quadratic curve whose control point lies 2 × bulge ahead, so its
            // middle lies bulge ahead of x0. Because x0 starts at -bulge, the front's apex is at 0
            // when p = 0. At p = 1, x0 equals the width, so the whole frame is covered.
            const double x0 = -bulge + p * (c.width() + bulge);
            QPainterPath canon;
            // The shape's fixed edges lie 2 pixels beyond the canonical frame, so the frame's own
            // borders stay inside it.
            canon.moveTo(-2, -2);
            canon.lineTo(x0, -2);
            canon.quadTo(x0 + 2 * bulge, c.height() / 2.0, x0, c.height() + 2);
            canon.lineTo(-2, c.height() + 2);
            canon.closeSubpath();
            path = sideTransform(s.plan.side(), w, h).map(canon);
        }
        break;
    }
    case TransitionFamily::DiagonalWipe: {
        QPainterPath canon;
        // A triangle with legs 2p × w and 2p × h. Its long side passes through the two far corners
        // at p = 0.5 and reaches the opposite corner at p = 1.
        canon.addPolygon(QPolygonF({QPointF(0, 0), QPointF(2 * p * w, 0), QPointF(0, 2 * p * h)}));
        canon.closeSubpath();
        path = cornerTransform(s.plan.corner(), w, h).map(canon);
        break;
    }
    case TransitionFamily::ArrowWipe: {
        const QSize c = canonicalSize(s.plan.side(), w, h);
        const double depth = 0.3 * c.height();
        // The arrow point is 0.3 of the height deep. Since x0 starts at -depth, the tip is at 0
        // when p = 0, and at p = 1 the body passes the far edge.
        const double x0 = -depth + p * (c.width() + depth);
        QPainterPath canon;
        canon.addPolygon(QPolygonF({QPointF(-2, -2), QPointF(x0, -2), QPointF(x0 + depth, c.height() / 2.0),
                                    QPointF(x0, c.height() + 2), QPointF(-2, c.height() + 2)}));
        canon.closeSubpath();
        path = sideTransform(s.plan.side(), w, h).map(canon);
        break;
    }
    case TransitionFamily::BowTie: {
        const TransitionSide side = s.plan.a == 0 ? TransitionSide::Left : TransitionSide::Top;
        const QSize c = canonicalSize(side, w, h);
        const double cx = c.width() / 2.0, cy = c.height() / 2.0;
        // At p = 0 the apex is 1, so the two triangles' tips sit on the ends and have no height.
        // At p = 0.5 the tips meet at the centre with the open ends spanning twice the height. At
        // p = 1 each tip reaches the opposite end.
        const double apex = 1 - 2 * p; // in half-widths from the centre
        const double open = 2 * (1 - apex) * cy;
        QPainterPath canon;
        canon.addPolygon(QPolygonF({QPointF(cx + apex * cx, cy), QPointF(c.width() + 1, cy - open),
                                    QPointF(c.width() + 1, cy + open)}));
        canon.closeSubpath();
        canon.addPolygon(
            QPolygonF({QPointF(cx - apex * cx, cy), QPointF(-1, cy + open), QPointF(-1, cy - open)}));
        canon.closeSubpath();
        canon.setFillRule(Qt::WindingFill);
        path = sideTransform(side, w, h).map(canon);
        break;
    }
    case TransitionFamily::Zigzag: {
        const TransitionSide side = s.plan.a == 0 ? TransitionSide::Left : TransitionSide::Top;
        const QSize c = canonicalSize(side, w, h);
        const double cw = c.width(), ch = c.height();
        const double period = cw / 10, amp = period / 2;
        QPainterPath canon;
        if (s.plan.b == 0) {
            // Two mirrored zigzags move apart from the middle as the half-gap hh goes from -amp to
            // ch/2 + amp. At p = 0 every top point lies below its bottom partner, so all points
            // collapse onto the middle and the shape is empty.
            const double hh = -amp + p * (ch / 2 + 2 * amp);
            QPolygonF top = zigzagEdge(cw, ch / 2 - hh, amp, period, 1);
            QPolygonF bottom = zigzagEdge(cw, ch / 2 + hh, amp, period, -1);
            for (int i = 0; i < top.size(); ++i)
                if (top[i].y() > bottom[i].y()) top[i].ry() = bottom[i].ry() = ch / 2;
            QPolygonF poly = top;
            for (int i = int(bottom.size()) - 1; i >= 0; --i)
                poly << bottom[i];
            canon.addPolygon(poly);
            canon.closeSubpath();
        } else {
            // Teeth close in from the top and bottom edges as d goes from -amp to ch/2 + amp. Each
            // part is closed through points 2 pixels beyond its own frame edge.
            const double d = -amp + p * (ch / 2 + 2 * amp);
            QPolygonF top = zigzagEdge(cw, d, amp, period, 1);
            top.prepend(QPointF(0, -2));
            top << QPointF(top.last().x(), -2);
            canon.addPolygon(top);
            canon.closeSubpath();
            QPolygonF bottom = zigzagEdge(cw, ch - d, amp, period, -1);
            bottom.prepend(QPointF(0, ch + 2));
            bottom << QPointF(bottom.last().x(), ch + 2);
            std::reverse(bottom.begin(), bottom.end()); // same turning sense as the top part
            canon.addPolygon(bottom);
            canon.closeSubpath();
        }
        canon.setFillRule(Qt::WindingFill);
        path = sideTransform(side, w, h).map(canon);
        break;
    }
    case TransitionFamily::Twist: {
        const bool out = s.plan.a == 1;
        // Mode 1 grows the blades over the new picture. Otherwise the blades shrink (q = 1 - p)
        // and mark the old picture.
        const double q = out ? p : 1 - p;
        holdsFrom = !out;
        // With plan.b set, the grid has 3 rows and about 3 × w / h columns, at least 2. For
        // 1920×1080 that is lround(5.33) = 5 columns.
        const int cols = s.plan.b ? std::max(2, int(std::lround(3.0 * w / h))) : 1;
        const int rows = s.plan.b ? 3 : 1;
        const double cwid = double(w) / cols, chei = double(h) / rows;
        // Half the cell's diagonal plus 5%, so full blades reach past the cell's corners.
        const double radius = std::hypot(cwid, chei) / 2 * 1.05;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                path.addPath(pinwheel(QPointF((c + 0.5) * cwid, (r + 0.5) * chei), radius, q, out));
        path.setFillRule(Qt::WindingFill);
        break;
    }
    case TransitionFamily::CenterShape: {
        const TransitionShape shape = s.plan.shape();
        const QPointF c(w / 2.0, h / 2.0);
        // Mode 0 grows the shape over the new picture, and mode 1 shrinks it over the old one.
        // Otherwise, an outer shape shrinking from full to half size and an inner one growing to
        // half size are combined odd-even. The ring between them holds the old picture and closes
        // as the two meet at half scale when p = 1.
        if (s.plan.b == 0) {
            path = TransitionShapes::placed(shape, c, p * s.shapeScale);
        } else if (s.plan.b == 1) {
            path = TransitionShapes::placed(shape, c, (1 - p) * s.shapeScale);
            holdsFrom = true;
        } else {
            path = TransitionShapes::placed(shape, c, (1 - p / 2) * s.shapeScale);
            path.addPath(TransitionShapes::placed(shape, c, p / 2 * s.shapeScale));
            path.setFillRule(Qt::OddEvenFill);
            holdsFrom = true;
        }
        break;
    }
    case TransitionFamily::Sweep:
        path = sweepPath(s, s.plan.a, s.plan.b == 1, p);
        break;
    case TransitionFamily::RotatingShape: {
        // The shape grows with p while turning up to 180°. Its direction comes from plan.b.
        const double turn = (s.plan.b == 1 ? 1 : -1) * 180 * p;
        path = TransitionShapes::placed(s.plan.shape(), QPointF(w / 2.0, h / 2.0), p * s.shapeScale, turn);
        break;
    }
    default:
        break;
    }
    if (s.plan.family == TransitionFamily::Twist || s.plan.family == TransitionFamily::Zigzag)
        return composeMask(s, p, {{path, !holdsFrom}}, holdsFrom, out);
    return composePath(s, p, path, holdsFrom, out);
}

// Takes the first floor(p × n) cells in s.order, so s.order needs at least cols × rows entries.
// Edges come from integer division, so cells tile exactly. For example, w 100 with 3 columns gives
// edges 0, 33, 66 and 100.
std::vector<QRect> randomBoxRects(const TransitionState& s, double p)
{
    std::vector<QRect> rects;
    const int n = s.cols * s.rows;
    const int shown = std::min(n, int(p * n));
    rects.reserve(size_t(shown));
    for (int i = 0; i < shown; ++i) {
        const int k = s.order[size_t(i)];
        const int c = k % s.cols, r = k / s.cols;
        const int x0 = c * s.w / s.cols, x1 = (c + 1) * s.w / s.cols;
        const int y0 = r * s.h / s.rows, y1 = (r + 1) * s.h / s.rows;
        rects.push_back(QRect(x0, y0, x1 - x0, y1 - y0));
    }
    return rects;
}

BandDrawer renderTiles(const TransitionState& s, double p, const FrameRows& out)
{
    // Random boxes are exact rectangles. The other tile families combine the precomputed pieces in
    // s.order into one path.
    if (s.plan.family == TransitionFamily::RandomBoxes) return composeRects(s, p, randomBoxRects(s, p), out);
    QPainterPath path;
    const int n = int(s.pieces.size());
    const int shown = std::min(n, int(p * n));
    for (int i = 0; i < shown; ++i)
        path.addPath(s.pieces[size_t(s.order[size_t(i)])]);
    path.setFillRule(Qt::WindingFill);
    return composeMask(s, p, {{path, true}}, false, out);
}

BandDrawer renderShapes(const TransitionState& s, double p, const FrameRows& out)
{
    const TransitionShape shape = s.plan.shape();
    QPainterPath path;
    if (s.plan.family == TransitionFamily::MultiExpand) {
        for (QPointF c : s.centres)
            path.addPath(TransitionShapes::placed(shape, c, std::pow(p, 1.6) * s.shapeScale));
    } else {
        const size_t n = s.centres.size();
        for (size_t i = 0; i < n; ++i) {
            // Each shape pops up at a size that reads as a shape; only at the end do they all
            // swell to close the gaps.
            const double start = double(s.order[i]) / double(n) * 0.6;
            // The start is the shape's rank in s.order scaled to below 0.6, and each shape pops in
            // over 0.2 of progress.
            const double q = ease(window(p, start, 0.2));
            const double swell = std::pow(window(p, 0.7, 0.3), 2.0);
            // Grows to shapeSize, then the swell from p 0.7 squared adds the rest. At p = 1 both q
            // and swell are 1, so scale equals shapeScale.
            const double scale = q * s.shapeSize + swell * (s.shapeScale - s.shapeSize);
            if (scale > 0) path.addPath(TransitionShapes::placed(shape, s.centres[i], scale));
        }
    }
    path.setFillRule(Qt::WindingFill);
    return composeMask(s, p, {{path, true}}, false, out);
}

BandDrawer renderPacman(const TransitionState& s, double p, const FrameRows& out)
{
    // plan.a is the number of rows and must be positive, since each row's height is divided from
    // it.
    const int rows = s.plan.a, mode = s.plan.b;
    const double rh = double(s.h) / rows;
    const double radius = rh / 2 * 0.92;
    struct Eater
    {
        QPointF centre;
        bool leftward;
    };
    std::vector<QRect> rects;
    std::vector<Eater> eaters;
    for (int r = 0; r < rows; ++r) {
        double q = p;
        bool leftward = mode == 1;
        // Mode 0 runs every row rightward together and mode 1 runs every row leftward. Mode 2 runs
        // rows one after another, row r over [r/rows, (r+1)/rows], alternating direction. Mode 3
        // runs rows together with alternating direction.
        if (mode == 2) {
            q = window(p, double(r) / rows, 1.0 / rows);
            leftward = r % 2 == 1;
        } else if (mode == 3) {
            leftward = r % 2 == 1;
        }
        // Starts one radius before the edge and ends one radius past the far edge, so the eater
        // enters and leaves fully outside the frame.
        const double x = -radius + q * (s.w + 2 * radius); // distance travelled from the start side
        const int y0 = int(std::lround(r * rh)), y1 = int(std::lround((r + 1) * rh));
        const int eaten = std::clamp(int(std::lround(x)), 0, s.w);
        rects.push_back(leftward ? QRect(s.w - eaten, y0, eaten, y1 - y0) : QRect(0, y0, eaten, y1 - y0));
        // An eater is only drawn while its row is in motion.
        if (q > 0 && q < 1) eaters.push_back({QPointF(leftward ? s.w - x : x, (r + 0.5) * rh), leftward});
    }
    const BandDrawer eaten = composeRects(s, p, std::move(rects), out, false);
    const bool dots = s.setup.alternative;
    // out is captured by reference and must outlive the returned drawer.
    return [eaten, eaters = std::move(eaters), dots, radius, &out](const Band& band) {
        eaten(band);
        // Fills, and outlines wide enough to be filled as shapes, on the band's rows alone: each
        // band then works only its share of a large body (the outline's stroker skips what lies
        // outside the device). Thin outlines go on the whole frame clipped to the band, where
        // they come out exact. A path drawn with pen and brush is its fill, then its outline.
        BandCanvas fills(out, band, BandCanvas::Kind::Moved);
        BandCanvas lines(out, band);
        QPainter& f = fills.painter();
        QPainter& g = lines.painter();
        f.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::Antialiasing);
        f.setPen(Qt::NoPen);
        for (const Eater& e : eaters) {
            // Skips eaters whose rows, with a margin of two radii, miss this band entirely.
            if (e.centre.y() + 2 * radius + 2 < band.y0 || e.centre.y() - 2 * radius - 2 >= band.y1) continue;
            if (dots) {
                f.setBrush(QColor(255, 240, 200));
                for (int k = 1; k < 8; ++k) {
                    // Seven dots ahead of the eater in its direction of travel, spaced 1.4 radii
                    // apart.
                    const QPointF dot = e.centre + QPointF((e.leftward ? -1 : 1) * k * radius * 1.4, 0);
                    f.drawEllipse(dot, radius / 7, radius / 7);
                }
            }
            // The mouth's half angle runs from 8° (sin 0) to 45° (sin 1) as the eater moves
            // across. The arc leaves a wedge of twice that angle centred on the facing direction.
            const double chew = std::fabs(std::sin(e.centre.x() / (radius * 0.7)));
            const double mouth = 8 + 37 * chew;
            const double facing = e.leftward ? 180 : 0;
            const QRectF box(e.centre.x() - radius, e.centre.y() - radius, 2 * radius, 2 * radius);
            QPainterPath body;
            body.moveTo(e.centre);
            body.arcTo(box, facing + mouth, 360 - 2 * mouth);
            body.closeSubpath();
            f.fillPath(body, QColor(255, 214, 0));
            const QPen outline(QColor(90, 60, 0), std::max(1.0, radius / 40));
            (outline.widthF() >= 2 ? f : g).strokePath(body, outline);
            f.setBrush(Qt::black);
            // The eye sits half a radius above the centre, shifted slightly toward the facing
            // side.
            f.drawEllipse(e.centre + QPointF((e.leftward ? -0.15 : 0.15) * radius, -0.5 * radius), radius / 9,
                          radius / 9);
        }
    };
}

} // namespace transition
