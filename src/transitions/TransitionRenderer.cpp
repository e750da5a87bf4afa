/*
 * Prepares one transition and then draws its frames. begin() brings both pictures to RGB32 at the
 * target's size, fills the shared state with seeded noise and random numbers, and runs the
 * preparation the family needs (tile or piece orders, shape centres and scales, the word's
 * letters) before it stores the state. render() passes the drawer that frameDrawer picks for the
 * progress to BandPool::run, which draws horizontal bands of the output at once. Each random
 * pattern comes from an mt19937 seeded from the setup's seed, so its values follow from the seed
 * alone.
 */
#include "TransitionRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "TransitionShapes.h"
#include "TransitionState.h"

namespace transition {

namespace {

// Replaces whatever v held with 0..n-1 in an order drawn from gen.
void shuffled(std::vector<int>& v, size_t n, std::mt19937& gen)
{
    v.resize(n);
    std::iota(v.begin(), v.end(), 0);
    std::shuffle(v.begin(), v.end(), gen);
}

// One edge of a puzzle piece from a to b with a knob bulging by `bulge`; drawn the same way in
// both directions, so neighbouring pieces fit exactly.
void knobEdge(QPainterPath& path, QPointF a, QPointF b, QPointF bulge)
{
    const QPointF d = b - a;
    // A null bulge marks an edge on the frame's border, which stays straight.
    if (bulge.isNull()) {
        path.lineTo(b);
        return;
    }
    // The knob sits in the middle of the edge: a straight line to 38% of the way, a cubic curve
    // whose control points lie 1.35 bulges out, back in at 62%, then straight on to b.
    path.lineTo(a + 0.38 * d);
    path.cubicTo(a + 0.18 * d + bulge * 1.35, a + 0.82 * d + bulge * 1.35, a + 0.62 * d);
    path.lineTo(b);
}

void preparePuzzle(TransitionState& s, std::mt19937& gen)
{
    // Pieces are about a 4.5th of the shorter side and at least 8 pixels. For example, 1920x1080
    // gives a size of 240, 8 columns and lround(4.5) = 5 rows, so cells are 240 by 216.
    const double size = std::max(8.0, std::min(s.w, s.h) / 4.5);
    s.cols = std::max(1, int(std::lround(s.w / size)));
    s.rows = std::max(1, int(std::lround(s.h / size)));
    const double cw = double(s.w) / s.cols, ch = double(s.h) / s.rows;
    std::bernoulli_distribution coin(0.5);
    // Knob direction of each inner edge: horizontal edges below row r, vertical right of column c.
    std::vector<int> hs(size_t(s.cols * s.rows)), vs(size_t(s.cols * s.rows));
    for (int& v : hs)
        v = coin(gen) ? 1 : -1;
    for (int& v : vs)
        v = coin(gen) ? 1 : -1;
    // The knob depth is a fifth of the shorter cell side, so knobs of adjacent edges stay apart.
    const double knob = 0.2 * std::min(cw, ch);
    // Piece (r, c) reads its bottom edge as hBulge(r + 1, c), and piece (r + 1, c) reads its top
    // edge from the same entry, so both draw the one knob. Row 0 and row `rows` are the frame's
    // top and bottom and get none.
    auto hBulge = [&](int r, int c) { // edge between rows r-1 and r
        return (r <= 0 || r >= s.rows) ? QPointF() : QPointF(0, hs[size_t(r * s.cols + c)] * knob);
    };
    auto vBulge = [&](int r, int c) { // edge between columns c-1 and c
        return (c <= 0 || c >= s.cols) ? QPointF() : QPointF(vs[size_t(r * s.cols + c)] * knob, 0);
    };
    s.pieces.clear();
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            const QPointF tl(c * cw, r * ch), tr((c + 1) * cw, r * ch);
            const QPointF br((c + 1) * cw, (r + 1) * ch), bl(c * cw, (r + 1) * ch);
            QPainterPath piece;
            piece.moveTo(tl);
            // Each piece is traced clockwise from its top-left corner, so a shared edge runs in
            // opposite directions in its two pieces; knobEdge's symmetry makes both the same
            // curve.
            knobEdge(piece, tl, tr, hBulge(r, c));
            knobEdge(piece, tr, br, vBulge(r, c + 1));
            knobEdge(piece, br, bl, hBulge(r + 1, c));
            knobEdge(piece, bl, tl, vBulge(r, c));
            piece.closeSubpath();
            s.pieces.push_back(piece);
        }
    // The order of piece indices, which are row-major (r * cols + c).
    shuffled(s.order, s.pieces.size(), gen);
}

} // namespace

void prepareTiles(TransitionState& s)
{
    // A generator of its own, seeded only from setup.seed, so the tile order does not depend on
    // what begin() has drawn before.
    std::mt19937 gen(s.setup.seed * 2654435761u + 17u);
    if (s.plan.family == TransitionFamily::Puzzle) {
        preparePuzzle(s, gen);
        return;
    }
    // Random boxes take the number of tiles across the shorter side from the plan; every other
    // caller, Word among them, uses 10. For example, 1920x1080 with 10 gives square tiles of 108,
    // 18 columns and 10 rows.
    const int across = s.plan.family == TransitionFamily::RandomBoxes ? s.plan.a : 10;
    const int size = std::max(1, std::min(s.w, s.h) / across);
    // Rounded up, so the last column and row may be partial tiles that reach past the frame.
    s.cols = (s.w + size - 1) / size;
    s.rows = (s.h + size - 1) / size;
    shuffled(s.order, size_t(s.cols * s.rows), gen);
}

void prepareShapes(TransitionState& s)
{
    const TransitionShape shape = s.plan.shape();
    const QRectF frame(0, 0, s.w, s.h);
    const QPointF centre = frame.center();
    switch (s.plan.family) {
    case TransitionFamily::CenterShape:
        // The scale at which the shape, centred on the frame, covers all of it. A rotating shape
        // must cover the frame at any angle.
        s.shapeScale = TransitionShapes::coverScale(shape, frame, centre);
        break;
    case TransitionFamily::RotatingShape:
        s.shapeScale = TransitionShapes::coverScale(shape, frame, centre, true);
        break;
    case TransitionFamily::MultiExpand: {
        // One centre per cell of a grid about a 3.2th of the shorter side. A single scale,
        // covering a cell from its own centre, serves every centre.
        const double size = std::min(s.w, s.h) / 3.2;
        const int cols = std::max(1, int(std::lround(s.w / size)));
        const int rows = std::max(1, int(std::lround(s.h / size)));
        const double cw = double(s.w) / cols, ch = double(s.h) / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                s.centres.push_back(QPointF((c + 0.5) * cw, (r + 0.5) * ch));
        s.shapeScale = TransitionShapes::coverScale(shape, QRectF(0, 0, cw, ch), QPointF(cw / 2, ch / 2));
        break;
    }
    case TransitionFamily::RandomShapes: {
        // A seed of its own, so the jitter and the order depend only on setup.seed.
        std::mt19937 gen(s.setup.seed * 2246822519u + 101u);
        std::uniform_real_distribution<double> jitter(-0.25, 0.25);
        const double size = std::min(s.w, s.h) / 4.0;
        const int cols = std::max(1, int(std::lround(s.w / size)));
        const int rows = std::max(1, int(std::lround(s.h / size)));
        const double cw = double(s.w) / cols, ch = double(s.h) / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Drawn one after the other: in one argument list the compiler picks the order.
                const double dy = jitter(gen);
                // Each centre moves up to a quarter of a cell either way along each axis.
                const double dx = jitter(gen);
                s.centres.push_back(QPointF((c + 0.5 + dx) * cw, (r + 0.5 + dy) * ch));
            }
        // Large enough to cover its own cell from anywhere the jitter may have put it.
        s.shapeScale = TransitionShapes::coverScale(shape, QRectF(0, 0, 1.5 * cw, 1.5 * ch),
                                                    QPointF(0.75 * cw, 0.75 * ch));
        // Shapes pop up at most 80% of the shorter cell side, even when the cover scale is larger.
        s.shapeSize = std::min(s.shapeScale, 0.8 * std::min(cw, ch));
        shuffled(s.order, s.centres.size(), gen);
        break;
    }
    default:
        break;
    }
}

// One flag shared by every renderer, set through setPainterOnly.
bool& painterOnly()
{
    static bool on = false;
    return on;
}

BandDrawer frameDrawer(const TransitionState& s, double progress, const FrameRows& out)
{
    // At progress 0 or below (NaN included, since !(p > 0) holds), at 1 or above, or for family
    // None, the frame is a plain copy: the target once progress is past 0, else the starting
    // picture. The drawer keeps references to src and out, so both must outlive it; render() runs
    // it before returning.
    if (!(progress > 0) || progress >= 1 || s.plan.family == TransitionFamily::None) {
        const QImage& src = progress > 0 ? s.to : s.from;
        return [&src, &out](const Band& band) { copyRows(src, out, band); };
    }
    const double p = progress;
    using F = TransitionFamily;
    switch (s.plan.family) {
    case F::Fade:
        return renderFade(s, p, out);
    case F::Speckle:
    case F::SoftWipe:
        return renderPixelWipe(s, p, out);
    case F::RandomPoints:
        return renderRandomPoints(s, p, out);
    case F::EdgeWipe:
    case F::RaggedWipe:
    case F::CornerWipe:
    case F::CenterRectWipe:
    case F::BandWipe:
    case F::QuartersWipe:
    case F::Shred:
    case F::Bars:
    case F::WideBars:
    case F::Crisscross:
    case F::Blinds:
    case F::UnevenBlinds:
    case F::Spiral:
        return renderRectWipe(s, p, out);
    case F::CurvedWipe:
    case F::DiagonalWipe:
    case F::ArrowWipe:
    case F::BowTie:
    case F::Zigzag:
    case F::Twist:
    case F::CenterShape:
    case F::Sweep:
    case F::RotatingShape:
        return renderPathWipe(s, p, out);
    case F::RandomBoxes:
    case F::Puzzle:
        return renderTiles(s, p, out);
    case F::MultiExpand:
    case F::RandomShapes:
        return renderShapes(s, p, out);
    case F::Pacman:
        return renderPacman(s, p, out);
    case F::PageFlip:
    case F::Cube:
        return render3D(s, p, out);
    case F::Word:
        return renderWord(s, p, out);
    default:
        // Every family not listed above falls to renderMove.
        return renderMove(s, p, out);
    }
}

// The noise of the dissolving families, laid out once for the frame's width.
static void prepareNoise(TransitionState& s)
{
    using F = TransitionFamily;
    // The grain is 2 for Speckle and 1 for RandomPoints, or for Word with a = 1, when the
    // alternative look is on. Any other family keeps noiseWide empty, and noiseRow then gives
    // null.
    const bool alt = s.setup.alternative;
    if (s.plan.family == F::Speckle)
        s.noiseGrain = alt ? 2 : 0;
    else if (s.plan.family == F::RandomPoints || (s.plan.family == F::Word && s.plan.a == 1))
        s.noiseGrain = alt ? 1 : 0;
    else
        return;
    // Row r, column x reads noise[r * 256 + ((x >> grain) & 255)], so the 256-wide tile repeats
    // every 256 << grain pixels across. For example, with grain 1, x = 0 and x = 1 share level 0,
    // and x = 512 wraps back to it.
    s.noiseWide.resize(size_t(256) * size_t(s.w));
    for (int r = 0; r < 256; ++r) {
        const quint8* from = s.noise.data() + size_t(r) * 256;
        quint8* to = s.noiseWide.data() + size_t(r) * size_t(s.w);
        for (int x = 0; x < s.w; ++x)
            to[x] = from[(x >> s.noiseGrain) & 255];
    }
}

} // namespace transition

TransitionRenderer::TransitionRenderer() = default;
TransitionRenderer::~TransitionRenderer() = default;
TransitionRenderer::TransitionRenderer(TransitionRenderer&&) noexcept = default;
TransitionRenderer& TransitionRenderer::operator=(TransitionRenderer&&) noexcept = default;

bool TransitionRenderer::begin(const QImage& from, const QImage& to, const TransitionSetup& setup)
{
    // The old transition is dropped first, so a failed begin leaves the renderer not ready.
    state_.reset();
    const TransitionEffectPlan plan = TransitionEffectTable::plan(setup.effect);
    if (to.isNull() || plan.family == TransitionFamily::None) return false;
    auto s = std::make_unique<TransitionState>();
    s->setup = setup;
    s->plan = plan;
    // The target's size becomes the frame's size; the starting picture follows it.
    s->to = to.convertToFormat(QImage::Format_RGB32);
    s->w = s->to.width();
    s->h = s->to.height();
    // Without a starting picture, the transition starts from black.
    if (from.isNull()) {
        s->from = QImage(s->to.size(), QImage::Format_RGB32);
        s->from.fill(Qt::black);
    } else {
        QImage f = from.size() == to.size()
                       ? from
                       : from.scaled(to.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        s->from = f.convertToFormat(QImage::Format_RGB32);
    }
    s->fromBrush = QBrush(s->from);
    s->toBrush = QBrush(s->to);

    // Noise, then the 4096 random numbers, then the Word letter shuffle all draw from this one
    // generator in that order. Changing any count or the order changes every later value.
    std::mt19937 gen(setup.seed * 2654435761u ^ quint32(setup.effect) * 40503u);
    s->noise.resize(256 * 256);
    // Each level is the top 8 bits of one 32-bit draw.
    for (quint8& v : s->noise)
        v = quint8(gen() >> 24);
    // Must follow the noise filling, since it lays out s->noise for the width.
    transition::prepareNoise(*s);
    std::uniform_real_distribution<float> unit(0, 1);
    s->random.resize(4096);
    for (float& v : s->random)
        v = unit(gen);

    using F = TransitionFamily;
    switch (plan.family) {
    case F::RandomBoxes:
    case F::Puzzle:
        transition::prepareTiles(*s);
        break;
    case F::CenterShape:
    case F::RotatingShape:
    case F::MultiExpand:
    case F::RandomShapes:
        transition::prepareShapes(*s);
        break;
    case F::Word:
        // The word effects use the tile grid and order (10 across) as well as the letter outlines
        // from prepareWord.
        transition::prepareTiles(*s);
        transition::prepareWord(*s);
        s->letterRanks.resize(s->letters.size());
        std::iota(s->letterRanks.begin(), s->letterRanks.end(), 0);
        std::shuffle(s->letterRanks.begin(), s->letterRanks.end(), gen);
        break;
    default:
        break;
    }
    // Stored only when complete, so isReady() never sees half-prepared state.
    state_ = std::move(s);
    return true;
}

void TransitionRenderer::setPainterOnly(bool on)
{
    transition::painterOnly() = on;
}

bool TransitionRenderer::isReady() const
{
    return bool(state_);
}

QSize TransitionRenderer::size() const
{
    return state_ ? QSize(state_->w, state_->h) : QSize();
}

void TransitionRenderer::render(double progress, QImage& out) const
{
    if (!state_) return;
    const TransitionState& s = *state_;
    // An out of the right size and format is reused as it is; any other is replaced.
    if (out.size() != QSize(s.w, s.h) || out.format() != QImage::Format_RGB32)
        out = QImage(s.w, s.h, QImage::Format_RGB32);
    const FrameRows rows(out);
    // rows stays alive until run returns, so the drawer's reference to it stays valid.
    BandPool::run(s.h, bandCount_, transition::frameDrawer(s, progress, rows));
}

QImage TransitionRenderer::frame(double progress) const
{
    QImage out;
    render(progress, out);
    return out;
}

QImage TransitionRenderer::renderOnce(const QImage& from, const QImage& to, const TransitionSetup& setup,
                                      double progress)
{
    TransitionRenderer r;
    // When begin fails, the target comes back unchanged.
    if (!r.begin(from, to, setup)) return to;
    return r.frame(progress);
}
