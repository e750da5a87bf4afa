/*
 * Maps each transition effect number from 1 to 249 to a TransitionEffectPlan, which holds a
 * drawing family and up to three small parameter codes. The rows in kRows carry explicit numbers.
 * buildTable scatters them at compile time into a 250-slot array indexed by effect number. A
 * static_assert on complete() turns a missing or repeated number into a build failure. At run time
 * plan() only checks the bounds and reads the array.
 */
#include "TransitionEffectTable.h"

#include <array>

namespace {

using F = TransitionFamily;
using S = TransitionShape;

using Side = TransitionSide;
using Corner = TransitionCorner;

// Narrows a shape to the int8 code stored in a plan field. TransitionEffectPlan::shape() casts it
// back, so both casts must go through the same underlying value.
constexpr std::int8_t sh(S s)
{
    return static_cast<std::int8_t>(s);
}

// Narrows a side the same way. By enum order Left is 0, Right 1, Top 2 and Bottom 3, and the
// family comments in the header rely on these codes.
constexpr std::int8_t sd(Side s)
{
    return static_cast<std::int8_t>(s);
}

// Corner codes run 0 to 3 in the order TopLeft, TopRight, BottomLeft, BottomRight. Some families
// add an offset to them so that one parameter can hold a corner or another kind of anchor.
constexpr std::int8_t cn(Corner c)
{
    return static_cast<std::int8_t>(c);
}

// One table entry. The effect number sits beside its plan, so rows need not be in order and
// buildTable places each one by its number.
struct Row
{
    int number;
    TransitionEffectPlan plan;
};

// Parameters left out of a row take the plan's member defaults of zero. Offsets keep anchor kinds
// apart in one field. For Expand, 0..3 are corners, 4 is the centre and 5 + side a side, so row 32
// (Right) gets 6. For CurvedWipe, 4 + corner marks a corner, so row 84 (BottomRight) gets 7. Shred
// codes are orientation * 4 + origin, so row 97's 4 means columns from the low edge, and its b of
// -1 means no second group.
constexpr Row kRows[] = {
    {1, {F::Fade, 0}},
    {2, {F::Fade, 2}},
    {3, {F::Fade, 3}},
    {4, {F::Fade, 1}},
    {5, {F::EdgeWipe, sd(Side::Left)}},
    {6, {F::RaggedWipe, sd(Side::Left)}},
    {7, {F::EdgeWipe, sd(Side::Right)}},
    {8, {F::RaggedWipe, sd(Side::Right)}},
    {9, {F::EdgeWipe, sd(Side::Top)}},
    {10, {F::RaggedWipe, sd(Side::Top)}},
    {11, {F::EdgeWipe, sd(Side::Bottom)}},
    {12, {F::RaggedWipe, sd(Side::Bottom)}},
    {13, {F::Slide, -1, -1, 0}},
    {14, {F::Slide, 1, -1, 0}},
    {15, {F::Slide, -1, 1, 0}},
    {16, {F::Slide, 1, 1, 0}},
    {17, {F::Push, 1, 0}},
    {18, {F::Slide, 1, 0, 1}},
    {19, {F::Push, -1, 0}},
    {20, {F::Slide, -1, 0, 1}},
    {21, {F::Push, 0, 1}},
    {22, {F::Slide, 0, 1, 1}},
    {23, {F::Push, 0, -1}},
    {24, {F::Slide, 0, -1, 1}},
    {25, {F::RandomPoints}},
    {26, {F::RandomBoxes, 14}},
    {27, {F::CenterRectWipe, 0}},
    {28, {F::CenterRectWipe, 1}},
    {29, {F::Expand, 4}},
    {30, {F::ExpandInToCenter}},
    {31, {F::Expand, 5 + sd(Side::Left)}},
    {32, {F::Expand, 5 + sd(Side::Right)}},
    {33, {F::Expand, 5 + sd(Side::Top)}},
    {34, {F::Expand, 5 + sd(Side::Bottom)}},
    {35, {F::Expand, cn(Corner::TopLeft)}},
    {36, {F::Expand, cn(Corner::TopRight)}},
    {37, {F::Expand, cn(Corner::BottomLeft)}},
    {38, {F::Expand, cn(Corner::BottomRight)}},
    {39, {F::ExpandIn, sd(Side::Left)}},
    {40, {F::ExpandIn, sd(Side::Right)}},
    {41, {F::ExpandIn, sd(Side::Top)}},
    {42, {F::ExpandIn, sd(Side::Bottom)}},
    {43, {F::ExpandInHalves, 0, 0}},
    {44, {F::ExpandInHalves, 1, 0}},
    {45, {F::ExpandInHalves, 0, 1}},
    {46, {F::ExpandInHalves, 1, 1}},
    {47, {F::Expand, 9}},
    {48, {F::Expand, 10}},
    {49, {F::CornerWipe, cn(Corner::TopLeft)}},
    {50, {F::CornerWipe, cn(Corner::TopRight)}},
    {51, {F::CornerWipe, cn(Corner::BottomLeft)}},
    {52, {F::CornerWipe, cn(Corner::BottomRight)}},
    {53, {F::BandWipe, 0, 1}},
    {54, {F::BandWipe, 1, 1}},
    {55, {F::BandWipe, 0, 0}},
    {56, {F::BandWipe, 1, 0}},
    {57, {F::BuildUp, sd(Side::Left)}},
    {58, {F::BuildUp, sd(Side::Right)}},
    {59, {F::BuildUp, sd(Side::Top)}},
    {60, {F::BuildUp, sd(Side::Bottom)}},
    {61, {F::Unroll, sd(Side::Left)}},
    {62, {F::Unroll, sd(Side::Right)}},
    {63, {F::Unroll, sd(Side::Top)}},
    {64, {F::Unroll, sd(Side::Bottom)}},
    {65, {F::Slide, -1, 0, 0}},
    {66, {F::Slide, 1, 0, 0}},
    {67, {F::Slide, 0, -1, 0}},
    {68, {F::Slide, 0, 1, 0}},
    {69, {F::Shrink, cn(Corner::TopLeft)}},
    {70, {F::Shrink, cn(Corner::TopRight)}},
    {71, {F::Shrink, cn(Corner::BottomLeft)}},
    {72, {F::Shrink, cn(Corner::BottomRight)}},
    {73, {F::Shrink, 4}},
    {74, {F::QuartersWipe}},
    {75, {F::QuartersExpand}},
    {76, {F::QuartersSlide}},
    {77, {F::CurvedWipe, sd(Side::Left)}},
    {78, {F::CurvedWipe, sd(Side::Right)}},
    {79, {F::CurvedWipe, sd(Side::Top)}},
    {80, {F::CurvedWipe, sd(Side::Bottom)}},
    {81, {F::CurvedWipe, 4 + cn(Corner::TopLeft)}},
    {82, {F::CurvedWipe, 4 + cn(Corner::TopRight)}},
    {83, {F::CurvedWipe, 4 + cn(Corner::BottomLeft)}},
    {84, {F::CurvedWipe, 4 + cn(Corner::BottomRight)}},
    {85, {F::Bars, sd(Side::Left), 0}},
    {86, {F::Bars, sd(Side::Right), 0}},
    {87, {F::Bars, sd(Side::Top), 0}},
    {88, {F::Bars, sd(Side::Bottom), 0}},
    {89, {F::Bars, sd(Side::Left), 1}},
    {90, {F::Bars, sd(Side::Right), 1}},
    {91, {F::Bars, sd(Side::Top), 1}},
    {92, {F::Bars, sd(Side::Bottom), 1}},
    {93, {F::Bars, sd(Side::Left), 2}},
    {94, {F::Bars, sd(Side::Top), 2}},
    // Strip groups: orientation (0 rows moving along x, 1 columns moving along y) * 4 + origin
    // (0 low edge, 1 high edge, 2 out from the middle, 3 in from both edges).
    {95, {F::Shred, 0, -1}},
    {96, {F::Shred, 1, -1}},
    {97, {F::Shred, 4, -1}},
    {98, {F::Shred, 5, -1}},
    {99, {F::Shred, 4, 0}},
    {100, {F::Shred, 4, 1}},
    {101, {F::Shred, 5, 0}},
    {102, {F::Shred, 5, 1}},
    {103, {F::Shred, 6, 0}},
    {104, {F::Shred, 6, 1}},
    {105, {F::Shred, 4, 2}},
    {106, {F::Shred, 5, 2}},
    {107, {F::Shred, 2, 6}},
    {108, {F::Shred, 3, 7}},
    {109, {F::Shred, 7, -1}},
    {110, {F::Shred, 3, -1}},
    {111, {F::Shred, 6, -1}},
    {112, {F::Shred, 2, -1}},
    {113, {F::MultiExpand, sh(S::Rect)}},
    {114, {F::MultiExpand, sh(S::Triangle)}},
    {115, {F::MultiExpand, sh(S::Circle)}},
    {116, {F::MultiExpand, sh(S::Diamond)}},
    {117, {F::CenterShape, sh(S::Circle), 0}},
    {118, {F::CenterShape, sh(S::Circle), 1}},
    // Crisscross sides: rows 0 left, 1 right, 2 even left odd right, 3 even right odd left;
    // columns 0 top, 1 bottom, 2 even top odd bottom, 3 even bottom odd top.
    {119, {F::Crisscross, 0, 0, 0}},
    {120, {F::Crisscross, 1, 0, 0}},
    {121, {F::Crisscross, 0, 1, 0}},
    {122, {F::Crisscross, 1, 1, 0}},
    {123, {F::Crisscross, 2, 2, 1}},
    {124, {F::Crisscross, 3, 2, 1}},
    {125, {F::Crisscross, 2, 3, 1}},
    {126, {F::Crisscross, 3, 3, 1}},
    {127, {F::Crisscross, 2, 0, 2}},
    {128, {F::Crisscross, 2, 1, 2}},
    {129, {F::Crisscross, 0, 2, 2}},
    {130, {F::Crisscross, 2, 2, 2}},
    {131, {F::Crisscross, 1, 2, 2}},
    {132, {F::Crisscross, 2, 3, 0}},
    {133, {F::DiagonalWipe, cn(Corner::TopLeft)}},
    {134, {F::DiagonalWipe, cn(Corner::TopRight)}},
    {135, {F::DiagonalWipe, cn(Corner::BottomLeft)}},
    {136, {F::DiagonalWipe, cn(Corner::BottomRight)}},
    {137, {F::Sweep, 0, 1}},
    {138, {F::Sweep, 0, 0}},
    {139, {F::Sweep, 1, 1}},
    {140, {F::Sweep, 1, 0}},
    {141, {F::Sweep, 2, 1}},
    {142, {F::Sweep, 2, 0}},
    {143, {F::RotatingShape, sh(S::Rect), 1}},
    {144, {F::RotatingShape, sh(S::Rect), 0}},
    {145, {F::RotatingShape, sh(S::Star5), 1}},
    {146, {F::RotatingShape, sh(S::Star5), 0}},
    {147, {F::Speckle, sd(Side::Left)}},
    {148, {F::Speckle, sd(Side::Right)}},
    {149, {F::Speckle, sd(Side::Top)}},
    {150, {F::Speckle, sd(Side::Bottom)}},
    {151, {F::PushSlide, -1, 0}},
    {152, {F::PushSlide, 1, 0}},
    {153, {F::PushSlide, 0, -1}},
    {154, {F::PushSlide, 0, 1}},
    {155, {F::PushSqueeze, -1, 0}},
    {156, {F::PushSqueeze, 1, 0}},
    {157, {F::PushSqueeze, 0, -1}},
    {158, {F::PushSqueeze, 0, 1}},
    {159, {F::Blinds, 0}},
    {160, {F::Blinds, 1}},
    {161, {F::UnevenBlinds, sd(Side::Left)}},
    {162, {F::UnevenBlinds, sd(Side::Right)}},
    {163, {F::UnevenBlinds, sd(Side::Top)}},
    {164, {F::UnevenBlinds, sd(Side::Bottom)}},
    {165, {F::WideBars, sd(Side::Left)}},
    {166, {F::WideBars, sd(Side::Right)}},
    {167, {F::WideBars, sd(Side::Top)}},
    {168, {F::WideBars, sd(Side::Bottom)}},
    {169, {F::Spiral, 0, 1}},
    {170, {F::Spiral, 0, 0}},
    {171, {F::ArrowWipe, sd(Side::Left)}},
    {172, {F::ArrowWipe, sd(Side::Right)}},
    {173, {F::ArrowWipe, sd(Side::Top)}},
    {174, {F::ArrowWipe, sd(Side::Bottom)}},
    {175, {F::BowTie, 0}},
    {176, {F::BowTie, 1}},
    {177, {F::CenterShape, sh(S::DiagonalCross), 0}},
    {178, {F::CenterShape, sh(S::DiagonalCross), 1}},
    {179, {F::Zigzag, 0, 0}},
    {180, {F::Zigzag, 1, 0}},
    {181, {F::CenterShape, sh(S::Diamond), 0}},
    {182, {F::CenterShape, sh(S::Diamond), 1}},
    {183, {F::CenterShape, sh(S::Diamond), 2}},
    {184, {F::RotatingShape, sh(S::Triangle), 1}},
    {185, {F::RandomBoxes, 5}},
    {186, {F::PageFlip, 0, 0}},
    {187, {F::PageFlip, 0, 1}},
    {188, {F::PageFlip, 1, 0}},
    {189, {F::PageFlip, 1, 1}},
    {190, {F::Zigzag, 0, 1}},
    {191, {F::Zigzag, 1, 1}},
    {192, {F::RandomShapes, sh(S::Heart)}},
    {193, {F::RandomShapes, sh(S::Star5)}},
    {194, {F::RandomShapes, sh(S::Star6)}},
    {195, {F::RandomShapes, sh(S::Explosion)}},
    {196, {F::MultiExpand, sh(S::Heart)}},
    {197, {F::MultiExpand, sh(S::Star5)}},
    {198, {F::MultiExpand, sh(S::Star6)}},
    {199, {F::MultiExpand, sh(S::Explosion)}},
    {200, {F::MultiExpand, sh(S::Lightning)}},
    {201, {F::CenterShape, sh(S::Heart), 0}},
    {202, {F::CenterShape, sh(S::Heart), 1}},
    {203, {F::CenterShape, sh(S::Star5), 0}},
    {204, {F::CenterShape, sh(S::Star5), 1}},
    {205, {F::CenterShape, sh(S::Star6), 0}},
    {206, {F::CenterShape, sh(S::Star6), 1}},
    {207, {F::CenterShape, sh(S::Explosion), 0}},
    {208, {F::CenterShape, sh(S::Explosion), 1}},
    {209, {F::CenterShape, sh(S::Cross), 0}},
    {210, {F::CenterShape, sh(S::Cross), 1}},
    {211, {F::CenterShape, sh(S::Heart), 2}},
    {212, {F::CenterShape, sh(S::Star5), 2}},
    {213, {F::CenterShape, sh(S::Star6), 2}},
    {214, {F::CenterShape, sh(S::Explosion), 2}},
    {215, {F::Cube, sd(Side::Left), 0}},
    {216, {F::Cube, sd(Side::Right), 0}},
    {217, {F::Cube, sd(Side::Top), 0}},
    {218, {F::Cube, sd(Side::Bottom), 0}},
    {219, {F::SoftWipe, sd(Side::Left)}},
    {220, {F::SoftWipe, sd(Side::Right)}},
    {221, {F::SoftWipe, sd(Side::Top)}},
    {222, {F::SoftWipe, sd(Side::Bottom)}},
    {223, {F::Twist, 0, 0}},
    {224, {F::Twist, 1, 0}},
    {225, {F::Twist, 0, 1}},
    {226, {F::Twist, 1, 1}},
    {227, {F::Puzzle}},
    {228, {F::Pacman, 1, 0}},
    {229, {F::Pacman, 1, 1}},
    {230, {F::Pacman, 3, 2}},
    {231, {F::Pacman, 4, 2}},
    {232, {F::Pacman, 2, 3}},
    {233, {F::Pacman, 4, 3}},
    {234, {F::Pacman, 6, 3}},
    {235, {F::Sweep, 3, 1}},
    {236, {F::Sweep, 4, 1}},
    {237, {F::Cube, sd(Side::Left), 1}},
    {238, {F::Cube, sd(Side::Right), 1}},
    {239, {F::Cube, sd(Side::Top), 1}},
    {240, {F::Cube, sd(Side::Bottom), 1}},
    {241, {F::Word, 0}},
    {242, {F::Word, 1}},
    {243, {F::Word, 2}},
    {244, {F::Word, 3}},
    {245, {F::Word, 4}},
    {246, {F::Word, 5}},
    {247, {F::Word, 6}},
    {248, {F::Word, 7}},
    {249, {F::Word, 8}},
};

// Builds the lookup array at compile time. Slot 0, and any number without a row, keeps the default
// plan with family None. A row number above 249 or below 0 would index outside the array, which a
// constant expression does not allow, so compilation stops.
constexpr std::array<TransitionEffectPlan, 250> buildTable()
{
    std::array<TransitionEffectPlan, 250> t{};
    // A later row with the same number would silently overwrite an earlier one here; complete()
    // catches that by counting rows.
    for (const Row& r : kRows)
        t[r.number] = r.plan;
    return t;
}

// Built once as a constant, so plan() does no work at run time beyond indexing.
constexpr auto kTable = buildTable();

// Passes only if slots 1 to 249 all hold a family and there are exactly 249 rows. Together these
// rule out duplicates. With 249 rows and 249 slots that each need a row, a repeated number, or a
// row numbered 0, would leave some slot at None. A row whose own family is None also fails.
constexpr bool complete()
{
    for (int n = 1; n < 250; ++n)
        if (kTable[n].family == F::None) return false;
    return std::size(kRows) == 249;
}
static_assert(complete(), "every effect number needs exactly one row");

} // namespace

TransitionEffectPlan TransitionEffectTable::plan(int effect)
{
    // Zero, negative numbers and numbers above 249 get a default plan with family None, which is
    // how an unknown effect is reported. Index 0 is never read here.
    if (effect < 1 || effect > 249) return {};
    return kTable[effect];
}
