/*
 * Tests the pure functions of ThumbnailGeometry. cell turns the display size, the text placement,
 * the kind of text and fixed text measures into a column width and a row height. grid turns the
 * control size into column, visible-row and total-row counts. presetLayout and stepPreset map and
 * cycle the presets, and keyTarget moves an item index for navigation keys. The expected numbers
 * are worked by hand from the formulas in the comments.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "components/ThumbnailGeometry.h"

using namespace ThumbnailGeometry;

namespace {

// Text measures fixed for the table, so every expected number below is plain arithmetic on the
// formulas: T from the measures, S 4 (1 with icons only, 10 in the film-strip look), P the cell
// padding 3 (2 with icons only), L 13, H 13 for one line and 3 x 13 + 2 x 3 = 45 for details.
const TextMeasures kMeasures{120, 72, 110, 13};

struct GeometryCase
{
    const char* what;
    ThumbnailSize display;
    TextPlacement position;
    CellText text;
    int colWidth;
    int rowHeight;
    // A width of 0 means the measured width is used. An iconSide of 0 removes the icon.
    bool filmStrip = false;
    int thumbnailTextWidth = 0;
    int filenameTextWidth = 0;
    int iconSide = 20;
};

// Lets gtest print the case's description when a parameterised case fails.
std::ostream& operator<<(std::ostream& os, const GeometryCase& c)
{
    return os << c.what;
}

class CellGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(CellGeometry, FollowsTheFormulas)
{
    const GeometryCase& c = GetParam();
    CellInput in;
    in.display = c.display;
    in.position = c.position;
    in.text = c.text;
    // Fixed for all cases: a 100 x 90 thumbnail, padding 3, spacing 4, text margin 3 and a client
    // width of 800.
    in.thumbnailWidth = 100;
    in.thumbnailHeight = 90;
    in.cellPadding = 3;
    in.cellSpacing = 4;
    in.textMargin = 3;
    in.filmStripLook = c.filmStrip;
    in.thumbnailTextWidth = c.thumbnailTextWidth;
    in.filenameTextWidth = c.filenameTextWidth;
    in.iconWidth = in.iconHeight = c.iconSide;
    in.clientWidth = 800;
    const Cell got = cell(in, kMeasures);
    EXPECT_EQ(got.colWidth, c.colWidth);
    EXPECT_EQ(got.rowHeight, c.rowHeight);
}

using enum ThumbnailSize;
constexpr TextPlacement Below = TextPlacement::Below, Beside = TextPlacement::Beside;

// Further sums: details below a full thumbnail give max(110, 102) + 16 = 126 and 90 + 8 + 6 + 45 +
// 3 + 4 = 156. A fixed text width of 150 replaces the 72, giving 150 + 8 + 6 + 2 = 166. Big thumbs
// with one line give 180 + 14 + 13 + 3 + 4 = 214. File names without icons give 120 + 2 = 122 and
// 13 + 2 = 15. Details columns take the whole client width of 800.
INSTANTIATE_TEST_SUITE_P(
    PresetsAndTextLayouts, CellGeometry,
    ::testing::Values(
        // Thumbnails: max(72, 102) + 8 + 6 + 2; 90 + 8 + 6 + 13 + 3 + 4 (the window's 118 x 124).
        GeometryCase{"Thumbnails with file names", Full, Below, CellText::FileName, 118, 124},
        GeometryCase{"Thumbnails with details", Full, Below, CellText::Details, 126, 156},
        GeometryCase{"Thumbnails without text", Full, Below, CellText::None, 118, 108},
        GeometryCase{"Thumbnails with text beside", Full, Beside, CellText::FileName, 241, 108},
        GeometryCase{"Thumbnails with a fixed text width", Full, Below, CellText::FileName, 166, 124, false,
                     150},
        // Small thumbs: 110 + 3 + 50 + 8 + 6 + 4; max(45, 47) + 8 + 6 + 2.
        GeometryCase{"Small thumbs with details", Half, Beside, CellText::Details, 181, 63},
        GeometryCase{"Small thumbs without text", Half, Beside, CellText::None, 71, 63},
        GeometryCase{"Small thumbs with file names", Half, Beside, CellText::FileName, 191, 63},
        // Big thumbs: max(110, 202) + 16; 180 + 14 + 45 + 3 + 4.
        GeometryCase{"Big thumbs with details", Double, Below, CellText::Details, 218, 246},
        GeometryCase{"Big thumbs with file names", Double, Below, CellText::FileName, 218, 214},
        // One picture per row: the client width; 300 + 8 + 6 + 45 + 3 + 4, the film look S = 10.
        GeometryCase{"Film strip", Image, Below, CellText::Details, 800, 366},
        GeometryCase{"Film strip, film look", Image, Below, CellText::Details, 800, 378, true},
        // Icons: 120 + 2 + 2 + 20; max(13, 20) + 2.
        GeometryCase{"File names", IconOnly, Below, CellText::FileName, 144, 22},
        GeometryCase{"File names, fixed width", IconOnly, Below, CellText::FileName, 224, 22, false, 0, 200},
        GeometryCase{"File names without icons", IconOnly, Below, CellText::FileName, 122, 15, false, 0, 0,
                     0},
        GeometryCase{"Details", IconOnly, Below, CellText::Columns, 800, 22}));

TEST(GridShape, ColumnsAndRowsFromTheControlSize)
{
    // (600 - 17 - 2) div 118 = 4 columns; (400 - 2) div 124 = 3 visible rows.
    Grid g = grid(600, 17, 400, 10, 118, 124, false);
    EXPECT_EQ(g.colCount, 4);
    EXPECT_EQ(g.rowsVisible, 3);
    EXPECT_EQ(g.rowCount, 3);
    // 30 items in 4 columns need 8 rows, since 7.5 rounds up.
    g = grid(600, 17, 400, 30, 118, 124, false);
    EXPECT_EQ(g.rowCount, 8);
    // The heading row comes on top of the rows.
    g = grid(600, 17, 400, 30, 600, 22, true);
    EXPECT_EQ(g.colCount, 1);
    EXPECT_EQ(g.rowsVisible, 18);
    EXPECT_EQ(g.rowCount, 31);
    // Row 0 is the heading, so it holds no item (-1), and item 0 starts in row 1.
    EXPECT_EQ(itemAt(g, 0, 0), -1);
    EXPECT_EQ(itemAt(g, 0, 1), 0);
}

TEST(GridShape, NoItemsKeepsOneColumnAndTheVisibleRows)
{
    // 50 - 17 - 2 = 31 is narrower than one cell, yet the count is held at 1 column. With no
    // items, the row count is the 3 visible rows.
    const Grid g = grid(50, 17, 400, 0, 118, 124, false);
    EXPECT_EQ(g.colCount, 1);
    EXPECT_EQ(g.rowCount, 3);
    // cellOf(-1), meaning no item, gives the first cell.
    EXPECT_EQ(cellOf(g, -1), QPoint(0, 0));
}

TEST(Presets, TableOfLayouts)
{
    EXPECT_EQ(presetLayout(ThumbnailPreset::FileNames).display, IconOnly);
    // The FileNames preset leaves the text position unset.
    EXPECT_FALSE(presetLayout(ThumbnailPreset::FileNames).position.has_value());
    EXPECT_EQ(presetLayout(ThumbnailPreset::SmallThumbs).position, Beside);
    EXPECT_EQ(presetLayout(ThumbnailPreset::BigThumbs).text, CellText::Details);
    EXPECT_EQ(presetLayout(ThumbnailPreset::FilmStrip).display, Image);
    EXPECT_EQ(presetLayout(ThumbnailPreset::Details).text, CellText::Columns);
}

TEST(Presets, WheelStepsWrapAround)
{
    // Stepping past either end of the preset order wraps around. Thumbnails lies between
    // SmallThumbs and BigThumbs.
    EXPECT_EQ(stepPreset(ThumbnailPreset::Details, true), ThumbnailPreset::FileNames);
    EXPECT_EQ(stepPreset(ThumbnailPreset::FileNames, false), ThumbnailPreset::Details);
    EXPECT_EQ(stepPreset(ThumbnailPreset::Thumbnails, true), ThumbnailPreset::BigThumbs);
    EXPECT_EQ(stepPreset(ThumbnailPreset::Thumbnails, false), ThumbnailPreset::SmallThumbs);
}

struct KeyCase
{
    Qt::Key key;
    int from;
    int to;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c)
{
    // Prints the key code in hex and restores decimal output for the index.
    return os << "key " << std::hex << int(c.key) << std::dec << " from " << c.from;
}

class GridKeys : public ::testing::TestWithParam<KeyCase>
{
};

// 23 items in 5 columns (rows 0..4, the last row holds 20..22), 3 rows visible.
TEST_P(GridKeys, MoveAsTheKeyAsks)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyTarget(c.key, c.from, 23, 5, 3), c.to);
}

// Page keys move two rows of five, so 17 goes to 7 and 3 goes to 13. Moves past the start stop at
// 0, and moves past the end stop at the last item, 22. Down from 19 lands on 22 because the last
// row has no fifth column. Keys that cannot move, such as Up in the top row, Down in the last row
// or Return, keep the index.
INSTANTIATE_TEST_SUITE_P(Keys, GridKeys,
                         ::testing::Values(KeyCase{Qt::Key_PageUp, 17, 7}, KeyCase{Qt::Key_PageUp, 6, 0},
                                           KeyCase{Qt::Key_PageDown, 3, 13},
                                           KeyCase{Qt::Key_PageDown, 15, 22}, KeyCase{Qt::Key_End, 4, 22},
                                           KeyCase{Qt::Key_Home, 9, 0}, KeyCase{Qt::Key_Left, 5, 4},
                                           KeyCase{Qt::Key_Left, 0, 0}, KeyCase{Qt::Key_Right, 4, 5},
                                           KeyCase{Qt::Key_Right, 22, 22}, KeyCase{Qt::Key_Up, 7, 2},
                                           KeyCase{Qt::Key_Up, 3, 3}, KeyCase{Qt::Key_Down, 7, 12},
                                           KeyCase{Qt::Key_Down, 19, 22}, KeyCase{Qt::Key_Down, 21, 21},
                                           KeyCase{Qt::Key_Return, 7, 7}));

} // namespace
