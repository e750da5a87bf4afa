#pragma once

#include <functional>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>

#include "TransitionEffectTable.h"
#include "TransitionFrame.h"
#include "TransitionRenderer.h"

// Everything a transition's frames share, worked out once when it begins.
struct TransitionState
{
    QImage from; // RGB32, frame size
    QImage to;   // RGB32, frame size
    QBrush fromBrush;
    QBrush toBrush;
    int w = 0;
    int h = 0;
    TransitionSetup setup;
    TransitionEffectPlan plan;

    std::vector<quint8> noise; // 256 x 256 random levels for dissolves and speckles
    // The noise laid out for this frame's width: 256 rows of w levels, each level repeated
    // 2^noiseGrain times across and down. Only the dissolving families have it.
    std::vector<quint8> noiseWide;
    int noiseGrain = 0;
    const quint8* noiseRow(int y) const
    {
        return noiseWide.empty() ? nullptr : noiseWide.data() + size_t((y >> noiseGrain) & 255) * size_t(w);
    }
    std::vector<int> order;           // a random order of tiles or pieces
    std::vector<float> random;        // random numbers 0..1 for delays, jitter and tabs
    std::vector<QPainterPath> pieces; // puzzle pieces or placed random shapes (unit size)
    std::vector<QPointF> centres;
    qreal shapeScale = 1; // cover scale of the effect's shape
    qreal shapeSize = 1;  // the size random shapes pop up at
    int cols = 0;
    int rows = 0;

    // The word: one outline per letter (whole word: one), fitted to the frame.
    std::vector<QPainterPath> letters;
    QPainterPath word;
    bool wholeWord = false;
    std::vector<int> letterRanks; // a random order of the letters
};

// Shared drawing steps of the effect families. A family works out what a frame shows (on the
// calling thread) and gives back a drawer that draws any band of it; the bands are drawn by the
// band pool's threads at once, so a drawer reads only shared, unchanging data and writes only
// the rows of its band.
namespace transition {

using BandDrawer = std::function<void(const Band&)>;

double ease(double p);                                // smooth start and end
double window(double p, double start, double length); // p mapped into [0,1] over a window
int sideAxisLength(TransitionSide side, int w, int h);

// Canonical "from the left" geometry mapped to a side. The canonical frame is `canonicalSize`
// (width along the motion).
QTransform sideTransform(TransitionSide side, int w, int h);
QSize canonicalSize(TransitionSide side, int w, int h);
// Canonical "from the top left" geometry mapped to a corner.
QTransform cornerTransform(TransitionCorner corner, int w, int h);

// Copies of whole rows, and of a rectangle, limited to the band.
void copyRows(const QImage& src, const FrameRows& out, const Band& band);
void copyRect(const QImage& src, const FrameRows& out, const QRect& r, const Band& band);
// A path that shares no data with `path`: painting a path fills caches inside it, so bands
// drawing at once each paint their own.
QPainterPath ownCopy(const QPainterPath& path);

// The target inside rectangles over the starting picture; with the alternative look, their
// edges lined.
BandDrawer composeRects(const TransitionState& s, double p, std::vector<QRect> toRects, const FrameRows& out,
                        bool edgeLines = true);
// The target inside `path` over the starting picture (or the starting picture inside it over
// the target when `pathHoldsFrom`).
BandDrawer composePath(const TransitionState& s, double p, const QPainterPath& path, bool pathHoldsFrom,
                       const FrameRows& out);
// The same through a coverage mask drawn at half resolution: for outlines with many large,
// overlapping parts, where drawing at full resolution costs too much. Each fill paints its path
// with the target (true) or the starting picture (false), in order, over a base of either.
struct MaskFill
{
    QPainterPath path;
    bool target = true;
};
BandDrawer composeMask(const TransitionState& s, double p, const std::vector<MaskFill>& fills,
                       bool baseIsTarget, const FrameRows& out, bool edgeLines = true);
// The alternative look's thin bright line along a moving edge, strongest mid-way.
void edgeLine(QPainter& g, const TransitionState& s, double p, const QPainterPath& path);
void edgeRects(QPainter& g, const TransitionState& s, double p, const std::vector<QRect>& rects);
// Only the rectangles that reach into the band (their lines are a pixel wide).
std::vector<QRect> rectsNear(const std::vector<QRect>& rects, const Band& band);

// Families; each gives the drawer of frame p (0 < p < 1) of its effects.
BandDrawer renderFade(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderRectWipe(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderPixelWipe(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderRandomPoints(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderPathWipe(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderTiles(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderShapes(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderPacman(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderMove(const TransitionState& s, double p, const FrameRows& out);
BandDrawer render3D(const TransitionState& s, double p, const FrameRows& out);
BandDrawer renderWord(const TransitionState& s, double p, const FrameRows& out);

// Mask builders shared with the word effects.
std::vector<QRect> randomBoxRects(const TransitionState& s, double p);
QPainterPath sweepPath(const TransitionState& s, int kind, bool clockwise, double p);

// The drawer of frame `progress` of the transition.
BandDrawer frameDrawer(const TransitionState& s, double progress, const FrameRows& out);

// Per-transition preparation of the families that need it.
void prepareTiles(TransitionState& s);
void prepareShapes(TransitionState& s);
void prepareWord(TransitionState& s);

} // namespace transition
