// Geometric families: pictures that slide, push, squeeze, shrink, expand, unroll and build up,
// and the page flips and cube turns drawn through projective maps.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include <QLinearGradient>
#include <QPainter>
#include <QRegion>

#include "NearestAffine.h"
#include "OutlineCoverage.h"
#include "TransitionPixels.h"
#include "TransitionState.h"

namespace transition {

namespace {

// Copies `src` shifted by (dx, dy), clipped to the frame and the band, row by row.
void blit(const QImage& src, const FrameRows& out, int dx, int dy, const Band& band, QRect srcRect = QRect())
{
    if (srcRect.isNull()) srcRect = src.rect();
    const QRect dest = QRect(srcRect.topLeft() + QPoint(dx, dy), srcRect.size())
                           .intersected(QRect(0, band.y0, out.width(), band.height()));
    if (dest.isEmpty()) return;
    const size_t bytes = size_t(dest.width()) * 4;
    for (int y = dest.top(); y <= dest.bottom(); ++y)
        std::memcpy(out.row(y) + dest.left(),
                    reinterpret_cast<const quint32*>(src.constScanLine(y - dy)) + dest.left() - dx, bytes);
}

void fillRows(const FrameRows& out, quint32 colour, const Band& band)
{
    for (int y = band.y0; y < band.y1; ++y)
        std::fill_n(out.row(y), out.width(), colour);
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

// The pixels a picture scaled onto `target` overwrites whatever the painter's edge rule: those a
// pixel or more inside it.
QRect surelyCovered(const QRectF& target)
{
    if (target.width() < 0.5 || target.height() < 0.5) return {};
    return QRect(QPoint(int(std::ceil(target.left())) + 1, int(std::ceil(target.top())) + 1),
                 QPoint(int(std::floor(target.right())) - 2, int(std::floor(target.bottom())) - 2));
}

// `base` (none: black) on `area` wherever the pictures drawn next leave it showing; the pixels
// they cover are not worth writing twice.
void underlay(const QImage* base, const FrameRows& out, const QRect& area, const std::vector<QRect>& covered,
              const Band& band)
{
    QRegion rest(area.intersected(QRect(0, band.y0, out.width(), band.height())));
    for (const QRect& r : covered)
        rest -= r;
    for (const QRect& r : rest) {
        if (base) {
            copyRect(*base, out, r, band);
            continue;
        }
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(out.row(y) + r.left(), r.width(), 0xff000000u);
    }
}

QPainter& prepared(QPainter& g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    return g;
}

BandDrawer renderUnroll(const TransitionState& s, double p, const FrameRows& out)
{
    const TransitionSide side = s.plan.side();
    const double length = sideAxisLength(side, s.w, s.h);
    const double e = ease(p);
    const double front = e * length;
    const double roll = std::min(length - front, length * 0.09);
    const QRect done = span(side, s.w, s.h, 0, front).toRect();
    // The rolled-up part: twice the band's length of the target squeezed onto the band, lit
    // like a cylinder.
    const QRectF rolled = span(side, s.w, s.h, front, front + roll);
    const QRectF source = span(side, s.w, s.h, front, std::min(length, front + 2 * roll));
    const bool horizontal = isHorizontal(side);
    QLinearGradient light(horizontal ? rolled.topLeft() : rolled.topLeft(),
                          horizontal ? rolled.topRight() : rolled.bottomLeft());
    light.setColorAt(0, QColor(0, 0, 0, 110));
    light.setColorAt(0.45, QColor(255, 255, 255, 60));
    light.setColorAt(1, QColor(0, 0, 0, 150));
    return [&s, p, &out, done, roll, rolled, source, light](const Band& band) {
        copyRows(s.from, out, band);
        copyRect(s.to, out, done, band);
        if (roll < 1) return;
        BandCanvas canvas(out, band);
        QPainter& g = prepared(canvas.painter());
        drawScaled(g, rolled, s.to, source);
        g.fillRect(rolled, light);
        if (s.setup.alternative) edgeRects(g, s, p, {rolled.toAlignedRect()});
    };
}

BandDrawer renderBuildUp(const TransitionState& s, double p, const FrameRows& out)
{
    const TransitionSide side = s.plan.side();
    const double length = sideAxisLength(side, s.w, s.h);
    constexpr int n = 10;
    const double sw = length / n;
    struct Strip
    {
        QRect source;
        QPoint shift;
        QRect lined; // empty: no line
    };
    std::vector<Strip> strips;
    for (int i = 0; i < n; ++i) {
        const double q = ease(window(p, i * 0.7 / (n - 1), 0.3));
        if (q <= 0) break;
        const double slot = i * sw;
        const double pos = length + (slot - length) * q;
        const QRect srcR = span(side, s.w, s.h, slot, slot + sw).toRect();
        const QRect dst = span(side, s.w, s.h, pos, pos + sw).toRect();
        strips.push_back(
            {srcR, dst.topLeft() - srcR.topLeft(), s.setup.alternative && q < 1 ? dst : QRect()});
    }
    return [&s, p, &out, strips = std::move(strips)](const Band& band) {
        copyRows(s.from, out, band);
        BandCanvas canvas(out, band);
        for (const Strip& strip : strips) {
            blit(s.to, out, strip.shift.x(), strip.shift.y(), band, strip.source);
            if (!strip.lined.isNull()) edgeRects(canvas.painter(), s, p, {strip.lined});
        }
    };
}

BandDrawer renderSlides(const TransitionState& s, double p, const FrameRows& out)
{
    const double e = ease(p);
    const int w = s.w, h = s.h;
    const int a = s.plan.a, b = s.plan.b;
    std::vector<QRect> moved;
    // Each piece: a picture moved by an offset, optionally only part of it.
    struct Piece
    {
        const QImage* image;
        QPoint offset;
        QRect part;
    };
    std::vector<Piece> pieces;
    const QImage* base = nullptr; // copied first; none: black, or nothing for a push
    bool black = false;
    switch (s.plan.family) {
    case TransitionFamily::Slide: {
        const bool in = s.plan.c == 0;
        const double k = in ? 1 - e : e;
        const int dx = int(std::lround(k * a * w)), dy = int(std::lround(k * b * h));
        base = in ? &s.from : &s.to;
        pieces.push_back({in ? &s.to : &s.from, QPoint(dx, dy), QRect()});
        moved.push_back(QRect(dx, dy, w, h));
        break;
    }
    case TransitionFamily::Push: {
        const int dx = int(std::lround(e * a * w)), dy = int(std::lround(e * b * h));
        pieces.push_back({&s.from, QPoint(dx, dy), QRect()});
        pieces.push_back({&s.to, QPoint(dx - a * w, dy - b * h), QRect()});
        moved.push_back(QRect(dx - a * w, dy - b * h, w, h));
        break;
    }
    case TransitionFamily::PushSlide: {
        // The new picture slides in over the old one, which drifts away at half the speed.
        const int fx = int(std::lround(e * a * w / 2)), fy = int(std::lround(e * b * h / 2));
        const int tx = int(std::lround((1 - e) * -a * w)), ty = int(std::lround((1 - e) * -b * h));
        black = true;
        pieces.push_back({&s.from, QPoint(fx, fy), QRect()});
        pieces.push_back({&s.to, QPoint(tx, ty), QRect()});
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
        const QRect lined(tx, ty, w, h);
        return [&s, p, &out, tx, ty, rest, lined](const Band& band) {
            blit(s.to, out, tx, ty, band);
            BandCanvas canvas(out, band);
            QPainter& g = prepared(canvas.painter());
            drawScaled(g, rest, s.from, s.from.rect());
            if (s.setup.alternative) edgeRects(g, s, p, {lined});
        };
    }
    case TransitionFamily::QuartersSlide: {
        base = &s.from;
        for (int q = 0; q < 4; ++q) {
            const int sx = (q % 2) ? 1 : -1, sy = (q / 2) ? 1 : -1;
            const QRect quarter((q % 2) ? w / 2 : 0, (q / 2) ? h / 2 : 0, (q % 2) ? w - w / 2 : w / 2,
                                (q / 2) ? h - h / 2 : h / 2);
            const int dx = int(std::lround((1 - e) * sx * w / 2)),
                      dy = int(std::lround((1 - e) * sy * h / 2));
            pieces.push_back({&s.to, QPoint(dx, dy), quarter});
            moved.push_back(quarter.translated(dx, dy));
        }
        break;
    }
    default:
        break;
    }
    return
        [&s, p, &out, base, black, pieces = std::move(pieces), moved = std::move(moved)](const Band& band) {
            if (base)
                copyRows(*base, out, band);
            else if (black)
                fillRows(out, 0xff000000u, band);
            for (const Piece& piece : pieces)
                blit(*piece.image, out, piece.offset.x(), piece.offset.y(), band, piece.part);
            if (s.setup.alternative) {
                BandCanvas canvas(out, band);
                edgeRects(canvas.painter(), s, p, rectsNear(moved, band));
            }
        };
}

BandDrawer renderScaled(const TransitionState& s, double p, const FrameRows& out)
{
    const double e = ease(p);
    const double w = s.w, h = s.h;
    const QRectF full(0, 0, w, h);
    std::vector<QRect> moved;
    auto cornerRect = [&](TransitionCorner corner, double fx, double fy) {
        const double rw = w * fx, rh = h * fy;
        return QRectF(isRight(corner) ? w - rw : 0, isBottom(corner) ? h - rh : 0, rw, rh);
    };
    // A picture, or part of it, scaled onto a rectangle of the frame.
    struct Scaled
    {
        QRectF target;
        const QImage* image;
        QRectF source;
    };
    std::vector<Scaled> draws;
    const QImage* base = nullptr; // copied first; none: black
    switch (s.plan.family) {
    case TransitionFamily::Shrink: {
        base = &s.to;
        const int a = s.plan.a;
        const QRectF r = a == 4 ? QRectF(w * e / 2, h * e / 2, w * (1 - e), h * (1 - e))
                                : cornerRect(s.plan.corner(), 1 - e, 1 - e);
        draws.push_back({r, &s.from, full});
        moved.push_back(r.toRect());
        break;
    }
    case TransitionFamily::Expand: {
        base = &s.from;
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
        draws.push_back({r, &s.to, full});
        moved.push_back(r.toRect());
        break;
    }
    case TransitionFamily::ExpandIn: {
        const TransitionSide side = s.plan.side();
        const double len = sideAxisLength(side, s.w, s.h);
        const QRectF in = span(side, s.w, s.h, 0, e * len);
        draws.push_back({span(side, s.w, s.h, e * len, len), &s.from, full});
        draws.push_back({in, &s.to, full});
        moved.push_back(in.toRect());
        break;
    }
    case TransitionFamily::ExpandInHalves: {
        const bool across = s.plan.a == 0; // halves from left and right
        const bool squeeze = s.plan.b == 1;
        if (!squeeze) base = &s.from;
        if (across) {
            const double half = e * w / 2;
            if (squeeze) draws.push_back({QRectF(half, 0, w - 2 * half, h), &s.from, full});
            draws.push_back({QRectF(0, 0, half, h), &s.to, QRectF(0, 0, w / 2, h)});
            draws.push_back({QRectF(w - half, 0, half, h), &s.to, QRectF(w / 2, 0, w / 2, h)});
            moved.push_back(QRectF(0, 0, half, h).toRect());
            moved.push_back(QRectF(w - half, 0, half, h).toRect());
        } else {
            const double half = e * h / 2;
            if (squeeze) draws.push_back({QRectF(0, half, w, h - 2 * half), &s.from, full});
            draws.push_back({QRectF(0, 0, w, half), &s.to, QRectF(0, 0, w, h / 2)});
            draws.push_back({QRectF(0, h - half, w, half), &s.to, QRectF(0, h / 2, w, h / 2)});
            moved.push_back(QRectF(0, 0, w, half).toRect());
            moved.push_back(QRectF(0, h - half, w, half).toRect());
        }
        break;
    }
    case TransitionFamily::ExpandInToCenter: {
        // The new picture closes in from a zoomed view while the old one is cut back to the
        // middle.
        const double zoom = 1 + 1.5 * (1 - e);
        const QRectF source(w / 2 - w / zoom / 2, h / 2 - h / zoom / 2, w / zoom, h / zoom);
        const QRect inner = QRectF(w * e / 2, h * e / 2, w * (1 - e), h * (1 - e)).toRect();
        return [&s, p, &out, full, source, inner](const Band& band) {
            {
                BandCanvas canvas(out, band);
                prepared(canvas.painter()).drawImage(full, s.to, source);
            }
            copyRect(s.from, out, inner, band);
            if (s.setup.alternative) {
                BandCanvas canvas(out, band);
                edgeRects(canvas.painter(), s, p, {inner});
            }
        };
    }
    case TransitionFamily::QuartersExpand: {
        base = &s.from;
        for (TransitionCorner q : allTransitionCorners) {
            const QRectF source(isRight(q) ? w / 2 : 0, isBottom(q) ? h / 2 : 0, w / 2, h / 2);
            const QRectF r = cornerRect(q, e / 2, e / 2);
            draws.push_back({r, &s.to, source});
            moved.push_back(r.toRect());
        }
        break;
    }
    default:
        break;
    }
    std::vector<QRect> covered;
    for (const Scaled& d : draws)
        if (const QRect r = surelyCovered(d.target); r.isValid()) covered.push_back(r);
    return [&s, p, &out, base, draws = std::move(draws), moved = std::move(moved),
            covered = std::move(covered)](const Band& band) {
        underlay(base, out, QRect(0, 0, out.width(), out.height()), covered, band);
        BandCanvas canvas(out, band);
        QPainter& g = prepared(canvas.painter());
        for (const Scaled& d : draws)
            drawScaled(g, d.target, *d.image, d.source);
        if (s.setup.alternative) edgeRects(g, s, p, rectsNear(moved, band));
    };
}

} // namespace

BandDrawer renderMove(const TransitionState& s, double p, const FrameRows& out)
{
    switch (s.plan.family) {
    case TransitionFamily::Unroll:
        return renderUnroll(s, p, out);
    case TransitionFamily::BuildUp:
        return renderBuildUp(s, p, out);
    case TransitionFamily::Slide:
    case TransitionFamily::Push:
    case TransitionFamily::PushSlide:
    case TransitionFamily::PushSqueeze:
    case TransitionFamily::QuartersSlide:
        return renderSlides(s, p, out);
    default:
        return renderScaled(s, p, out);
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
    g.setTransform(t, true);
    g.drawImage(source.topLeft(), img, source);
    g.restore();
    QPainterPath outline;
    outline.addPolygon(quad);
    outline.closeSubpath();
    if (dark > 0.004) g.fillPath(outline, QColor(0, 0, 0, int(std::clamp(dark, 0.0, 1.0) * 255)));
    if (s.setup.alternative) edgeLine(g, s, p, outline);
}

// The turning page of the perspective flip, drawn without a painter: its half picture sampled
// through the inverse of the page's projective map with the painter's bilinear weights, laid in
// by the smoothed coverage of the page's outline and shaded as a painter shades. It comes out
// within a level of the painter's own drawing, at a fraction of its cost.
class ProjectedPage
{
public:
    static std::optional<ProjectedPage> of(const QImage& image, const QRectF& source, const QPolygonF& quad,
                                           double dark, QSize frame)
    {
        const QRect whole = source.toRect();
        if (QRectF(whole) != source) return std::nullopt; // the painter's bounds of a part picture
        QTransform map;
        const QPolygonF corners(
            {source.topLeft(), source.topRight(), source.bottomRight(), source.bottomLeft()});
        if (!QTransform::quadToQuad(corners, quad, map)) return std::nullopt;
        bool invertible = false;
        const QTransform inverse = map.inverted(&invertible);
        if (!invertible) return std::nullopt;
        QPainterPath page, shade;
        page.addPolygon(map.map(corners));
        page.closeSubpath();
        shade.addPolygon(quad);
        shade.closeSubpath();
        auto pageCoverage = OutlineCoverage::of(page, QTransform(), frame);
        auto shadeCoverage = OutlineCoverage::of(shade, QTransform(), frame);
        if (!pageCoverage || !shadeCoverage) return std::nullopt;
        ProjectedPage p;
        p.image_ = &image;
        p.inverse_ = inverse;
        p.bounds_ = whole;
        p.page_ = std::make_shared<const OutlineCoverage>(std::move(*pageCoverage));
        p.shade_ = std::make_shared<const OutlineCoverage>(std::move(*shadeCoverage));
        p.alpha_ = dark > 0.004 ? int(std::clamp(dark, 0.0, 1.0) * 255) : 0;
        p.prepareColumns(frame);
        return p;
    }

    void draw(const FrameRows& out, const Band& band) const
    {
        std::vector<std::vector<OutlineCoverage::Span>> shades(size_t(band.height()));
        if (alpha_ > 0)
            shade_->rows(band.y0, band.y1, [&](int y, const std::vector<OutlineCoverage::Span>& spans) {
                shades[size_t(y - band.y0)] = spans;
            });
        page_->rows(band.y0, band.y1, [&](int y, const std::vector<OutlineCoverage::Span>& spans) {
            quint32* row = out.row(y);
            for (const OutlineCoverage::Span& span : spans) {
                const quint32 c = quint32(span.coverage);
                auto put = [&](int x, quint32 sample) {
                    row[x] = c >= 255 ? sample : pixels::interpolate255(sample, c, row[x], 255 - c);
                };
                if (columns_.empty())
                    sampleSpan(span.x, y, span.length, put);
                else
                    sampleByColumns(span.x, y, span.length, put);
            }
            for (const OutlineCoverage::Span& span : shades[size_t(y - band.y0)]) {
                const quint32 a = pixels::byteMul(quint32(alpha_) << 24, quint32(span.coverage)) >> 24;
                for (int x = span.x; x < span.x + span.length; ++x)
                    row[x] = 0xff000000u | pixels::byteMul(row[x], 255 - a);
            }
        });
    }

private:
    // Where each column of the frame samples the picture across: a page turning about an upright
    // spine keeps upright lines upright, so the perspective divisor and the place across depend
    // on the column alone, worked out once per frame.
    struct Column
    {
        double divisor = 1; // 1 / w of the column
        double down = 0;    // the row-independent part of the place down, before dividing
        int x1 = 0, x2 = 0;
        quint32 dx = 0;
    };
    void prepareColumns(QSize frame)
    {
        // Upright only when neither w nor the place across changes down a column (by far less
        // than a pixel's 1/256).
        const double cy = frame.height() + 1.0;
        for (double cx : {0.0, double(frame.width())}) {
            const double w0 = inverse_.m13() * cx + inverse_.m33();
            if (w0 == 0 || std::fabs(inverse_.m23() * cy / w0) > 1e-9 ||
                std::fabs(inverse_.m21() * cy / w0) > 1e-6)
                return;
        }
        columns_.resize(size_t(frame.width()));
        for (int x = 0; x < frame.width(); ++x) {
            Column& c = columns_[size_t(x)];
            const double X = x + 0.5;
            const double fw = inverse_.m13() * X + inverse_.m33();
            c.divisor = fw == 0 ? 1 : 1 / fw;
            const double px = (inverse_.m11() * X + inverse_.dx()) * c.divisor - 0.5;
            c.x1 = int(px) - (px < 0);
            c.dx = quint32((px - c.x1) * 256);
            bound(c.x1, c.x2, bounds_.left(), bounds_.right());
            c.down = inverse_.m12() * X + inverse_.dy();
        }
    }
    // By the columns: one multiplication down each pixel instead of a division.
    template <typename Put> void sampleByColumns(int x0, int y, int n, Put&& put) const
    {
        const double m22 = inverse_.m22() * (y + 0.5);
        const uchar* bits = image_->constBits();
        const qsizetype stride = image_->bytesPerLine();
        for (int x = x0; x < x0 + n; ++x) {
            const Column& c = columns_[size_t(x)];
            const double py = (c.down + m22) * c.divisor - 0.5;
            int y1 = int(py) - (py < 0);
            const quint32 dy = quint32((py - y1) * 256);
            int y2 = 0;
            bound(y1, y2, bounds_.top(), bounds_.bottom());
            const auto* top = reinterpret_cast<const quint32*>(bits + y1 * stride);
            const auto* bottom = reinterpret_cast<const quint32*>(bits + y2 * stride);
            // The next rows of the frame read a row or two further down the picture, along a
            // slant the hardware does not foresee.
            __builtin_prefetch(bits + std::min(y2 + 2, bounds_.bottom()) * stride + c.x1 * 4);
            put(x, 0xff000000u |
                       pixels::bilinear256(top[c.x1], top[c.x2], bottom[c.x1], bottom[c.x2], c.dx, dy));
        }
    }

    // The painter's bilinear sampling of a transformed picture at the centres of the pixels
    // (x .. x + n - 1, y), stepping along the row as it does.
    template <typename Put> void sampleSpan(int x0, int y, int n, Put&& put) const
    {
        const double cx = x0 + 0.5, cy = y + 0.5;
        double fx = inverse_.m11() * cx + inverse_.m21() * cy + inverse_.dx();
        double fy = inverse_.m12() * cx + inverse_.m22() * cy + inverse_.dy();
        double fw = inverse_.m13() * cx + inverse_.m23() * cy + inverse_.m33();
        const double dfx = inverse_.m11(), dfy = inverse_.m12(), dfw = inverse_.m13();
        const uchar* bits = image_->constBits();
        const qsizetype stride = image_->bytesPerLine();
        for (int x = x0; x < x0 + n; ++x) {
            const double iw = fw == 0 ? 1 : 1 / fw;
            const double px = fx * iw - 0.5, py = fy * iw - 0.5;
            int x1 = int(px) - (px < 0), y1 = int(py) - (py < 0);
            const quint32 dx = quint32((px - x1) * 256), dy = quint32((py - y1) * 256);
            int x2 = 0, y2 = 0;
            bound(x1, x2, bounds_.left(), bounds_.right());
            bound(y1, y2, bounds_.top(), bounds_.bottom());
            const auto* top = reinterpret_cast<const quint32*>(bits + y1 * stride);
            const auto* bottom = reinterpret_cast<const quint32*>(bits + y2 * stride);
            put(x, 0xff000000u | pixels::bilinear256(top[x1], top[x2], bottom[x1], bottom[x2], dx, dy));
            fx += dfx;
            fy += dfy;
            fw += dfw;
        }
    }
    // Both neighbours on the picture's edge pixel beyond its bounds.
    static void bound(int& v1, int& v2, int low, int high)
    {
        if (v1 < low)
            v2 = v1 = low;
        else if (v1 >= high)
            v2 = v1 = high;
        else
            v2 = v1 + 1;
    }

    const QImage* image_ = nullptr;
    QTransform inverse_;
    QRect bounds_;
    std::shared_ptr<const OutlineCoverage> page_, shade_;
    int alpha_ = 0;
    std::vector<Column> columns_; // empty: the page is not upright, every pixel is divided
};

BandDrawer renderPageFlip(const TransitionState& s, double p, const FrameRows& out)
{
    const bool reverse = s.plan.a == 1, perspective = s.plan.b == 1;
    const double w = s.w, h = s.h, cx = w / 2;
    const double theta = ease(p) * M_PI;
    const double pw = cx * std::fabs(std::cos(theta));
    const double lift = perspective ? 0.12 * h * std::sin(theta) : 0;
    // The halves under the turning page: the old picture where the page has not yet passed.
    const QRect left(0, 0, int(cx), s.h), right(int(cx), 0, s.w - int(cx), s.h);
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
    std::optional<ProjectedPage> projected;
    if (perspective && pw >= 1 && !painterOnly())
        projected = ProjectedPage::of(img, source, quad, 0.45 * std::sin(theta), QSize(s.w, s.h));
    // The page spans every row between the spine and its outer edge (its top and bottom edges
    // lift away from the frame).
    std::vector<QRect> covered;
    if (pw >= 1)
        if (const QRect r = surelyCovered(onRight ? QRectF(cx, 0, pw, h) : QRectF(cx - pw, 0, pw, h));
            r.isValid())
            covered.push_back(r);
    return [&s, p, &out, reverse, perspective, theta, pw, left, right, &img, source, quad, projected,
            covered = std::move(covered)](const Band& band) {
        underlay(reverse ? &s.to : &s.from, out, left, covered, band);
        underlay(reverse ? &s.from : &s.to, out, right, covered, band);
        if (pw < 1) return;
        if (projected) {
            projected->draw(out, band);
            if (s.setup.alternative) {
                QPainterPath outline;
                outline.addPolygon(quad);
                outline.closeSubpath();
                BandCanvas canvas(out, band);
                edgeLine(canvas.painter(), s, p, outline);
            }
            return;
        }
        BandCanvas canvas(out, band);
        QPainter& g = canvas.painter();
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.setRenderHint(QPainter::Antialiasing);
        if (perspective) {
            drawQuad(g, img, source, quad, 0.45 * std::sin(theta), s, p);
        } else {
            const QRectF r = quad.boundingRect();
            g.drawImage(r, img, source);
            g.fillRect(r, QColor(0, 0, 0, int(110 * std::sin(theta))));
            if (s.setup.alternative) edgeRects(g, s, p, {r.toRect()});
        }
    };
}

// One face of the cube as drawn: strips of a picture, each with its own affine map, then the
// face's shading and outline.
struct CubeFace
{
    const QImage* image = nullptr;
    std::vector<std::pair<QTransform, QRectF>> strips; // map and source part; empty: whole picture
    QTransform whole;
    QPainterPath outline;
    double dark = 0;
};

// One face of the cube within `rows` of the frame: its picture, its shading, its outline.
void drawCubeFace(QPainter& g, const BandCanvas& canvas, const CubeFace& f, const FrameRows& out,
                  const QRect& rows, const TransitionState& s, double p)
{
    if (f.strips.empty()) {
        g.save();
        g.setTransform(f.whole, true);
        g.drawImage(0, 0, *f.image);
        g.restore();
    } else {
        // After an outline the painter smooths (the outline turned it on), and draws strips its own way.
        const bool own = !painterOnly() && !g.testRenderHint(QPainter::Antialiasing);
        for (const auto& [t, source] : f.strips) {
            if (own && drawNearestAffine(out, rows, *f.image, t, source)) continue;
            g.setTransform(t * canvas.origin());
            g.drawImage(source.topLeft(), *f.image, source);
            g.setTransform(canvas.origin());
        }
    }
    const QPainterPath outline = ownCopy(f.outline);
    if (f.dark > 0.004) g.fillPath(outline, QColor(0, 0, 0, int(std::clamp(f.dark, 0.0, 1.0) * 255)));
    if (s.setup.alternative) edgeLine(g, s, p, outline);
}

BandDrawer renderCube(const TransitionState& s, double p, const FrameRows& out)
{
    const TransitionSide side = s.plan.side();
    const QSize c = canonicalSize(side, s.w, s.h);
    const QTransform toFrame = sideTransform(side, s.w, s.h);
    const double cw = c.width(), ch = c.height();
    const double phi = ease(p) * M_PI / 2;
    auto sourceQuad = [&](double u0, double u1) {
        return toFrame.map(QPolygonF({QPointF(u0, 0), QPointF(u1, 0), QPointF(u1, ch), QPointF(u0, ch)}));
    };
    std::vector<CubeFace> faces;
    auto flat = [&](const QImage& img, const QPolygonF& src, const QPolygonF& dst, double dark) {
        CubeFace f{&img, {}, {}, {}, dark};
        if (!QTransform::quadToQuad(src, dst, f.whole)) return;
        f.outline.addPolygon(dst);
        f.outline.closeSubpath();
        faces.push_back(std::move(f));
    };
    const QPolygonF whole = sourceQuad(0, cw);
    const bool perspective = s.plan.b != 0;
    if (!perspective) {
        // Flat: the two faces share the frame in the proportion a turning cube shows them.
        const double split = cw * std::sin(phi) / (std::sin(phi) + std::cos(phi));
        if (split >= 0.5) flat(s.to, whole, sourceQuad(0, split), 0.5 * std::cos(phi));
        if (cw - split >= 0.5) flat(s.from, whole, sourceQuad(split, cw), 0.5 * std::sin(phi));
    } else {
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
            CubeFace cf{&img, {}, {}, {}, dark};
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
                cf.strips.push_back({t, QRectF(stl, str + sbl - stl).normalized().adjusted(-1, -1, 1, 1)});
            }
            QPolygonF outline;
            outline << project(position(0).x(), -hy, position(0).y())
                    << project(position(cw).x(), -hy, position(cw).y())
                    << project(position(cw).x(), hy, position(cw).y())
                    << project(position(0).x(), hy, position(0).y());
            cf.outline.addPolygon(outline);
            cf.outline.closeSubpath();
            faces.push_back(std::move(cf));
        };
        // Positions on the turning cube (x across, z in depth) of a point u along each face.
        auto onFrom = [&](double u) { return QPointF(u - hx, -hx); };
        auto onTo = [&](double u) { return QPointF(-hx, hx - u); };
        if (phi < M_PI / 2 - 1e-3) face(s.from, onFrom, 0.55 * std::sin(phi));
        if (phi > 1e-3) face(s.to, onTo, 0.55 * std::cos(phi));
    }
    return [&s, p, &out, perspective, faces = std::move(faces)](const Band& band) {
        if (perspective) fillRows(out, 0xff000000u, band);
        BandCanvas canvas(out, band);
        QPainter& g = canvas.painter();
        // Nearest sampling: a moving face shows no difference, and it is several times faster.
        g.setRenderHint(QPainter::SmoothPixmapTransform, false);
        g.setRenderHint(QPainter::Antialiasing, false);
        const QRect rows(0, band.y0, out.width(), band.height());
        for (const CubeFace& f : faces)
            drawCubeFace(g, canvas, f, out, rows, s, p);
    };
}

} // namespace

BandDrawer render3D(const TransitionState& s, double p, const FrameRows& out)
{
    if (s.plan.family == TransitionFamily::PageFlip) return renderPageFlip(s, p, out);
    return renderCube(s, p, out);
}

} // namespace transition
