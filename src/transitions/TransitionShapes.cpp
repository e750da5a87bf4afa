/*
 * Builds eleven unit outlines on the first call to unit(), keeps them in a function-local static
 * array indexed by TransitionShape, and derives placement and covering scales from them. placed()
 * maps a unit outline through a translation, a rotation and a scale. coverScale samples points
 * over an area and binary-searches the smallest scale whose outline contains them all. Each
 * outline uses winding fill.
 */
#include "TransitionShapes.h"

#include <array>
#include <cmath>

#include <QPolygonF>
#include <QTransform>

namespace {

// Makes 2 * points vertices, alternating between outer (even i) and inner (odd i) radii, starting
// straight up and pi / points apart; five points give ten vertices 36 degrees apart. Each array,
// when given, supplies `points` radii.
QPainterPath star(int points, qreal inner, const qreal* outerRadii = nullptr,
                  const qreal* innerRadii = nullptr)
{
    QPolygonF poly;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / points;
        qreal r = (i % 2 == 0) ? 1.0 : inner;
        if (i % 2 == 0 && outerRadii) r = outerRadii[i / 2];
        if (i % 2 == 1 && innerRadii) r = innerRadii[i / 2];
        poly << QPointF(r * std::cos(a), r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> pts)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(pts)));
    path.closeSubpath();
    return path;
}

QPainterPath heart()
{
    // The classic parametric heart, scaled to about one unit and centred on its middle.
    QPolygonF poly;
    for (int i = 0; i < 72; ++i) {
        const qreal t = i * 2 * M_PI / 72;
        const qreal x = 16 * std::pow(std::sin(t), 3);
        const qreal y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // y runs from 5 at t = 0 to -17 at t = pi, so the dip between the lobes lands at (0,
        // -0.48) and the tip at (0, 0.94). The sign flip puts the lobes on top in screen
        // coordinates.
        poly << QPointF(x / 16.0, -(y + 2.5) / 15.5);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

QPainterPath cross(qreal arm)
{
    // A plus sign of 12 corners inside the unit square, each bar 2 * arm wide.
    return polygon({{-arm, -1},
                    {arm, -1},
                    {arm, -arm},
                    {1, -arm},
                    {1, arm},
                    {arm, arm},
                    {arm, 1},
                    {-arm, 1},
                    {-arm, arm},
                    {-1, arm},
                    {-1, -arm},
                    {-arm, -arm}});
}

std::array<QPainterPath, 11> buildShapes()
{
    std::array<QPainterPath, 11> s;
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 1, 1);
    s[int(TransitionShape::Circle)] = circle;
    s[int(TransitionShape::Diamond)] = polygon({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
    s[int(TransitionShape::Heart)] = heart();
    s[int(TransitionShape::Star5)] = star(5, 0.42);
    s[int(TransitionShape::Star6)] = star(6, 0.58);
    // Each of the 12 spikes and notches gets its own radius, for a ragged outline.
    static const qreal outer[12] = {1.0, 0.78, 0.95, 0.7, 1.0, 0.82, 0.92, 0.72, 1.0, 0.8, 0.9, 0.75};
    static const qreal inner[12] = {0.5, 0.42, 0.55, 0.45, 0.4, 0.52, 0.46, 0.5, 0.43, 0.56, 0.44, 0.48};
    s[int(TransitionShape::Explosion)] = star(12, 0.5, outer, inner);
    s[int(TransitionShape::Cross)] = cross(0.32);
    s[int(TransitionShape::DiagonalCross)] = QTransform().rotate(45).map(cross(0.26));
    s[int(TransitionShape::Rect)] = polygon({{-1, -0.75}, {1, -0.75}, {1, 0.75}, {-1, 0.75}});
    s[int(TransitionShape::Triangle)] = polygon({{0, -1}, {0.866, 0.5}, {-0.866, 0.5}});
    s[int(TransitionShape::Lightning)] =
        polygon({{-0.2, -1}, {0.6, -1}, {0.25, -0.25}, {0.7, -0.25}, {-0.4, 1}, {-0.1, 0.2}, {-0.6, 0.2}});
    // With winding fill, every enclosed area counts as inside, whatever the direction of its
    // outline.
    for (QPainterPath& p : s)
        p.setFillRule(Qt::WindingFill);
    return s;
}

} // namespace

const QPainterPath& TransitionShapes::unit(TransitionShape shape)
{
    // Built once, on the first call; C++ makes this initialisation safe across threads.
    static const std::array<QPainterPath, 11> shapes = buildShapes();
    return shapes[int(shape)];
}

QPainterPath TransitionShapes::placed(TransitionShape shape, QPointF centre, qreal scale, qreal degrees)
{
    // Points are scaled first, then turned, then moved to the centre, which is the reverse of the
    // call order.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.scale(scale, scale);
    return t.map(unit(shape));
}

qreal TransitionShapes::coverScale(TransitionShape shape, const QRectF& area, QPointF centre,
                                   bool anyRotation)
{
    // Sample points over the area (or, for a turning shape, rings around the centre) and search
    // for the smallest scale that contains them all.
    QList<QPointF> samples;
    // reach is the distance to the farthest corner. Four rings of 96 points, out to reach, make
    // the shape cover a whole disc, so no angle can uncover a corner.
    if (anyRotation) {
        qreal reach = 0;
        for (QPointF c : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
            reach = std::max(reach, std::hypot(c.x() - centre.x(), c.y() - centre.y()));
        for (int ring = 1; ring <= 4; ++ring)
            for (int i = 0; i < 96; ++i) {
                const qreal a = i * 2 * M_PI / 96;
                samples << QPointF(std::cos(a), std::sin(a)) * (reach * ring / 4);
            }
    } else {
        // An 11 by 11 grid over the area, taken relative to the centre.
        for (int iy = 0; iy <= 10; ++iy)
            for (int ix = 0; ix <= 10; ++ix)
                samples << QPointF(area.left() + area.width() * ix / 10 - centre.x(),
                                   area.top() + area.height() * iy / 10 - centre.y());
    }
    const QPainterPath& path = unit(shape);
    auto covers = [&](qreal s) {
        for (QPointF p : samples)
            if (!path.contains(p / s)) return false;
        return true;
    };
    // Doubles until the shape covers the samples, stopping at 2^20.
    qreal hi = 1;
    while (!covers(hi) && hi < 1e6)
        hi *= 2;
    qreal lo = 0;
    // 24 halvings narrow the range to hi / 2^24, and hi always stays on the covering side. The
    // result is 1% larger.
    for (int i = 0; i < 24; ++i) {
        const qreal mid = (lo + hi) / 2;
        (covers(mid) ? hi : lo) = mid;
    }
    return hi * 1.01;
}
