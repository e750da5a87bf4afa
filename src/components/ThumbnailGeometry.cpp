/*
 * Computes the geometry of the thumbnail grid with plain functions and no shared state. cell turns
 * the display settings and text measures into one cell's frame, gap, text box, picture size and
 * column and row size. grid uses that column width and row height to count columns and rows, with
 * an optional heading row. itemAt, cellOf and keyTarget map between item indices and grid
 * positions. parts splits one cell rectangle into frame, picture, icon and text. presetLayout and
 * stepPreset map the named presets to display settings and cycle through them.
 */
#include "ThumbnailGeometry.h"

#include <algorithm>

namespace ThumbnailGeometry {

bool filmStripLook(ThumbnailSize display, bool imagesModeAsFilmStrip)
{
    return display == ThumbnailSize::Image && imagesModeAsFilmStrip;
}

bool textBeside(const CellInput& in)
{
    return in.position == TextPlacement::Beside;
}

namespace {

int sizeFactor(ThumbnailSize display, int value)
{
    switch (display) {
    case ThumbnailSize::Half:
        return value / 2;
    case ThumbnailSize::Double:
        return value * 2;
    default:
        return value;
    }
}

int textWidth(const CellInput& in, const TextMeasures& m)
{
    // With only icons, an explicit file-name width wins. Otherwise the cell falls back to the
    // 20-character width.
    if (in.display == ThumbnailSize::IconOnly)
        return in.filenameTextWidth > 0 ? in.filenameTextWidth : m.width20;
    if (in.text == CellText::None) return 0;
    if (in.display == ThumbnailSize::Image) return m.width20;
    if (in.thumbnailTextWidth > 0) return in.thumbnailTextWidth;
    const bool beside = textBeside(in);
    const bool largeBelow = in.display == ThumbnailSize::Full || in.display == ThumbnailSize::Double;
    // Three detail lines beside the picture, or under a full or double picture, get the date
    // width. Other layouts with text below use the narrower 12-character width.
    if (in.text == CellText::Details && (beside || largeBelow)) return m.dateWidth;
    return beside ? m.width20 : m.width12;
}

int textHeight(const CellInput& in, int lineHeight)
{
    switch (in.text) {
    case CellText::None:
        return 0;
    case CellText::FileName:
    case CellText::Columns:
        return lineHeight;
    case CellText::Details:
        // Three lines plus two margins: a 15-pixel line and a margin of 2 give 49.
        return 3 * lineHeight + 2 * in.textMargin;
    }
    return 0;
}

} // namespace

Cell cell(const CellInput& in, const TextMeasures& m)
{
    Cell c;
    const bool icon = in.display == ThumbnailSize::IconOnly;
    // The film-strip look widens the frame by 6 pixels; icon cells use a 1-pixel frame.
    c.frame = filmStripLook(in.display, in.filmStripLook) ? in.cellSpacing + 6 : icon ? 1 : in.cellSpacing;
    c.gap = icon ? 2 : in.cellPadding;
    c.textWidth = textWidth(in, m);
    c.lineHeight = m.lineHeight;
    c.textHeight = textHeight(in, m.lineHeight);
    const int S = c.frame, P = c.gap, T = c.textWidth, H = c.textHeight, pad = in.cellPadding;

    if (icon) {
        const bool hasIcons = in.iconWidth > 0;
        // The columns layout spans the whole client width. Otherwise the width is text plus frame,
        // plus the icon and gap when icons exist.
        c.colWidth = in.text == CellText::Columns ? in.clientWidth
                     : hasIcons                   ? T + P + 2 * S + in.iconWidth
                                                  : T + 2 * S;
        c.rowHeight = std::max(H, in.iconHeight) + 2 * S;
        return c;
    }
    const int W = sizeFactor(in.display, in.thumbnailWidth);
    const int Ht = in.display == ThumbnailSize::Image ? kImageRowPictureHeight
                                                      : sizeFactor(in.display, in.thumbnailHeight);
    if (in.display == ThumbnailSize::Image)
        c.colWidth = in.clientWidth;
    else if (textBeside(in))
        c.colWidth = T + P + W + 2 * S + 2 * pad + 4;
    else
        c.colWidth = std::max(T, W + 2) + 2 * S + 2 * pad + 2;
    if (textBeside(in))
        c.rowHeight = std::max(H, Ht + 2) + 2 * S + 2 * pad + 2;
    else
        c.rowHeight = Ht + 2 * S + 2 * pad + H + (in.text != CellText::None ? P : 0) + 4;
    const int pictureWidth =
        in.display == ThumbnailSize::Image
            ? std::max(1, c.colWidth - 2 * S - 2 * pad - 2 - (textBeside(in) ? T + P : 0))
            : W;
    c.picture = QSize(pictureWidth, Ht);
    return c;
}

Grid grid(int controlWidth, int scrollBarWidth, int controlHeight, int itemCount, int colWidth, int rowHeight,
          bool heading)
{
    Grid g;
    g.heading = heading ? 1 : 0;
    // Two pixels and the scroll bar are kept out before dividing. For example, (500 - 17 - 2) /
    // 118 gives 4 columns, and there is always at least 1.
    g.colCount = colWidth > 0 ? std::max(1, (controlWidth - scrollBarWidth - 2) / colWidth) : 1;
    g.rowsNeeded = (std::max(0, itemCount) + g.colCount - 1) / g.colCount;
    g.rowsVisible = rowHeight > 0 ? std::max(0, (controlHeight - 2) / rowHeight) : 0;
    // At least the visible rows are counted, so the grid fills the view. With 10 items, 4 columns,
    // a height of 400, rows of 117 and a heading, this gives max(3 - 1, 3) + 1 = 4 rows.
    g.rowCount = std::max(g.rowsVisible - g.heading, g.rowsNeeded) + g.heading;
    return g;
}

int itemAt(const Grid& g, int col, int row)
{
    if (row < g.heading) return -1;
    // The result is not checked against the item count, so a cell past the last item of the final
    // row gives an index at or beyond that count.
    return col + (row - g.heading) * g.colCount;
}

QPoint cellOf(const Grid& g, int item)
{
    // A negative item maps to the top-left cell.
    if (item < 0) return QPoint(0, 0);
    return QPoint(item % g.colCount, item / g.colCount + g.heading);
}

CellParts parts(const CellInput& in, const Cell& c, const QRect& r)
{
    CellParts p;
    const int S = c.frame, pad = in.cellPadding;
    if (in.display == ThumbnailSize::IconOnly) {
        const int iconW = std::max(0, in.iconWidth), iconH = std::max(0, in.iconHeight);
        p.icon = QRect(r.left() + S, r.top() + (r.height() - iconH) / 2, iconW, iconH);
        const int textLeft = iconW > 0 ? p.icon.right() + 1 + c.gap : r.left() + S;
        p.text = QRect(textLeft, r.top() + S, r.right() - S - textLeft + 1, r.height() - 2 * S);
        return p;
    }
    const QSize box = c.picture;
    // The framed box is the picture plus a one-pixel border plus the frame on each side. The
    // picture sits S + 1 in from the frame's corner.
    const QSize framed(box.width() + 2 + 2 * S, box.height() + 2 + 2 * S);
    if (textBeside(in)) {
        p.frame = QRect(QPoint(r.left() + pad, r.top() + (r.height() - framed.height()) / 2), framed);
        const int textLeft = p.frame.right() + 1 + c.gap;
        p.text =
            QRect(textLeft, r.top() + pad, std::max(0, r.right() - pad - textLeft + 1), r.height() - 2 * pad);
    } else {
        p.frame = QRect(QPoint(r.left() + (r.width() - framed.width()) / 2, r.top() + pad), framed);
        const int textTop = p.frame.bottom() + 1 + c.gap;
        p.text =
            QRect(r.left() + pad, textTop, r.width() - 2 * pad, std::max(0, r.bottom() - pad - textTop + 1));
    }
    p.picture = QRect(p.frame.topLeft() + QPoint(S + 1, S + 1), box);
    return p;
}

PresetLayout presetLayout(ThumbnailPreset preset)
{
    using enum ThumbnailPreset;
    switch (preset) {
    case FileNames:
        return {ThumbnailSize::IconOnly, std::nullopt, CellText::FileName};
    case SmallThumbs:
        return {ThumbnailSize::Half, TextPlacement::Beside, CellText::Details};
    case Thumbnails:
        return {ThumbnailSize::Full, TextPlacement::Below, CellText::FileName};
    case BigThumbs:
        return {ThumbnailSize::Double, TextPlacement::Below, CellText::Details};
    case FilmStrip:
        return {ThumbnailSize::Image, TextPlacement::Below, CellText::Details};
    case Details:
        return {ThumbnailSize::IconOnly, std::nullopt, CellText::Columns};
    }
    return {ThumbnailSize::Full, TextPlacement::Below, CellText::FileName};
}

ThumbnailPreset stepPreset(ThumbnailPreset preset, bool wheelDown)
{
    constexpr int count = int(ThumbnailPreset::Details) + 1;
    // Wheel up adds count - 1, which steps back by one modulo count and wraps from the first
    // preset to the last without a negative remainder.
    const int step = wheelDown ? 1 : count - 1;
    return ThumbnailPreset((int(preset) + step) % count);
}

int keyTarget(Qt::Key key, int current, int itemCount, int colCount, int rowsVisible)
{
    if (itemCount <= 0) return current;
    const int last = itemCount - 1;
    const int cols = std::max(1, colCount);
    // A page is one row less than the visible rows, so one row stays in view. Three visible rows
    // and 4 columns give a step of 8.
    const int page = std::max(0, rowsVisible - 1) * cols;
    const int lastRow = last / cols;
    switch (key) {
    case Qt::Key_PageUp:
        return std::max(0, current - page);
    case Qt::Key_PageDown:
        return std::min(last, current + page);
    case Qt::Key_End:
        return last;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_Left:
        return std::max(0, current - 1);
    case Qt::Key_Right:
        return std::min(last, current + 1);
    case Qt::Key_Up:
        return current / cols > 0 ? current - cols : current;
    case Qt::Key_Down:
        // Down from the second-to-last row lands on the last item when the row below is short.
        // With 10 items in 4 columns, item 7 moves to 9.
        return current / cols < lastRow ? std::min(last, current + cols) : current;
    default:
        return current;
    }
}

} // namespace ThumbnailGeometry
