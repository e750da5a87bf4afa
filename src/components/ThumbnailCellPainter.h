#pragma once

#include <algorithm>

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

#include "components/ThumbnailCheckBox.h"
#include "components/ThumbnailGeometry.h"

class QPainter;

// How every cell of the grid looks at the moment.
struct CellLook
{
    ThumbnailGeometry::CellInput input;
    ThumbnailGeometry::Cell cell;
    ThumbnailGeometry::TextMeasures measures;
    CellFrame frame = CellFrame::Flat;
    bool filmStrip = false;
    bool showSelected = true;
    bool highlightActive = true;
    bool checkBoxes = false;
    CheckBoxPosition checkBoxPosition = CheckBoxPosition::BottomLeft;
    QPalette palette;
    QFont font;
};

// What one cell shows.
struct CellContent
{
    QImage picture; // already at its final size; null shows the icon
    QImage icon;
    QString caption;
    QString sizeText;
    QString dimensions;
    QString dateText;
    bool selected = false;
    bool current = false;
    bool focused = false;
    bool gray = false;
    bool checked = false;
};

// Draws cells of the thumbnail grid: background, the frame around the picture, the picture or
// icon, and the texts of the three layouts (one line, three lines beside the picture, columns
// under a heading row).
class ThumbnailCellPainter
{
public:
    static constexpr QRgb kModernSelected = 0xFFC1DCFC; // 0xFCDCC1 in blue-green-red order
    static constexpr QRgb kFilmSelected = 0xFF3C3C3C;
    static constexpr QRgb kFilmOther = 0xFF141414;

    static void paint(QPainter& p, const QRect& cellRect, const CellLook& look, const CellContent& c);
    static void paintHeading(QPainter& p, const QRect& rowRect, const CellLook& look);
    static QColor background(const CellLook& look, bool selected);
    // The check box's distance from the edges of the picture's frame (of the cell without one).
    static int checkBoxInset(int cellPadding) { return std::max(2, cellPadding); }
    // The check box: on the picture's frame, so that it hides none of the text.
    static QRect checkBoxRect(const CellLook& look, const QRect& cellRect);

    // The text cut with "..." so it fits the width.
    static QString shorten(const QString& text, const QFontMetrics& fm, int width);
    // The one-line text: the name, and "  (" + dimensions + ", " + size + ")" when that fits.
    static QString oneLine(const CellContent& c, const QFontMetrics& fm, int width);
    // The columns "File", "Created", "Dimensions", "Size" across a row.
    static QList<QRect> columnRects(const QRect& text, const QFontMetrics& fm, int dateWidth);
    static QStringList columnTitles();

private:
    static void paintFrame(QPainter& p, const QRect& frame, const QRect& picture, const CellLook& look,
                           bool selected);
    static void paintTexts(QPainter& p, const QRect& text, const CellLook& look, const CellContent& c);
};
