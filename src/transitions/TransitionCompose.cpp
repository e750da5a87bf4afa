// Shared drawing steps of the transition families: geometry helpers, copies, composition of the
// two pictures through rectangles or outlines, and per-pixel blends.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>

#include "OutlineCoverage.h"
#include "TransitionPixels.h"
#include "TransitionState.h"

namespace transition {

// Smoothstep: clamps p to 0..1, then returns 3p² - 2p³, which is flat at both ends; ease(0.5) =
// 0.5 and ease(0.25) = 0.15625.
double ease(double p)
{
    p = std::clamp(p, 0.0, 1.0);
    return p * p * (3 - 2 * p);
}

// Maps p onto the sub-interval [start, start + length] as 0..1, clamped; e.g. start 0.2 and length
// 0.5 at p = 0.45 give 0.5. A zero or negative length becomes a step at start.
double window(double p, double start, double length)
{
    if (length <= 0) return p >= start ? 1.0 : 0.0;
    return std::clamp((p - start) / length, 0.0, 1.0);
}

// Swaps width and height for vertical sides, so that in canonical coordinates the direction of
// motion always runs along x.
QSize canonicalSize(TransitionSide side, int w, int h)
{
    return isHorizontal(side) ? QSize(w, h) : QSize(h, w);
}

int sideAxisLength(TransitionSide side, int w, int h)
{
    return canonicalSize(side, w, h).width();
}

// Maps canonical coordinates, drawn as if moving from the left, onto the frame. Right mirrors x to
// w - x; Top swaps x and y, so canonical x runs downward; Bottom sends (x, y) to (y, h - x), so
// canonical x runs upward from the bottom edge.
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

// Mirrors x for right corners and y for bottom corners, so a shape laid out from the top-left
// lands at the named corner.
QTransform cornerTransform(TransitionCorner corner, int w, int h)
{
    const bool right = isRight(corner), bottom = isBottom(corner);
    return QTransform(right ? -1 : 1, 0, 0, bottom ? -1 : 1, right ? w : 0, bottom ? h : 0);
}

// Copies whole rows of the band; the source rows must hold at least out.width() 32-bit pixels.
void copyRows(const QImage& src, const FrameRows& out, const Band& band)
{
    const size_t bytes = size_t(out.width()) * 4;
    for (int y = band.y0; y < band.y1; ++y)
        std::memcpy(out.row(y), src.constScanLine(y), bytes);
}

// Clips the rectangle to the band and the frame width first, so callers may pass rectangles that
// reach beyond either.
void copyRect(const QImage& src, const FrameRows& out, const QRect& rect, const Band& band)
{
    const QRect r = rect.intersected(QRect(0, band.y0, out.width(), band.height()));
    if (r.isEmpty()) return;
    const size_t bytes = size_t(r.width()) * 4;
    // QRect::bottom() is inclusive, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(out.row(y) + r.left(), reinterpret_cast<const quint32*>(src.constScanLine(y)) + r.left(),
                    bytes);
}

// Gives each drawing call a path object of its own instead of the captured one; the fill rule is
// set again so even-odd outlines fill the same way.
QPainterPath ownCopy(const QPainterPath& path)
{
    QPainterPath copy;
    copy.addPath(path);
    copy.setFillRule(path.fillRule());
    return copy;
}

// Edge lines fade in and out over the transition: 0 at p = 0 and p = 1, peaking at 0.75 at p =
// 0.5; at p = 0.25 the alpha is about 0.53.
static qreal edgeAlpha(double p)
{
    return 0.75 * std::sin(M_PI * std::clamp(p, 0.0, 1.0));
}

// A white, one-pixel cosmetic pen whose width ignores the painter's transform; the state argument
// is not read.
static QPen edgePen(const TransitionState&, double p)
{
    QColor c(255, 255, 255);
    c.setAlphaF(edgeAlpha(p));
    QPen pen(c, 1);
    pen.setCosmetic(true); // one pixel: Qt's fast line drawer
    return pen;
}

// Draws the outline with antialiasing and no fill; the render hint and pen stay set on the
// caller's painter afterwards.
void edgeLine(QPainter& g, const TransitionState& s, double p, const QPainterPath& path)
{
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(edgePen(s, p));
    g.setBrush(Qt::NoBrush);
    g.drawPath(path);
}

// Insets each rectangle by half a pixel so the one-pixel line runs through the centres of its
// outermost pixels; e.g. (0,0,10,10) is stroked through pixel columns and rows 0 and 9.
void edgeRects(QPainter& g, const TransitionState& s, double p, const std::vector<QRect>& rects)
{
    g.setPen(edgePen(s, p));
    g.setBrush(Qt::NoBrush);
    for (const QRect& r : rects)
        if (!r.isEmpty()) g.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Keeps rectangles within two pixels of the band, the same margin reaches() uses; the original,
// un-normalized rectangle is kept.
std::vector<QRect> rectsNear(const std::vector<QRect>& rects, const Band& band)
{
    std::vector<QRect> near;
    for (const QRect& r : rects) {
        const QRect n = r.normalized();
        if (n.bottom() + 2 >= band.y0 && n.top() - 2 < band.y1) near.push_back(r);
    }
    return near;
}

namespace {

// The union of rectangles as runs of rows that share the same covered spans, so that every
// pixel is written once: from the inside picture where covered, from the outside one elsewhere.
class RectCover
{
public:
    // Splits the frame into row runs at 0, h and every clipped rectangle's top and bottom + 1.
    // Because every such row is a cut, each rectangle covers a run either wholly or not at all.
    // E.g. rects (10,5,20,10) and (0,8,5,4) with h = 30 give runs [0,5) empty, [5,8) [10,30),
    // [8,12) [0,5) and [10,30), [12,15) [10,30), [15,30) empty.
    RectCover(const std::vector<QRect>& rects, int w, int h) : width_(w)
    {
        std::vector<QRect> clipped;
        std::vector<int> edges{0, h};
        for (const QRect& r : rects) {
            const QRect c = r.intersected(QRect(0, 0, w, h));
            if (c.isEmpty()) continue;
            clipped.push_back(c);
            edges.push_back(c.top());
            edges.push_back(c.bottom() + 1);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            Run run{edges[i], edges[i + 1], {}};
            for (const QRect& c : clipped)
                if (c.top() <= run.y0 && c.bottom() >= run.y1 - 1)
                    run.spans.push_back({c.left(), c.right() + 1});
            std::sort(run.spans.begin(), run.spans.end());
            std::vector<std::pair<int, int>> merged;
            for (const auto& span : run.spans) {
                // Spans that overlap or only touch merge, e.g. [0,5) and [5,8) become [0,8), so
                // compose() can walk them left to right with no overlap.
                if (!merged.empty() && span.first <= merged.back().second)
                    merged.back().second = std::max(merged.back().second, span.second);
                else
                    merged.push_back(span);
            }
            run.spans = std::move(merged);
            runs_.push_back(std::move(run));
        }
    }

    // For each band row, alternates copies of the outside and inside pictures across the sorted
    // spans, so each pixel is written once. The runs together span 0..h, so every row of the band
    // is written.
    void compose(const QImage& outside, const QImage& inside, const FrameRows& out, const Band& band) const
    {
        for (const Run& run : runs_) {
            const int y0 = std::max(run.y0, band.y0), y1 = std::min(run.y1, band.y1);
            for (int y = y0; y < y1; ++y) {
                const auto* po = reinterpret_cast<const quint32*>(outside.constScanLine(y));
                const auto* pi = reinterpret_cast<const quint32*>(inside.constScanLine(y));
                quint32* row = out.row(y);
                int x = 0;
                for (const auto& [x0, x1] : run.spans) {
                    std::memcpy(row + x, po + x, size_t(x0 - x) * 4);
                    std::memcpy(row + x0, pi + x0, size_t(x1 - x0) * 4);
                    x = x1;
                }
                // The tail after the last span, or the whole row when the run has no spans.
                std::memcpy(row + x, po + x, size_t(width_ - x) * 4);
            }
        }
    }

private:
    struct Run
    {
        int y0, y1;
        std::vector<std::pair<int, int>> spans; // [x0, x1), sorted, apart
    };
    std::vector<Run> runs_;
    int width_;
};

// Whether anything drawn inside `bounds` (with a pixel to spare for smoothing) reaches the band.
bool reaches(const QRectF& bounds, const Band& band)
{
    // Two pixels of margin on each side allow for antialiased fills and edge lines that bleed past
    // the bounds.
    return bounds.bottom() + 2 >= band.y0 && bounds.top() - 2 < band.y1;
}

} // namespace

// Builds the row cover once and shares it across all band calls. The drawer keeps references to s
// and out, so both must outlive it. Edge lines are drawn only for the alternative variant when
// edgeLines is set.
BandDrawer composeRects(const TransitionState& s, double p, std::vector<QRect> toRects, const FrameRows& out,
                        bool edgeLines)
{
    auto cover = std::make_shared<const RectCover>(toRects, s.w, s.h);
    return [&s, p, &out, cover, rects = std::move(toRects), edgeLines](const Band& band) {
        cover->compose(s.from, s.to, out, band);
        if (s.setup.alternative && edgeLines) {
            BandCanvas canvas(out, band);
            edgeRects(canvas.painter(), s, p, rectsNear(rects, band));
        }
    };
}

// Spans arrive in x order: gaps come from outside, full spans from inside, and partial spans blend
// inside by coverage/255 and outside by the rest.
static void composeRow(const quint32* outside, const quint32* inside, quint32* out, int width,
                       const std::vector<OutlineCoverage::Span>& spans)
{
    int x = 0;
    for (const OutlineCoverage::Span& span : spans) {
        std::memcpy(out + x, outside + x, size_t(span.x - x) * 4);
        if (span.coverage >= 255) {
            std::memcpy(out + span.x, inside + span.x, size_t(span.length) * 4);
        } else {
            const quint32 c = quint32(span.coverage);
            for (int i = span.x; i < span.x + span.length; ++i)
                out[i] = pixels::interpolate255(inside[i], c, outside[i], 255 - c);
        }
        x = span.x + span.length;
    }
    std::memcpy(out + x, outside + x, size_t(width - x) * 4);
}

// pathHoldsFrom chooses which picture fills the outline. Outlines with no curves inside the frame
// use OutlineCoverage row by row; otherwise the painter fills them band by band.
BandDrawer composePath(const TransitionState& s, double p, const QPainterPath& path, bool pathHoldsFrom,
                       const FrameRows& out)
{
    const QImage& outside = pathHoldsFrom ? s.to : s.from;
    const QImage& inside = pathHoldsFrom ? s.from : s.to;
    // Holds its own copy of the path, so the drawer does not depend on the caller's path staying
    // alive.
    auto edges = [&s, p, &out, path](const Band& band) {
        if (!s.setup.alternative) return;
        BandCanvas canvas(out, band);
        edgeLine(canvas.painter(), s, p, ownCopy(path));
    };
    // Identity transform and full frame size: the coverage is in frame pixels, one span per output
    // pixel.
    if (auto coverage = OutlineCoverage::of(path, QTransform(), QSize(s.w, s.h))) {
        auto shared = std::make_shared<const OutlineCoverage>(std::move(*coverage));
        return [&s, &out, &outside, &inside, shared, edges](const Band& band) {
            shared->rows(band.y0, band.y1, [&](int y, const std::vector<OutlineCoverage::Span>& spans) {
                composeRow(reinterpret_cast<const quint32*>(outside.constScanLine(y)),
                           reinterpret_cast<const quint32*>(inside.constScanLine(y)), out.row(y), s.w, spans);
            });
            edges(band);
        };
    }
    // Curves inside the frame: the painter's own fill.
    const QRectF bounds = path.controlPointRect();
    // The painter fallback: the outside picture is copied first, then the inside picture is
    // painted as a brush through the path, but only when the path's control-point bounds reach the
    // band.
    return [&out, &outside, &inside, path, bounds, edges](const Band& band) {
        copyRows(outside, out, band);
        if (reaches(bounds, band)) {
            BandCanvas canvas(out, band, BandCanvas::Kind::Moved);
            QPainter& g = canvas.painter();
            g.setRenderHint(QPainter::Antialiasing);
            g.setPen(Qt::NoPen);
            g.setBrush(QBrush(inside));
            g.drawPath(ownCopy(path));
        }
        edges(band);
    };
}

// Declared here so the composeMask drawer can call it; the definition follows composeMask.
static inline quint32 blendPixel(quint32 a, quint32 b, quint32 t);

namespace {

// The half-resolution coverage mask of one band: the rows of the whole frame's mask that the
// band's output rows read.
class BandMask
{
public:
    // Each row's stride is rounded up to a multiple of 4 bytes, e.g. a mask 481 wide gets 484. The
    // image wraps a per-thread buffer without owning it, so a second BandMask on the same thread
    // may resize that buffer under the first one's image.
    BandMask(int maskWidth, int top, int bottom) : top_(top), stride_((maskWidth + 3) & ~3)
    {
        thread_local std::vector<uchar> buffer;
        buffer.resize(size_t(stride_) * size_t(bottom - top + 1));
        image_ = QImage(buffer.data(), maskWidth, bottom - top + 1, stride_, QImage::Format_Alpha8);
    }
    QImage& image() { return image_; }
    int top() const { return top_; }
    // r is a mask row of the whole frame; subtracting top_ turns it into a row of this band's
    // image.
    const quint8* row(int r) const { return image_.constScanLine(r - top_); }
    quint8* row(int r) { return image_.scanLine(r - top_); }

private:
    int top_;
    int stride_;
    QImage image_;
};

} // namespace

// Draws into a half-size mask where 255 means target and 0 means start, then reads it back
// bilinearly at full size. Fills are applied in order, each writing its own level over earlier
// ones, so later fills win. baseIsTarget sets the level of areas no fill covers.
BandDrawer composeMask(const TransitionState& s, double p, const std::vector<MaskFill>& fills,
                       bool baseIsTarget, const FrameRows& out, bool edgeLines)
{
    struct Fill
    {
        MaskFill fill;
        QRectF bounds;                                   // in frame coordinates
        std::shared_ptr<const OutlineCoverage> coverage; // on the half-size mask; none: painted
    };
    const QTransform half = QTransform::fromScale(0.5, 0.5);
    // Rounds up so an odd frame size keeps its last column and row, e.g. 1921 wide gives 961.
    const QSize maskSize((s.w + 1) / 2, (s.h + 1) / 2);
    std::vector<Fill> shared;
    for (const MaskFill& f : fills) {
        // Coverage is worked out once per fill at half scale; fills whose curves reach into the
        // mask get none and are painted in each band.
        auto coverage = OutlineCoverage::of(f.path, half, maskSize);
        shared.push_back(
            {f, f.path.controlPointRect(),
             coverage ? std::make_shared<const OutlineCoverage>(std::move(*coverage)) : nullptr});
    }
    return [&s, p, &out, shared, baseIsTarget, edgeLines](const Band& band) {
        const int mw = (s.w + 1) / 2, mh = (s.h + 1) / 2;
        // Output row y reads mask rows r0(y) and r0(y) + 1.
        auto r0 = [&](int y) { return std::min(mh - 1, int(std::max(0.0, y * 0.5 - 0.25))); };
        // Mask rows this band reads, including the lower tap of its last row, clamped to the mask.
        const int top = r0(band.y0), bottom = std::min(mh - 1, r0(band.y1 - 1) + 1);
        BandMask mask(mw, top, bottom);
        mask.image().fill(baseIsTarget ? QColor(0, 0, 0, 255) : QColor(0, 0, 0, 0));
        // The mask rows top..bottom as frame rows, widened by two, so reaches() can skip fills
        // nowhere near them; e.g. top 10 and bottom 20 give [18, 44).
        const Band maskBand{2 * top - 2, 2 * bottom + 4};
        for (const Fill& f : shared) {
            if (!reaches(f.bounds, maskBand)) continue;
            const quint8 level = f.fill.target ? 255 : 0;
            if (f.coverage) {
                f.coverage->rows(
                    top, bottom + 1, [&](int y, const std::vector<OutlineCoverage::Span>& spans) {
                        quint8* row = mask.row(y);
                        for (const OutlineCoverage::Span& span : spans) {
                            const quint32 c = quint32(span.coverage);
                            for (int x = span.x; x < span.x + span.length; ++x)
                                row[x] = c >= 255 ? level : pixels::interpolate255(level, c, row[x], 255 - c);
                        }
                    });
                continue;
            }
            // Source mode lets a fill with level 0 clear earlier fills instead of being drawn as
            // transparent. The translate comes first, so a frame point (x, y) lands at (x/2, y/2 -
            // top) in the band's mask.
            QPainter g(&mask.image());
            g.setRenderHint(QPainter::Antialiasing);
            g.setCompositionMode(QPainter::CompositionMode_Source);
            g.setPen(Qt::NoPen);
            g.translate(0, -top);
            g.scale(0.5, 0.5);
            g.setBrush(QColor(0, 0, 0, level));
            g.drawPath(ownCopy(f.fill.path));
        }
        // Bilinear reading of the half-size mask. Runs where the mask is wholly one picture are
        // found on the half-size rows and copied; only the edges between are blended.
        thread_local std::vector<int> left, weight;
        left.resize(size_t(s.w));
        weight.resize(size_t(s.w));
        for (int x = 0; x < s.w; ++x) {
            const double fx = std::max(0.0, x * 0.5 - 0.25);
            left[size_t(x)] = std::min(mw - 1, int(fx));
            // The fractional tap weight in 1/256; e.g. x = 3 gives fx = 1.25, so column 1 with
            // weight 64 toward column 2.
            weight[size_t(x)] = int((fx - int(fx)) * 256);
        }
        for (int y = band.y0; y < band.y1; ++y) {
            const double fy = std::max(0.0, y * 0.5 - 0.25);
            const int ra = std::min(mh - 1, int(fy)), rb = std::min(mh - 1, ra + 1);
            const int wy = int((fy - int(fy)) * 256);
            const quint8* m0 = mask.row(ra);
            const quint8* m1 = mask.row(rb);
            const quint32* pf = reinterpret_cast<const quint32*>(s.from.constScanLine(y));
            const quint32* pt = reinterpret_cast<const quint32*>(s.to.constScanLine(y));
            quint32* po = out.row(y);
            auto blendSpan = [&](int x0, int x1) {
                for (int x = x0; x < x1; ++x) {
                    const int i0 = left[size_t(x)], i1 = std::min(mw - 1, i0 + 1), wx = weight[size_t(x)];
                    const int t = m0[i0] * (256 - wx) + m0[i1] * wx;
                    const int b = m1[i0] * (256 - wx) + m1[i1] * wx;
                    // t and b run from 0 to 255·256; weighting them by wy and shifting by 16 gives
                    // 0..255.
                    const int v = (t * (256 - wy) + b * wy) >> 16;
                    po[x] = v == 0     ? pf[x]
                            : v >= 255 ? pt[x]
                                       : blendPixel(pf[x], pt[x], quint32(v) + quint32(v >> 7));
                }
            };
            int cursor = 0;
            for (int i = 0; i < mw;) {
                const quint8 v = m0[i];
                // A column starts a copyable run only if both mask rows hold the same level,
                // either 0 or 255.
                if ((v != 0 && v != 255) || m1[i] != v) {
                    ++i;
                    continue;
                }
                int j = i + 1;
                while (j < mw && m0[j] == v && m1[j] == v)
                    ++j;
                // Output pixels whose two taps both lie in [i, j).
                const int a = i == 0 ? 0 : 2 * i + 1;
                // Output x reads mask columns left(x) and left(x) + 1, so the pixels whose taps
                // both lie in [i, j) are 2i + 1 through 2j - 2; e.g. i = 3 and j = 7 give 7..12.
                // At the mask's edges the clamped taps extend this to 0 or s.w - 1.
                const int b = std::min(s.w - 1, j == mw ? s.w - 1 : 2 * j - 2);
                // A run of one column gives an empty range (b = a - 1), and nothing is copied for
                // it.
                if (b >= a && a >= cursor) {
                    blendSpan(cursor, a);
                    std::memcpy(po + a, (v ? pt : pf) + a, size_t(b - a + 1) * 4);
                    cursor = b + 1;
                }
                i = j;
            }
            // Blends everything after the last copied run; blendSpan still shortcuts pixels whose
            // level is 0 or 255.
            blendSpan(cursor, s.w);
        }
        if (s.setup.alternative && edgeLines) {
            BandCanvas canvas(out, band);
            for (const Fill& f : shared)
                if (reaches(f.bounds, band)) edgeLine(canvas.painter(), s, p, ownCopy(f.fill.path));
        }
    };
}

// Blends red and blue together in the 0xff00ff lanes and green on its own, with t in 0..256 as the
// weight of b; the sums fit in 32 bits because u + t = 256. Alpha is always set opaque.
static inline quint32 blendPixel(quint32 a, quint32 b, quint32 t)
{
    const quint32 u = 256 - t;
    const quint32 rb = (((a & 0xff00ff) * u + (b & 0xff00ff) * t) >> 8) & 0xff00ff;
    const quint32 g = (((a & 0x00ff00) * u + (b & 0x00ff00) * t) >> 8) & 0x00ff00;
    return 0xff000000u | rb | g;
}

BandDrawer renderFade(const TransitionState& s, double p, const FrameRows& out)
{
    // The alternative cross fade dips a little toward dark mid-way.
    const int kind = s.plan.a;
    // Kind 0 is the cross fade; for the alternative, dip darkens it mid-way: at p = 0.5 it is 179
    // of 256, and -1 means no dip.
    if (kind == 0) {
        const int t = std::clamp(int(std::lround(p * 256)), 0, 256);
        const int dip =
            s.setup.alternative ? std::clamp(int(256 * (1 - 0.3 * std::sin(M_PI * p))), 0, 256) : -1;
        return [&s, &out, t, dip](const Band& band) {
            for (int y = band.y0; y < band.y1; ++y) {
                quint32* row = out.row(y);
                pixels::blend(reinterpret_cast<const quint32*>(s.from.constScanLine(y)),
                              reinterpret_cast<const quint32*>(s.to.constScanLine(y)), row, s.w, t);
                if (dip >= 0) pixels::scale(row, row, s.w, dip);
            }
        };
    }
    // Through black: out then in share the time; a plain fade out cuts in at the very end, a
    // plain fade in starts from a quick cut to black.
    double split = kind == 1 ? 0.5 : kind == 2 ? 0.85 : 0.15;
    if (s.setup.alternative) split = kind == 1 ? 0.4 : kind == 2 ? 0.7 : 0.3;
    const bool leaving = p < split;
    // Before split, level falls from 1 to 0 on the starting picture; after it, level rises from 0
    // to 1 on the target. E.g. kind 1 at p = 0.25 gives level 0.5, so t = 128.
    const double level = leaving ? 1 - p / split : (p - split) / (1 - split);
    const int t = std::clamp(int(std::lround(level * 256)), 0, 256);
    return [&s, &out, t, leaving](const Band& band) {
        const QImage& src = leaving ? s.from : s.to;
        for (int y = band.y0; y < band.y1; ++y)
            pixels::scale(reinterpret_cast<const quint32*>(src.constScanLine(y)), out.row(y), s.w, t);
    };
}

// Speckled and soft wipes: a band of width `band` moving from the side; behind it the target,
// ahead the starting picture, inside it a dissolve or a blend.
BandDrawer renderPixelWipe(const TransitionState& s, double p, const FrameRows& out)
{
    const TransitionSide side = s.plan.side();
    const bool soft = s.plan.family == TransitionFamily::SoftWipe;
    const int length = sideAxisLength(side, s.w, s.h);
    const double bandFraction = soft ? (s.setup.alternative ? 0.4 : 0.2) : 0.25;
    const double band = std::max(4.0, length * bandFraction);
    // At p = 0, front = -band, so every pixel shows the start; at p = 1, front = length, so every
    // pixel shows the target. E.g. length 1000, non-alternative soft band 200, p = 0.5: front 400,
    // and d = 500 gives level 128.
    const double front = p * (length + band) - band; // target up to front, band ahead of it
    const bool horizontal = isHorizontal(side);
    const bool reversed = isFar(side);

    // Level 0..256 of the target at a distance d along the motion axis.
    auto level = [front, band](double d) -> quint16 {
        const double l = (d - front) / band;
        if (l <= 0) return 256;
        if (l >= 1) return 0;
        return quint16((1 - l) * 256);
    };
    // The level of every row or column, worked out once for the frame.
    auto levels = std::make_shared<std::vector<quint16>>(size_t(horizontal ? s.w : s.h));
    for (int i = 0; i < int(levels->size()); ++i)
        (*levels)[size_t(i)] = level(reversed ? int(levels->size()) - 1 - i : i);

    return [&s, &out, soft, horizontal, levels](const Band& b) {
        const std::vector<quint16>& t = *levels;
        for (int y = b.y0; y < b.y1; ++y) {
            const quint32* pf = reinterpret_cast<const quint32*>(s.from.constScanLine(y));
            const quint32* pt = reinterpret_cast<const quint32*>(s.to.constScanLine(y));
            const quint8* noise = s.noiseRow(y);
            quint32* po = out.row(y);
            if (!horizontal) {
                // Vertical motion: one level holds for the whole row, so the row is copied,
                // blended or dissolved in one call.
                const int level = t[size_t(y)];
                if (level >= 256 || level <= 0)
                    std::memcpy(po, level >= 256 ? pt : pf, size_t(s.w) * 4);
                else if (soft)
                    pixels::blend(pf, pt, po, s.w, level);
                else
                    pixels::dissolve(pf, pt, noise, level, po, s.w);
                continue;
            }
            // Along x: whole spans are copied, only the moving band is worked per pixel.
            int x = 0;
            while (x < s.w) {
                const quint16 level = t[size_t(x)];
                int end = x + 1;
                // Runs of 0 or 256 are copied whole; runs of levels in between are worked pixel by
                // pixel with each column's own level.
                if (level >= 256 || level == 0) {
                    while (end < s.w && t[size_t(end)] == level)
                        ++end;
                    std::memcpy(po + x, (level ? pt : pf) + x, size_t(end - x) * 4);
                } else {
                    while (end < s.w && t[size_t(end)] < 256 && t[size_t(end)] > 0)
                        ++end;
                    if (soft)
                        pixels::blendEach(pf + x, pt + x, t.data() + x, po + x, end - x);
                    else
                        pixels::dissolveEach(pf + x, pt + x, noise + x, t.data() + x, po + x, end - x);
                }
                x = end;
            }
        }
    };
}

// Every row dissolves from start to target at level p·256, with the per-row noise choosing which
// pixels switch over.
BandDrawer renderRandomPoints(const TransitionState& s, double p, const FrameRows& out)
{
    const int t = int(std::lround(p * 256));
    return [&s, &out, t](const Band& band) {
        for (int y = band.y0; y < band.y1; ++y)
            pixels::dissolve(reinterpret_cast<const quint32*>(s.from.constScanLine(y)),
                             reinterpret_cast<const quint32*>(s.to.constScanLine(y)), s.noiseRow(y), t,
                             out.row(y), s.w);
    };
}

} // namespace transition
