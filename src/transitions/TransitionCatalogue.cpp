/*
 * Holds a fixed table of all 249 effects, each row giving its number, the index of its group and
 * its name, plus the 18 group headings. The table is looked up by position, not searched: entry()
 * turns a number into a row pointer after a range check, and name() and group() read from that
 * row. listedEffects() walks the table once per heading, so the list comes out heading by heading
 * with rows in table order within each. isRecommended() starts from group() and removes a few
 * fixed numbers. Adding an effect means appending a row with the next number and raising
 * EffectCount, or the static_assert stops the build.
 */
#include "TransitionCatalogue.h"

#include <array>

namespace {

// One row of the effect table; entry() finds a row only by its position, so each row must sit at
// index number - 1.
struct Entry
{
    // The effect number kept in the settings; it must equal the row's index + 1, which the table
    // keeps by listing 1..249 in order with no gaps.
    int number;
    // Index into kGroupNames (0..17), or -1 for the two fades that listedEffects() leaves out
    // because no heading index matches -1.
    int group;
    // Plain Latin-1 text, turned into a QString by fromLatin1 in name().
    const char* name;
};

// Group indices follow the headings below; -1 is the pair of fades that the list never shows.
constexpr Entry kEffects[] = {
    {1, 0, "Cross Fade"},
    {2, -1, "Fade Out"},
    {3, -1, "Fade In"},
    {4, 0, "Fade Out then In"},
    {5, 1, "Wipe Left to Right"},
    {6, 1, "Wipe Left to Right 2"},
    {7, 1, "Wipe Right to Left"},
    {8, 1, "Wipe Right to Left 2"},
    {9, 1, "Wipe Top to Bottom"},
    {10, 1, "Wipe Top to Bottom 2"},
    {11, 1, "Wipe Bottom to Top"},
    {12, 1, "Wipe Bottom to Top 2"},
    {13, 9, "Slide from Top Left"},
    {14, 9, "Slide from Top Right"},
    {15, 9, "Slide from Bottom Left"},
    {16, 9, "Slide from Bottom Right"},
    {17, 10, "Push Left to Right"},
    {18, 9, "Slide Out Left to Right"},
    {19, 10, "Push Right to Left"},
    {20, 9, "Slide Out Right to Left"},
    {21, 10, "Push Top to Bottom"},
    {22, 9, "Slide Out Top to Bottom"},
    {23, 10, "Push Bottom to Top"},
    {24, 9, "Slide Out Bottom to Top"},
    {25, 14, "Random Points"},
    {26, 14, "Random Boxes"},
    {27, 1, "Wipe Out from Center"},
    {28, 1, "Wipe In to Center"},
    {29, 12, "Expand Out from Center"},
    {30, 12, "Expand In to Center"},
    {31, 12, "Expand from Left"},
    {32, 12, "Expand from Right"},
    {33, 12, "Expand from Top"},
    {34, 12, "Expand from Bottom"},
    {35, 12, "Expand from Top Left"},
    {36, 12, "Expand from Top Right"},
    {37, 12, "Expand from Bottom Left"},
    {38, 12, "Expand from Bottom Right"},
    {39, 12, "Expand in from Left"},
    {40, 12, "Expand in from Right"},
    {41, 12, "Expand in from Top"},
    {42, 12, "Expand in from Bottom"},
    {43, 12, "Expand in to Vertical Center"},
    {44, 12, "Expand in to Horizon"},
    {45, 12, "Expand in from Sides"},
    {46, 12, "Expand in from Top and Bottom"},
    {47, 12, "Expand out from Horizon"},
    {48, 12, "Expand out from Vertical Center"},
    {49, 1, "Wipe from Top Left"},
    {50, 1, "Wipe from Top Right"},
    {51, 1, "Wipe from Bottom Left"},
    {52, 1, "Wipe from Bottom Right"},
    {53, 1, "Wipe in from Top and Bottom"},
    {54, 1, "Wipe from Horizon"},
    {55, 1, "Wipe in from Sides"},
    {56, 1, "Wipe out from Vertical Center"},
    {57, 17, "Build up from Left"},
    {58, 17, "Build up from Right"},
    {59, 17, "Build up from Top"},
    {60, 17, "Build up from Bottom"},
    {61, 2, "Unroll from Left"},
    {62, 2, "Unroll from Right"},
    {63, 2, "Unroll from Top"},
    {64, 2, "Unroll from Bottom"},
    {65, 9, "Slide in from Left"},
    {66, 9, "Slide in from Right"},
    {67, 9, "Slide in from Top"},
    {68, 9, "Slide in from Bottom"},
    {69, 11, "Shrink to Top Left"},
    {70, 11, "Shrink to Top Right"},
    {71, 11, "Shrink to Bottom Left"},
    {72, 11, "Shrink to Bottom Right"},
    {73, 11, "Shrink to Center"},
    {74, 1, "Quarters Wipe in to Center"},
    {75, 12, "Quarters Expand to Center"},
    {76, 9, "Quarters Slide in to Center"},
    {77, 3, "Curved Wipe from Left"},
    {78, 3, "Curved Wipe from Right"},
    {79, 3, "Curved Wipe from Top"},
    {80, 3, "Curved Wipe from Bottom"},
    {81, 3, "Curved Wipe from Top Left"},
    {82, 3, "Curved Wipe from Top Right"},
    {83, 3, "Curved Wipe from Bottom Left"},
    {84, 3, "Curved Wipe from Bottom Right"},
    {85, 8, "Bars in from Left"},
    {86, 8, "Bars in from Right"},
    {87, 8, "Bars from Top"},
    {88, 8, "Bars from Bottom"},
    {89, 8, "Bars Left then Right"},
    {90, 8, "Bars Right then Left"},
    {91, 8, "Bars Top then Bottom"},
    {92, 8, "Bars Bottom then Top"},
    {93, 8, "Bars from both Sides"},
    {94, 8, "Bars from Top and Bottom"},
    {95, 7, "Shredded from Left"},
    {96, 7, "Shredded from Right"},
    {97, 7, "Shredded from Top"},
    {98, 7, "Shredded from Bottom"},
    {99, 7, "Shredded from Top and Left"},
    {100, 7, "Shredded from Top and Right"},
    {101, 7, "Shredded from Bottom and Left"},
    {102, 7, "Shredded from Bottom and Right"},
    {103, 7, "Shredded from Horizon and Left"},
    {104, 7, "Shredded from Horizon and Right"},
    {105, 7, "Shredded from Top and Vertical Center"},
    {106, 7, "Shredded from Bottom and Vertical Center"},
    {107, 7, "Shredded from Center"},
    {108, 7, "Shredded to Center"},
    {109, 7, "Shredded in to Horizon"},
    {110, 7, "Shredded in to Vertical Center"},
    {111, 7, "Shredded out from Horizon"},
    {112, 7, "Shredded out from Vertical Center"},
    {113, 13, "Expanding Rectangles"},
    {114, 13, "Expanding Triangles"},
    {115, 13, "Expanding Circles"},
    {116, 13, "Expanding Diamonds"},
    {117, 5, "Circular Wipe from Center"},
    {118, 5, "Circular Wipe to Center"},
    {119, 8, "Crisscross Wipe from Top Left"},
    {120, 8, "Crisscross Wipe from Top Right"},
    {121, 8, "Crisscross Wipe from Bottom Left"},
    {122, 8, "Crisscross Wipe from Bottom Right"},
    {123, 8, "Crisscross Wipe Bounce from Top Left"},
    {124, 8, "Crisscross Wipe Bounce from Top Right"},
    {125, 8, "Crisscross Wipe Bounce from Bottom Left"},
    {126, 8, "Crisscross Wipe Bounce from Bottom Right"},
    {127, 8, "Crisscross Wipe from Left Right and Top"},
    {128, 8, "Crisscross Wipe from Left Right and Bottom"},
    {129, 8, "Crisscross Wipe from Left Top and Bottom"},
    {130, 8, "Crisscross Wipe from Top Left Right and Bottom"},
    {131, 8, "Crisscross Wipe from Right Top and Bottom"},
    {132, 8, "Crisscross Wipe from Bottom Left Top Right"},
    {133, 4, "Wipe diagonal from Top Left"},
    {134, 4, "Wipe diagonal from Top Right"},
    {135, 4, "Wipe diagonal from Bottom Left"},
    {136, 4, "Wipe diagonal from Bottom Right"},
    {137, 15, "Diagonal Sweep Clockwise"},
    {138, 15, "Diagonal Sweep Counter-Clockwise"},
    {139, 15, "Half Sweep Clockwise"},
    {140, 15, "Half Sweep Counter-Clockwise"},
    {141, 15, "Starburst Clockwise"},
    {142, 15, "Starburst Counter-Clockwise"},
    {143, 15, "Rotational Rectangle Clockwise"},
    {144, 15, "Rotational Rectangle Counter-Clockwise"},
    {145, 15, "Rotational Star Clockwise"},
    {146, 15, "Rotational Star Counter-Clockwise"},
    {147, 2, "Speckled Wipe from Left"},
    {148, 2, "Speckled Wipe from Right"},
    {149, 2, "Speckled Wipe from Top"},
    {150, 2, "Speckled Wipe from Bottom"},
    {151, 10, "Push Left and Slide out"},
    {152, 10, "Push Right and Slide out"},
    {153, 10, "Push up and Slide out"},
    {154, 10, "Push down and Slide out"},
    {155, 10, "Push and Squeeze Left"},
    {156, 10, "Push and Squeeze Right"},
    {157, 10, "Push and Squeeze up"},
    {158, 10, "Push and Squeeze down"},
    {159, 17, "Horizontal Blinds"},
    {160, 17, "Vertical Blinds"},
    {161, 17, "Uneven Blinds from Left"},
    {162, 17, "Uneven Blinds from Right"},
    {163, 17, "Uneven Blinds from Top"},
    {164, 17, "Uneven Blinds from Bottom"},
    {165, 8, "Wide Bars from the Left"},
    {166, 8, "Wide Bars from the Right"},
    {167, 8, "Wide Bars from the Top"},
    {168, 8, "Wide Bars from the Bottom"},
    {169, 15, "Spiralling Rectangle Clockwise"},
    {170, 15, "Spiralling Rectangle Counter-Clockwise"},
    {171, 4, "Arrow Wipe from Left"},
    {172, 4, "Arrow Wipe from Right"},
    {173, 4, "Arrow Wipe from Top"},
    {174, 4, "Arrow Wipe from Bottom"},
    {175, 4, "Horizontal Bow Tie Wipe"},
    {176, 4, "Vertical Bow Tie Wipe"},
    {177, 5, "Diagonal Cross from Center"},
    {178, 5, "Diagonal Cross to Center"},
    {179, 4, "Zigzag Wipe from Horizon"},
    {180, 4, "Zigzag Wipe from Vertical Center"},
    {181, 5, "Diamond Wipe from Center"},
    {182, 5, "Diamond Wipe to Center"},
    {183, 6, "Diamond Wipe In and Out"},
    {184, 15, "Rotational Triangular Wipe"},
    {185, 14, "Random Big Boxes"},
    {186, 0, "Page Flip"},
    {187, 0, "3D Page Flip"},
    {188, 0, "Reverse Page Flip"},
    {189, 0, "3D Reverse Page Flip"},
    {190, 4, "Zigzag Wipe To Horizon"},
    {191, 4, "Zigzag Wipe To Vertical Center"},
    {192, 14, "Random Hearts"},
    {193, 14, "Random 5 Pointed Stars"},
    {194, 14, "Random 6 Pointed Stars"},
    {195, 14, "Random Explosions"},
    {196, 13, "Expanding Hearts"},
    {197, 13, "Expanding 5 Pointed Stars"},
    {198, 13, "Expanding 6 Pointed Stars"},
    {199, 13, "Expanding Explosions"},
    {200, 13, "Expanding Lightning Bolts"},
    {201, 5, "Heart Wipe from Center"},
    {202, 5, "Heart Wipe to Center"},
    {203, 5, "5 Pointed Star Wipe from Center"},
    {204, 5, "5 Pointed Star Wipe to Center"},
    {205, 5, "6 Pointed Star Wipe from Center"},
    {206, 5, "6 Pointed Star Wipe to Center"},
    {207, 5, "Explosion Wipe from Center"},
    {208, 5, "Explosion Wipe to Center"},
    {209, 5, "Cross Wipe from Center"},
    {210, 5, "Cross Wipe to Center"},
    {211, 6, "Heart Wipe In and Out"},
    {212, 6, "5 Pointed Star Wipe In and Out"},
    {213, 6, "6 Pointed Star Wipe In and Out"},
    {214, 6, "Explosion Wipe In and Out"},
    {215, 0, "Cube Rotate from Left"},
    {216, 0, "Cube Rotate from Right"},
    {217, 0, "Cube Rotate from Top"},
    {218, 0, "Cube Rotate from Bottom"},
    {219, 2, "Soft Wipe from Left"},
    {220, 2, "Soft Wipe from Right"},
    {221, 2, "Soft Wipe from Top"},
    {222, 2, "Soft Wipe from Bottom"},
    {223, 4, "Twist In"},
    {224, 4, "Twist Out"},
    {225, 4, "Multiple Twist In"},
    {226, 4, "Multiple Twist Out"},
    {227, 14, "Random Puzzle Pieces"},
    {228, 2, "Pacman Devours from Left"},
    {229, 2, "Pacman Devours from Right"},
    {230, 2, "Pacman Devours Three Rows"},
    {231, 2, "Pacman Devours Four Rows"},
    {232, 2, "Two Simultaneous Rows of Pacman"},
    {233, 2, "Four Simultaneous Rows of Pacman"},
    {234, 2, "Six Simultaneous Rows of Pacman"},
    {235, 15, "Full Sweep Clockwise"},
    {236, 15, "Expanding Sweep Clockwise"},
    {237, 0, "3D Cube Rotate from Left"},
    {238, 0, "3D Cube Rotate from Right"},
    {239, 0, "3D Cube Rotate from Top"},
    {240, 0, "3D Cube Rotate from Bottom"},
    {241, 16, "Random Boxes with Word"},
    {242, 16, "Random Letters of Word"},
    {243, 16, "Expanding Letters of Word"},
    {244, 16, "Word Wipe from Center"},
    {245, 16, "Word Wipe to Center"},
    {246, 16, "Word Wipe In and Out"},
    {247, 16, "Half Sweep with Word"},
    {248, 16, "Full Sweep with Word"},
    {249, 16, "Expanding Sweep with Word"},
};
// Ties the row count to EffectCount, so the range check in entry() covers exactly the rows that
// exist and never indexes past the table.
static_assert(std::size(kEffects) == TransitionCatalogue::EffectCount);

// The word group has no heading of its own in the fixed list; we give it one.
constexpr const char* kGroupNames[TransitionCatalogue::GroupCount] = {
    "General", "Wipes", "Special Wipes", "Curved Wipes", "Angled Wipes", "Center Wipes",
    "Center In and Out Wipes", "Shreds", "Bars and Crisscrosses", "Slides", "Pushes", "Shrinks",
    "Expands", "Multiple Expands", "Randoms", "Rotates", "Word Effects", "Other",
};

// Returns the row for an effect number, or nullptr for anything outside 1..249; e.g. 249 gives
// kEffects[248], while 0 or 250 give nullptr.
const Entry* entry(int effect)
{
    // The range check must come before indexing, since a number outside 1..249 would read outside
    // the array.
    if (effect < 1 || effect > TransitionCatalogue::EffectCount)
        return nullptr;
    // Direct indexing works only because row k - 1 holds effect k.
    return &kEffects[effect - 1];
}

} // namespace

// An out-of-range number gives an empty QString, not a placeholder name.
QString TransitionCatalogue::name(int effect)
{
    const Entry* e = entry(effect);
    return e ? QString::fromLatin1(e->name) : QString();
}

// The result -1 means either an unknown number or one of the fades 2 and 3; callers cannot tell
// these apart from the value alone.
int TransitionCatalogue::group(int effect)
{
    const Entry* e = entry(effect);
    return e ? e->group : -1;
}

// Also covers -1 from group(), so an unlisted fade gets the heading "Unknown".
QString TransitionCatalogue::groupName(int group)
{
    if (group < 0 || group >= GroupCount)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(kGroupNames[group]);
}

// Loops over 18 headings times 249 rows; rows with group -1 never match a heading, so the list
// holds 247 numbers. Group 0 comes first, giving 1, 4, 186 to 189, 215 to 218 and 237 to 240, in
// the table's ascending order.
QList<int> TransitionCatalogue::listedEffects()
{
    QList<int> list;
    // The heading loop is on the outside so the result is ordered by group first, then by number.
    for (int g = 0; g < GroupCount; ++g)
        for (const Entry& e : kEffects)
            if (e.group == g)
                list.append(e.number);
    return list;
}

bool TransitionCatalogue::isRecommended(int effect)
{
    // Rules out the unlisted fades 2 and 3 and any number outside 1..249 before the fixed
    // exclusions are checked.
    if (group(effect) < 0)
        return false;
    // Single listed effects left out of the recommended set, whatever their group.
    if (effect == 4 || effect == 209 || effect == 210)
        return false;
    // Two contiguous ranges, 151 to 158 and 161 to 164, are left out; with the three single
    // numbers that makes 15 listed effects excluded, leaving 232 recommended.
    if ((effect >= 151 && effect <= 158) || (effect >= 161 && effect <= 164))
        return false;
    return true;
}
