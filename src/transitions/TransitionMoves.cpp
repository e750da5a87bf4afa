// Geometric families: pictures that slide, push, squeeze, shrink, expand, unroll and build up,
// and the page flips and cube turns drawn through projective maps.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <QLinearGradient>
#include <QPainter>

#include "TransitionState.h"

namespace transition {

namespace {

// Copies `src` shifted by (dx, dy), clipped to the frame, row by row.
void blit(const QImage& src, QImage& out, int dx, int dy, QRect srcRect = QRect())
{
    if (srcRect.isNull()) srcRect = src.rect();
    const QRect dest = QRect(srcRect.topLeft() + QPoint(dx, dy), srcRect.size()).intersected(out.rect());
    if (dest.isEmpty()) return;
    const size_t bytes = size_t(dest.width()) * 4;
    for (int y = dest.top(); y <= dest.bottom(); ++y)
        std::memcpy(reinterpret_cast<quint32*>(out.scanLine(y)) + dest.left(),
                    reinterpret_cast<const quint32*>(src.constScanLine(y - dy)) + dest.left() - dx, bytes);
}

void drawScaled(QPainter& g, const QRectF& target, const QImage& src, const QRectF& source)
{
    if (target.width() < 0.5 || target.height() < 0.5) return;
    g.drawImage(target, src, source);
}

// An interval [a, b] along the motion axis of a side, as a rectangle of the frame.
QRectF span(TransitionSide side, int w, int h, double a, double b)
{
    switch (side) {
    case TransitionSide::Right:
        return QRectF(w - b, 0, b - a, h);
    case TransitionSide::Top:
        return QRectF(0, a, w, b - a);
    case TransitionSide::Bottom:
        return QRectF(0, h - b, w, b - a);
    case TransitionSide::Left:
        break;
    }
    return QRectF(a, 0, b - a, h);
}

QPainter& prepared(QPainter& g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    return g;
}

void renderUnroll(const TransitionState& s, double p, QImage& out)
{
    const TransitionSide side = s.plan.side();
    const double length = sideAxisLength(side, s.w, s.h);
    const double e = ease(p);
    const double front = e * length;
    const double roll = std::min(length - front, length * 0.09);
    copyImage(s.from, out);
    copyRect(s.to, out, span(side, s.w, s.h, 0, front).toRect());
    if (roll < 1) return;
    QPainter g(&out);
    prepared(g);
    // The rolled-up part: twice the band's length of the target squeezed onto the band, lit
    // like a cylinder.
    const QRectF band = span(side, s.w, s.h, front, front + roll);
    const QRectF source = span(side, s.w, s.h, front, std::min(length, front + 2 * roll));
    drawScaled(g, band, s.to, source);
    const bool horizontal = isHorizontal(side);
    QLinearGradient light(horizontal ? band.topLeft() : band.topLeft(),
                          horizontal ? band.topRight() : band.bottomLeft());
    light.setColorAt(0, QColor(0, 0, 0, 110));
    light.setColorAt(0.45, QColor(255, 255, 255, 60));
    light.setColorAt(1, QColor(0, 0, 0, 150));
    g.fillRect(band, light);
    if (s.setup.alternative) edgeRects(g, s, p, {band.toAlignedRect()});
}

void renderBuildUp(const TransitionState& s, double p, QImage& out)
{
    const TransitionSide side = s.plan.side();
    const double length = sideAxisLength(side, s.w, s.h);
    constexpr int n = 10;
    const double sw = length / n;
    copyImage(s.from, out);
    QPainter g(&out);
    for (int i = 0; i < n; ++i) {
        const double q = ease(window(p, i * 0.7 / (n - 1), 0.3));
        if (q <= 0) break;
        const double slot = i * sw;
        const double pos = length + (slot - length) * q;
        const QRectF src = span(side, s.w, s.h, slot, slot + sw);
        const QRectF dst = span(side, s.w, s.h, pos, pos + sw);
        const QRect srcR = src.toRect();
        const QPoint shift = dst.toRect().topLeft() - srcR.topLeft();
        blit(s.to, out, shift.x(), shift.y(), srcR);
        if (s.setup.alternative && q < 1) edgeRects(g, s, p, {dst.toRect()});
    }
}

void renderSlides(const TransitionState& s, double p, QImage& out)
{
    const double e = ease(p);
    const int w = s.w, h = s.h;
    const int a = s.plan.a, b = s.plan.b;
    std::vector<QRect> moved;
    switch (s.plan.family) {
    case TransitionFamily::Slide: {
        const bool in = s.plan.c == 0;
        const double k = in ? 1 - e : e;
        const int dx = int(std::lround(k * a * w)), dy = int(std::lround(k * b * h));
        copyImage(in ? s.from : s.to, out);
        blit(in ? s.to : s.from, out, dx, dy);
        moved.push_back(QRect(dx, dy, w, h));
        break;
    }
    case TransitionFamily::Push: {
        const int dx = int(std::lround(e * a * w)), dy = int(std::lround(e * b * h));
        blit(s.from, out, dx, dy);
        blit(s.to, out, dx - a * w, dy - b * h);
        moved.push_back(QRect(dx - a * w, dy - b * h, w, h));
        break;
    }
    case TransitionFamily::PushSlide: {
        // The new picture slides in over the old one, which drifts away at half the speed.
        const int fx = int(std::lround(e * a * w / 2)), fy = int(std::lround(e * b * h / 2));
        const int tx = int(std::lround((1 - e) * -a * w)), ty = int(std::lround((1 - e) * -b * h));
        out.fill(Qt::black);
        blit(s.from, out, fx, fy);
        blit(s.to, out, tx, ty);
        moved.push_back(QRect(tx, ty, w, h));
        break;
    }
    case TransitionFamily::PushSqueeze: {
        const int tx = int(std::lround((1 - e) * -a * w)), ty = int(std::lround((1 - e) * -b * h));
        QRectF rest;
        if (a < 0)
            rest = QRectF(0, 0, tx, h);
        else if (a > 0)
            rest = QRectF(tx + w, 0, w - (tx + w), h);
        else if (b < 0)
            rest = QRectF(0, 0, w, ty);
        else
            rest = QRectF(0, ty + h, w, h - (ty + h));
        blit(s.to, out, tx, ty);
        QPainter g(&out);
        prepared(g);
        drawScaled(g, rest, s.from, s.from.rect());
        if (s.setup.alternative) edgeRects(g, s, p, {QRect(tx, ty, w, h)});
        return;
    }
    case TransitionFamily::QuartersSlide: {
        copyImage(s.from, out);
        for (int q = 0; q < 4; ++q) {
            const int sx = (q % 2) ? 1 : -1, sy = (q / 2) ? 1 : -1;
            const QRect quarter((q % 2) ? w / 2 : 0, (q / 2) ? h / 2 : 0, (q % 2) ? w - w / 2 : w / 2,
                                (q / 2) ? h - h / 2 : h / 2);
            const int dx = int(std::lround((1 - e) * sx * w / 2)),
                      dy = int(std::lround((1 - e) * sy * h / 2));
            blit(s.to, out, dx, dy, quarter);
            moved.push_back(quarter.translated(dx, dy));
        }
        break;
    }
    default:
        break;
    }
    if (s.setup.alternative) {
        QPainter g(&out);
        edgeRects(g, s, p, moved);
    }
}

void renderScaled(const TransitionState& s, double p, QImage& out)
{
    const double e = ease(p);
    const double w = s.w, h = s.h;
    const QRectF full(0, 0, w, h);
    std::vector<QRect> moved;
    auto cornerRect = [&](TransitionCorner corner, double fx, double fy) {
        const double rw = w * fx, rh = h * fy;
        return QRectF(isRight(corner) ? w - rw : 0, isBottom(corner) ? h - rh : 0, rw, rh);
    };
    QPainter g;
    switch (s.plan.family) {
    case TransitionFamily::Shrink: {
        copyImage(s.to, out);
        g.begin(&out);
        prepared(g);
        const int a = s.plan.a;
        const QRectF r = a == 4 ? QRectF(w * e / 2, h * e / 2, w * (1 - e), h * (1 - e))
                                : cornerRect(s.plan.corner(), 1 - e, 1 - e);
        drawScaled(g, r, s.from, full);
        moved.push_back(r.toRect());
        break;
    }
    case TransitionFamily::Expand: {
        copyImage(s.from, out);
        g.begin(&out);
        prepared(g);
        const int a = s.plan.a;
        QRectF r;
        if (a <= 3)
            r = cornerRect(s.plan.corner(), e, e);
        else if (a == 4)
            r = QRectF(w * (1 - e) / 2, h * (1 - e) / 2, w * e, h * e);
        else if (a <= 8) {
            const TransitionSide side = TransitionEffectPlan::sideOf(a - 5);
            r = span(side, s.w, s.h, 0, e * sideAxisLength(side, s.w, s.h));
        } else if (a == 9)
            r = QRectF(0, h * (1 - e) / 2, w, h * e);
        else
            r = QRectF(w * (1 - e) / 2, 0, w * e, h);
        drawScaled(g, r, s.to, full);
        moved.push_back(r.toRect());
        break;
    }
    case TransitionFamily::ExpandIn: {
        const TransitionSide side = s.plan.side();
        const double len = sideAxisLength(side, s.w, s.h);
        out.fill(Qt::black);
        g.begin(&out);
        prepared(g);
        const QRectF in = span(side, s.w, s.h, 0, e * len);
        drawScaled(g, span(side, s.w, s.h, e * len, len), s.from, full);
        drawScaled(g, in, s.to, full);
        moved.push_back(in.toRect());
        break;
    }
    case TransitionFamily::ExpandInHalves: {
        const bool across = s.plan.a == 0; // halves from left and right
        const bool squeeze = s.plan.b == 1;
        if (squeeze)
            out.fill(Qt::black);
        else
            copyImage(s.from, out);
        g.begin(&out);
        prepared(g);
        if (across) {
            const double half = e * w / 2;
            if (squeeze) drawScaled(g, QRectF(half, 0, w - 2 * half, h), s.from, full);
            drawScaled(g, QRectF(0, 0, half, h), s.to, QRectF(0, 0, w / 2, h));
            drawScaled(g, QRectF(w - half, 0, half, h), s.to, QRectF(w / 2, 0, w / 2, h));
            moved.push_back(QRectF(0, 0, half, h).toRect());
            moved.push_back(QRectF(w - half, 0, half, h).toRect());
        } else {
            const double half = e * h / 2;
            if (squeeze) drawScaled(g, QRectF(0, half, w, h - 2 * half), s.from, full);
            drawScaled(g, QRectF(0, 0, w, half), s.to, QRectF(0, 0, w, h / 2));
            drawScaled(g, QRectF(0, h - half, w, half), s.to, QRectF(0, h / 2, w, h / 2));
            moved.push_back(QRectF(0, 0, w, half).toRect());
            moved.push_back(QRectF(0, h - half, w, half).toRect());
        }
        break;
    }
    case TransitionFamily::ExpandInToCenter: {
        // The new picture closes in from a zoomed view while the old one is cut back to the
        // middle.
        g.begin(&out);
        prepared(g);
        const double zoom = 1 + 1.5 * (1 - e);
        const QRectF source(w / 2 - w / zoom / 2, h / 2 - h / zoom / 2, w / zoom, h / zoom);
        g.drawImage(full, s.to, source);
        g.end();
        const QRect inner = QRectF(w * e / 2, h * e / 2, w * (1 - e), h * (1 - e)).toRect();
        copyRect(s.from, out, inner);
        g.begin(&out);
        moved.push_back(inner);
        break;
    }
    case TransitionFamily::QuartersExpand: {
        copyImage(s.from, out);
        g.begin(&out);
        prepared(g);
        for (TransitionCorner q : allTransitionCorners) {
            const QRectF source(isRight(q) ? w / 2 : 0, isBottom(q) ? h / 2 : 0, w / 2, h / 2);
            const QRectF r = cornerRect(q, e / 2, e / 2);
            drawScaled(g, r, s.to, source);
            moved.push_back(r.toRect());
        }
        break;
    }
    default:
        return;
    }
    if (s.setup.alternative) edgeRects(g, s, p, moved);
}

} // namespace

void renderMove(const TransitionState& s, double p, QImage& out)
{
    switch (s.plan.family) {
    case TransitionFamily::Unroll:
        renderUnroll(s, p, out);
        break;
    case TransitionFamily::BuildUp:
        renderBuildUp(s, p, out);
        break;
    case TransitionFamily::Slide:
    case TransitionFamily::Push:
    case TransitionFamily::PushSlide:
    case TransitionFamily::PushSqueeze:
    case TransitionFamily::QuartersSlide:
        renderSlides(s, p, out);
        break;
    default:
        renderScaled(s, p, out);
        break;
    }
}

namespace {

// Draws the part `source` of `img` onto the quadrilateral `quad` (corners in the order of the
// source's top left, top right, bottom right, bottom left).
void drawQuad(QPainter& g, const QImage& img, const QRectF& source, const QPolygonF& quad, double dark,
              const TransitionState& s, double p)
{
    QTransform t;
    const QPolygonF from({source.topLeft(), source.topRight(), source.bottomRight(), source.bottomLeft()});
    if (!QTransform::quadToQuad(from, quad, t)) return;
    g.save();
    g.setTransform(t);
    g.drawImage(source.topLeft(), img, source);
    g.restore();
    QPainterPath outline;
    outline.addPolygon(quad);
    outline.closeSubpath();
    if (dark > 0.004) g.fillPath(outline, QColor(0, 0, 0, int(std::clamp(dark, 0.0, 1.0) * 255)));
    if (s.setup.alternative) edgeLine(g, s, p, outline);
}

void renderPageFlip(const TransitionState& s, double p, QImage& out)
{
    const bool reverse = s.plan.a == 1, perspective = s.plan.b == 1;
    const double w = s.w, h = s.h, cx = w / 2;
    const double theta = ease(p) * M_PI;
    const double pw = cx * std::fabs(std::cos(theta));
    const double lift = perspective ? 0.12 * h * std::sin(theta) : 0;
    // The halves under the turning page: the old picture where the page has not yet passed.
    const QRect left(0, 0, int(cx), s.h), right(int(cx), 0, s.w - int(cx), s.h);
    copyRect(reverse ? s.to : s.from, out, left);
    copyRect(reverse ? s.from : s.to, out, right);
    QPainter g(&out);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setRenderHint(QPainter::Antialiasing);
    const bool firstHalf = theta < M_PI / 2;
    // Which half-picture the page shows and on which side of the spine it lies.
    const bool onRight = firstHalf != reverse;
    const QImage& img = firstHalf ? s.from : s.to;
    const QRectF source = onRight ? QRectF(cx, 0, w - cx, h) : QRectF(0, 0, cx, h);
    QPolygonF quad;
    if (onRight)
        quad << QPointF(cx, 0) << QPointF(cx + pw, -lift) << QPointF(cx + pw, h + lift) << QPointF(cx, h);
    else
        quad << QPointF(cx - pw, -lift) << QPointF(cx, 0) << QPointF(cx, h) << QPointF(cx - pw, h + lift);
    if (pw < 1) return;
    if (perspective) {
        drawQuad(g, img, source, quad, 0.45 * std::sin(theta), s, p);
    } else {
        const QRectF r = quad.boundingRect();
        g.drawImage(r, img, source);
        g.fillRect(r, QColor(0, 0, 0, int(110 * std::sin(theta))));
        if (s.setup.alternative) edgeRects(g, s, p, {r.toRect()});
    }
}

void renderCube(const TransitionState& s, double p, QImage& out)
{
    const TransitionSide side = s.plan.side();
    const QSize c = canonicalSize(side, s.w, s.h);
    const QTransform toFrame = sideTransform(side, s.w, s.h);
    const double cw = c.width(), ch = c.height();
    const double phi = ease(p) * M_PI / 2;
    QPainter g(&out);
    // Nearest sampling: a moving face shows no difference, and it is several times faster.
    g.setRenderHint(QPainter::SmoothPixmapTransform, false);
    g.setRenderHint(QPainter::Antialiasing);
    auto sourceQuad = [&](double u0, double u1) {
        return toFrame.map(QPolygonF({QPointF(u0, 0), QPointF(u1, 0), QPointF(u1, ch), QPointF(u0, ch)}));
    };
    auto draw = [&](const QImage& img, const QPolygonF& src, const QPolygonF& dst, double dark) {
        QTransform t;
        if (!QTransform::quadToQuad(src, dst, t)) return;
        g.save();
        g.setTransform(t);
        g.drawImage(0, 0, img);
        g.restore();
        QPainterPath outline;
        outline.addPolygon(dst);
        outline.closeSubpath();
        if (dark > 0.004) g.fillPath(outline, QColor(0, 0, 0, int(std::clamp(dark, 0.0, 1.0) * 255)));
        if (s.setup.alternative) edgeLine(g, s, p, outline);
    };
    const QPolygonF whole = sourceQuad(0, cw);
    if (s.plan.b == 0) {
        // Flat: the two faces share the frame in the proportion a turning cube shows them.
        const double split = cw * std::sin(phi) / (std::sin(phi) + std::cos(phi));
        g.setRenderHint(QPainter::Antialiasing, false);
        if (split >= 0.5) draw(s.to, whole, sourceQuad(0, split), 0.5 * std::cos(phi));
        if (cw - split >= 0.5) draw(s.from, whole, sourceQuad(split, cw), 0.5 * std::sin(phi));
        return;
    }
    out.fill(Qt::black);
    // A cube of the frame's width turning about its vertical axis, seen from in front, pulled
    // back a little mid-way.
    const double f = 1.8 * cw;
    const double recede = 0.45 * cw * std::sin(2 * phi);
    auto project = [&](double X, double Y, double z) {
        const double rx = X * std::cos(phi) - z * std::sin(phi);
        const double rz = X * std::sin(phi) + z * std::cos(phi);
        const double depth = cw / 2 + rz + recede;
        const double k = f / (f + depth);
        return toFrame.map(QPointF(cw / 2 + rx * k, ch / 2 + Y * k));
    };
    const double hx = cw / 2, hy = ch / 2;
    // Each face is drawn as narrow strips across the turn, each mapped affinely: the same
    // picture as one projective map at a fraction of its cost.
    auto face = [&](const QImage& img, auto position, double dark) {
        constexpr int strips = 48;
        QPolygonF outline;
        for (int k = 0; k < strips; ++k) {
            const double u0 = cw * k / strips, u1 = cw * (k + 1) / strips;
            const QPointF a = position(u0), b = position(u1);
            const QPointF tl = project(a.x(), -hy, a.y()), tr = project(b.x(), -hy, b.y());
            const QPointF bl = project(a.x(), hy, a.y());
            const QPointF stl = toFrame.map(QPointF(u0, 0)), str = toFrame.map(QPointF(u1, 0));
            const QPointF sbl = toFrame.map(QPointF(u0, ch));
            QTransform t;
            if (!QTransform::quadToQuad(QPolygonF({stl, str, str + sbl - stl, sbl}),
                                        QPolygonF({tl, tr, tr + bl - tl, bl}), t))
                continue;
            const QRectF source = QRectF(stl, str + sbl - stl).normalized().adjusted(-1, -1, 1, 1);
            g.setTransform(t);
            g.drawImage(source.topLeft(), img, source);
            g.resetTransform();
        }
        outline << project(position(0).x(), -hy, position(0).y())
                << project(position(cw).x(), -hy, position(cw).y())
                << project(position(cw).x(), hy, position(cw).y())
                << project(position(0).x(), hy, position(0).y());
        QPainterPath path;
        path.addPolygon(outline);
        path.closeSubpath();
        if (dark > 0.004) g.fillPath(path, QColor(0, 0, 0, int(std::clamp(dark, 0.0, 1.0) * 255)));
        if (s.setup.alternative) edgeLine(g, s, p, path);
    };
    // Positions on the turning cube (x across, z in depth) of a point u along each face.
    auto onFrom = [&](double u) { return QPointF(u - hx, -hx); };
    auto onTo = [&](double u) { return QPointF(-hx, hx - u); };
    g.setRenderHint(QPainter::Antialiasing, false);
    if (phi < M_PI / 2 - 1e-3) face(s.from, onFrom, 0.55 * std::sin(phi));
    if (phi > 1e-3) face(s.to, onTo, 0.55 * std::cos(phi));
}

} // namespace

void render3D(const TransitionState& s, double p, QImage& out)
{
    if (s.plan.family == TransitionFamily::PageFlip)
        renderPageFlip(s, p, out);
    else
        renderCube(s, p, out);
}

} // namespace transition
