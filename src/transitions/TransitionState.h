#pragma once

#include <vector>

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>

#include "TransitionEffectTable.h"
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

    std::vector<quint8> noise;        // 256 x 256 random levels for dissolves and speckles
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

// Shared drawing steps of the effect families.
namespace transition {

double ease(double p);                                // smooth start and end
double window(double p, double start, double length); // p mapped into [0,1] over a window
int sideAxisLength(TransitionSide side, int w, int h);

// Canonical "from the left" geometry mapped to a side. The canonical frame is `canonicalSize`
// (width along the motion).
QTransform sideTransform(TransitionSide side, int w, int h);
QSize canonicalSize(TransitionSide side, int w, int h);
// Canonical "from the top left" geometry mapped to a corner.
QTransform cornerTransform(TransitionCorner corner, int w, int h);

void copyImage(const QImage& src, QImage& out);
void copyRect(const QImage& src, QImage& out, const QRect& r);
// Rows of the target over the starting picture; with the alternative look, their edges lined.
void composeRects(const TransitionState& s, double p, const std::vector<QRect>& toRects, QImage& out);
// The target inside `path` over the starting picture (or the starting picture inside it over
// the target when `pathHoldsFrom`).
void composePath(const TransitionState& s, double p, const QPainterPath& path, bool pathHoldsFrom,
                 QImage& out);
// The same through a coverage mask drawn at half resolution: for outlines with many large,
// overlapping parts, where drawing at full resolution costs too much. Each fill paints its path
// with the target (true) or the starting picture (false), in order, over a base of either.
struct MaskFill
{
    QPainterPath path;
    bool target = true;
};
void composeMask(const TransitionState& s, double p, const std::vector<MaskFill>& fills, bool baseIsTarget,
                 QImage& out, bool edgeLines = true);
// The alternative look's thin bright line along a moving edge, strongest mid-way.
void edgeLine(QPainter& g, const TransitionState& s, double p, const QPainterPath& path);
void edgeRects(QPainter& g, const TransitionState& s, double p, const std::vector<QRect>& rects);

// Per-pixel blends on RGB32 rows.
void blendRows(const QImage& a, const QImage& b, int t256, QImage& out, int y0, int y1);
void scaleRows(const QImage& a, int t256, QImage& out, int y0, int y1);

// Families; each draws frame p (0 < p < 1) of its effects into out.
void renderFade(const TransitionState& s, double p, QImage& out);
void renderRectWipe(const TransitionState& s, double p, QImage& out);
void renderPixelWipe(const TransitionState& s, double p, QImage& out);
void renderRandomPoints(const TransitionState& s, double p, QImage& out);
void renderPathWipe(const TransitionState& s, double p, QImage& out);
void renderTiles(const TransitionState& s, double p, QImage& out);
void renderShapes(const TransitionState& s, double p, QImage& out);
void renderPacman(const TransitionState& s, double p, QImage& out);
void renderMove(const TransitionState& s, double p, QImage& out);
void render3D(const TransitionState& s, double p, QImage& out);
void renderWord(const TransitionState& s, double p, QImage& out);

// Mask builders shared with the word effects.
std::vector<QRect> randomBoxRects(const TransitionState& s, double p);
QPainterPath sweepPath(const TransitionState& s, int kind, bool clockwise, double p);

// Per-transition preparation of the families that need it.
void prepareTiles(TransitionState& s);
void prepareShapes(TransitionState& s);
void prepareWord(TransitionState& s);

} // namespace transition
