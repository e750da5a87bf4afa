#pragma once

#include <optional>

#include <Qt>
#include <QRect>
#include <QSize>

#include "components/ThumbnailView.h"
#include "model/ThumbnailPreset.h"

// The numbers that lay out the thumbnail grid, worked out without a widget: the size of a cell
// from the picture and text layout, the columns and rows for a control size and item count, the
// presets and their order, and where a navigation key takes the current cell.
namespace ThumbnailGeometry {

// Text measures of the grid's font.
struct TextMeasures
{
    int width20 = 0;    // "12345678901234567890"
    int width12 = 0;    // "123456789012"
    int dateWidth = 0;  // the date 39804.530556 in the program's date-time format
    int lineHeight = 0; // height of "1.gqT"
};

struct CellInput
{
    ThumbnailSize display = ThumbnailSize::Full;
    TextPlacement position = TextPlacement::Below;
    CellText text = CellText::FileName;
    int thumbnailWidth = 100;
    int thumbnailHeight = 90;
    int textMargin = 3;
    int cellPadding = 5;
    int cellSpacing = 4;
    int filenameTextWidth = 0;
    int thumbnailTextWidth = 0;
    bool filmStripLook = false;
    int iconWidth = 0; // 0: no icon list
    int iconHeight = 0;
    int clientWidth = 0;
};

struct Cell
{
    int frame = 0;      // S: frame width around the picture
    int gap = 0;        // P: between picture and text
    int textWidth = 0;  // T
    int lineHeight = 0; // L
    int textHeight = 0; // H
    QSize picture;      // the picture box (empty in IconOnly)
    int colWidth = 0;
    int rowHeight = 0;
};

// The film-strip look: one picture per row drawn as a strip of film.
bool filmStripLook(ThumbnailSize display, bool imagesModeAsFilmStrip);
bool textBeside(const CellInput& in);
Cell cell(const CellInput& in, const TextMeasures& m);
// The picture's height in the one-picture-per-row layout.
constexpr int kImageRowPictureHeight = 300;

struct Grid
{
    int colCount = 1;
    int rowCount = 0;
    int heading = 0; // fixed heading rows (the columns layout)
    int rowsVisible = 0;
    int rowsNeeded = 0;
};
Grid grid(int controlWidth, int scrollBarWidth, int controlHeight, int itemCount, int colWidth, int rowHeight,
          bool heading);

// Index of the item shown at a column and row; -1 for the heading row.
int itemAt(const Grid& g, int col, int row);
// Column and row of an item.
QPoint cellOf(const Grid& g, int item);

// Where the picture, its frame and the text go inside a cell.
struct CellParts
{
    QRect frame;   // around the picture box, S wide
    QRect picture; // the picture box
    QRect icon;    // IconOnly: the icon's box
    QRect text;
};
CellParts parts(const CellInput& in, const Cell& c, const QRect& cellRect);

struct PresetLayout
{
    ThumbnailSize display;
    std::optional<TextPlacement> position; // none: unchanged
    CellText text;
};
PresetLayout presetLayout(ThumbnailPreset preset);
// Ctrl + wheel: down steps to the next preset (after the last the first), up to the previous.
ThumbnailPreset stepPreset(ThumbnailPreset preset, bool wheelDown);

// The item a navigation key moves to from current; current itself when the key moves nothing.
int keyTarget(Qt::Key key, int current, int itemCount, int colCount, int rowsVisible);

} // namespace ThumbnailGeometry
