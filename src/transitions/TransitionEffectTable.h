#pragma once

#include <cstdint>

// How each effect number is drawn: a family of drawing code and a few small parameters. The
// table keeps 249 effects down to a few dozen routines.
enum class TransitionFamily : std::uint8_t
{
    None,
    Fade,           // a: 0 cross, 1 out then in, 2 out, 3 in
    EdgeWipe,       // a: side the target comes from (0 left, 1 right, 2 top, 3 bottom)
    RaggedWipe,     // a: side
    CornerWipe,     // a: corner (0 top left, 1 top right, 2 bottom left, 3 bottom right)
    CenterRectWipe, // a: 0 out from the centre, 1 in to it
    BandWipe, // a: 0 two bands in from the edges, 1 one band out from the middle; b: 0 across x, 1 across y
    QuartersWipe,
    Unroll,       // a: side
    Speckle,      // a: side
    SoftWipe,     // a: side
    Pacman,       // a: rows; b: 0 from left, 1 from right, 2 row after row, 3 all rows at once
    CurvedWipe,   // a: 0..3 side, 4..7 corner
    DiagonalWipe, // a: corner
    ArrowWipe,    // a: side
    BowTie,       // a: 0 wedges from left and right, 1 from top and bottom
    Zigzag,       // a: 0 horizon, 1 vertical centre; b: 0 out from it, 1 in to it
    Twist,        // a: 0 in, 1 out; b: 1 many
    CenterShape,  // a: shape; b: 0 from the centre, 1 to it, 2 in and out
    Shred,        // a, b: strip groups (orientation * 4 + origin), b -1 for none
    Bars,         // a: side; b: 0 one pass, 1 two passes, 2 from both sides
    Crisscross,   // a: rows' sides; b: columns' sides; c: 0 staggered, 1 bounce, 2 together
    WideBars,     // a: side
    Slide,        // a, b: side the moving picture comes from or goes to; c: 0 in, 1 out
    QuartersSlide,
    Push,           // a, b: direction of motion
    PushSlide,      // a, b: direction of motion
    PushSqueeze,    // a, b: direction of motion
    Shrink,         // a: anchor (0..3 corner, 4 centre)
    Expand,         // a: 0..3 corner, 4 centre, 5..8 side, 9 horizon, 10 vertical centre
    ExpandIn,       // a: side
    ExpandInHalves, // a: 0 halves from left and right, 1 from top and bottom; b: 1 squeeze the old picture
    ExpandInToCenter,
    QuartersExpand,
    MultiExpand, // a: shape
    RandomPoints,
    RandomBoxes,  // a: boxes across the short side
    RandomShapes, // a: shape
    Puzzle,
    Sweep,         // a: 0 diagonal, 1 half, 2 starburst, 3 full, 4 expanding; b: 1 clockwise
    RotatingShape, // a: shape; b: 1 clockwise
    Spiral,        // b: 1 clockwise
    Word,          // a: 0..8 in effect order 241..249
    BuildUp,       // a: side
    Blinds,        // a: 0 horizontal slats, 1 vertical
    UnevenBlinds,  // a: side
    PageFlip,      // a: 1 reverse; b: 1 perspective
    Cube,          // a: side; b: 1 perspective
};

enum class TransitionShape : std::uint8_t
{
    Circle,
    Diamond,
    Heart,
    Star5,
    Star6,
    Explosion,
    Cross,
    DiagonalCross,
    Rect,
    Triangle,
    Lightning,
};

// The side a wipe or a motion works from: the target comes in from there.
enum class TransitionSide : std::int8_t
{
    Left,
    Right,
    Top,
    Bottom,
};

enum class TransitionCorner : std::int8_t
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

inline constexpr TransitionCorner allTransitionCorners[] = {
    TransitionCorner::TopLeft, TransitionCorner::TopRight, TransitionCorner::BottomLeft,
    TransitionCorner::BottomRight};

constexpr bool isHorizontal(TransitionSide side)
{
    return side == TransitionSide::Left || side == TransitionSide::Right;
}

// Right or bottom: the motion runs against the axis.
constexpr bool isFar(TransitionSide side)
{
    return side == TransitionSide::Right || side == TransitionSide::Bottom;
}

constexpr bool isRight(TransitionCorner corner)
{
    return corner == TransitionCorner::TopRight || corner == TransitionCorner::BottomRight;
}

constexpr bool isBottom(TransitionCorner corner)
{
    return corner == TransitionCorner::BottomLeft || corner == TransitionCorner::BottomRight;
}

// The parameters are small codes whose meaning depends on the family (see its comment); the
// accessors read them as the type the family gives them.
struct TransitionEffectPlan
{
    TransitionFamily family = TransitionFamily::None;
    std::int8_t a = 0;
    std::int8_t b = 0;
    std::int8_t c = 0;

    constexpr TransitionSide side() const { return sideOf(a); }
    constexpr TransitionCorner corner() const { return cornerOf(a); }
    constexpr TransitionShape shape() const { return static_cast<TransitionShape>(a); }

    static constexpr TransitionSide sideOf(int code) { return static_cast<TransitionSide>(code); }
    static constexpr TransitionCorner cornerOf(int code) { return static_cast<TransitionCorner>(code); }
};

class TransitionEffectTable
{
public:
    // The description of effect n; family None for a number outside 1..249.
    static TransitionEffectPlan plan(int effect);
};
