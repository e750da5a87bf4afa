/*
 * Paints one cell of the thumbnail grid into the parts ThumbnailGeometry::parts() gives. The order
 * is: background, then frame, then the centred picture or icon, texts, check box and current-cell
 * outline; all of it runs inside save/restore with a clip to the cell. The text layout follows the
 * CellText kind: four columns, one line, or three lines. paintHeading() uses the same
 * columnRects() so the titles line up with the values below them.
 */
#include "ThumbnailCellPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QString kEllipsis = QStringLiteral("...");

// An empty part leaves out the separator, so no stray ", " appears.
QString joined(const QString& a, const QString& b)
{
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral(", ") + b;
}

// HighlightedText is used only under the same conditions in which background() fills with
// Highlight: selected, showSelected, and not Modern.
QColor textColour(const CellLook& look, const CellContent& c)
{
    if (look.filmStrip) return Qt::white;
    if (c.gray) return look.palette.color(QPalette::Disabled, QPalette::Text);
    if (c.selected && look.showSelected && look.frame != CellFrame::Modern)
        return look.palette.color(QPalette::HighlightedText);
    return look.palette.color(QPalette::Text);
}

// Sprocket holes in the bands above and below the picture.
void paintPerforations(QPainter& p, const QRect& frame, const QRect& picture)
{
    // band is the height above the picture; the same height is used below it. Example: with a band
    // of 10, the hole is 5 and the pitch 10; holes start 2 px in from the left and 2 px down into
    // each band. A band under 4 px gets no holes.
    const int band = picture.top() - frame.top();
    if (band < 4) return;
    const int hole = std::max(2, band / 2);
    const int pitch = hole * 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    for (const int top : {frame.top() + (band - hole) / 2, picture.bottom() + 1 + (band - hole) / 2})
        for (int x = frame.left() + hole / 2; x + hole <= frame.right(); x += pitch)
            p.drawRoundedRect(QRectF(x, top, hole, hole), 1, 1);
}

} // namespace

QColor ThumbnailCellPainter::background(const CellLook& look, bool selected)
{
    const bool buttons = look.frame == CellFrame::Buttons && look.input.display != ThumbnailSize::IconOnly;
    // The film-strip colours win over every selection rule.
    if (look.filmStrip) return QColor::fromRgb(selected ? kFilmSelected : kFilmOther);
    if (selected && look.showSelected) {
        if (look.frame == CellFrame::Modern) return QColor::fromRgb(kModernSelected);
        // The Buttons look applies only to picture layouts, never to IconOnly.
        if (buttons) return look.palette.color(QPalette::Dark);
        return look.palette.color(QPalette::Highlight);
    }
    return buttons ? look.palette.color(QPalette::Button) : look.palette.color(QPalette::Base);
}

QString ThumbnailCellPainter::shorten(const QString& text, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(text) <= width) return text;
    QString cut = text;
    // Characters are chopped one at a time until the text plus "..." fits. If nothing fits, "..."
    // alone comes back, even when it is wider than width.
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + kEllipsis) > width)
        cut.chop(1);
    return cut + kEllipsis;
}

QString ThumbnailCellPainter::oneLine(const CellContent& c, const QFontMetrics& fm, int width)
{
    const QString details = joined(c.dimensions, c.sizeText);
    // Details are shown only when the whole line fits; otherwise only the shortened caption
    // remains, with no details.
    if (!details.isEmpty()) {
        const QString full = c.caption + QStringLiteral("  (") + details + QStringLiteral(")");
        if (fm.horizontalAdvance(full) <= width) return full;
    }
    return shorten(c.caption, fm, width);
}

QStringList ThumbnailCellPainter::columnTitles()
{
    return {QStringLiteral("File"), QStringLiteral("Created"), QStringLiteral("Dimensions"),
            QStringLiteral("Size")};
}

QList<QRect> ThumbnailCellPainter::columnRects(const QRect& text, const QFontMetrics& fm, int dateWidth)
{
    // The size and dimensions columns are sized by sample strings, and the date column by the
    // measured dateWidth, each plus one 'W' of gap. The file column takes the rest, never below 0.
    // Example: with a text width of 600 and the other three at 80, 130 and 90, the file column
    // gets 300.
    const int gap = fm.horizontalAdvance(QLatin1Char('W'));
    const int size = fm.horizontalAdvance(QStringLiteral("9,999.99 MB")) + gap;
    const int dims = fm.horizontalAdvance(QStringLiteral("99999x99999x24bit")) + gap;
    const int date = dateWidth + gap;
    const int file = std::max(0, text.width() - size - dims - date);
    QList<QRect> rects;
    int x = text.left();
    for (const int w : {file, date, dims, size}) {
        rects << QRect(x, text.top(), w, text.height());
        x += w;
    }
    return rects;
}

void ThumbnailCellPainter::paintFrame(QPainter& p, const QRect& frame, const QRect& picture,
                                      const CellLook& look, bool selected)
{
    // The Flat outline is drawn with the rectangle moved one pixel up and left of the picture.
    const QRect inner = picture.adjusted(-1, -1, 0, 0);
    if (look.filmStrip) {
        p.fillRect(frame, QColor(0x05, 0x05, 0x05));
        paintPerforations(p, frame, picture);
        return;
    }
    switch (look.frame) {
    case CellFrame::None:
        break;
    case CellFrame::Flat:
        p.setPen(look.palette.color(QPalette::Mid));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner);
        break;
    case CellFrame::Buttons: {
        const QRect r = frame.adjusted(0, 0, -1, -1);
        // Light top and left edges with shadowed bottom and right edges look raised; selection
        // swaps them so the cell looks pressed.
        p.setPen(look.palette.color(selected ? QPalette::Shadow : QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(look.palette.color(selected ? QPalette::Light : QPalette::Shadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        break;
    }
    case CellFrame::Modern:
        p.setPen(QColor(0x84, 0xAC, 0xDD));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel rounded line on pixel centres inside the frame.
        p.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        break;
    }
}

void ThumbnailCellPainter::paintTexts(QPainter& p, const QRect& text, const CellLook& look,
                                      const CellContent& c)
{
    if (text.isEmpty()) return;
    const QFontMetrics fm(look.font);
    p.setFont(look.font);
    p.setPen(textColour(look, c));
    const CellText kind = look.input.text;
    const ThumbnailSize display = look.input.display;
    // IconOnly always puts the text beside, whatever the placement setting says.
    const bool beside = look.input.position == TextPlacement::Beside || display == ThumbnailSize::IconOnly;
    const int L = look.cell.lineHeight;
    if (kind == CellText::Columns) {
        const QList<QRect> cols = columnRects(text, fm, look.measures.dateWidth);
        const QString values[4] = {c.caption, c.dateText, c.dimensions, c.sizeText};
        for (int i = 0; i < 4; ++i)
            p.drawText(cols[i], Qt::AlignLeft | Qt::AlignVCenter,
                       shorten(values[i], fm, cols[i].width() - 4));
        return;
    }
    const bool largeBelow = !beside && (display == ThumbnailSize::Full || display == ThumbnailSize::Double ||
                                        display == ThumbnailSize::Image);
    // Details under a large picture get the one-line layout, with the details in brackets when
    // they fit.
    if (kind == CellText::FileName || (kind == CellText::Details && largeBelow)) {
        const Qt::Alignment align =
            beside ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignTop;
        p.drawText(text, align, oneLine(c, fm, text.width()));
        return;
    }
    if (kind != CellText::Details) return;
    const int margin = look.input.textMargin;
    // The three lines and margins are centred vertically. Example: with a height of 80, L of 16
    // and margin of 4, the block is 56 high, so the first line starts 12 + 4 = 16 below the top. A
    // text area that is too short starts at the top plus the margin.
    const int top = text.top() + std::max(0, (text.height() - (3 * L + 2 * margin)) / 2) + margin;
    const QString lines[3] = {c.caption, joined(c.dimensions, c.sizeText), c.dateText};
    for (int i = 0; i < 3; ++i) {
        const QRect line(text.left() + margin, top + i * L, text.width() - 2 * margin, L);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shorten(lines[i], fm, line.width()));
    }
}

void ThumbnailCellPainter::paint(QPainter& p, const QRect& cellRect, const CellLook& look,
                                 const CellContent& c)
{
    p.save();
    p.setClipRect(cellRect);
    p.fillRect(cellRect, background(look, c.selected));
    const ThumbnailGeometry::CellParts parts = ThumbnailGeometry::parts(look.input, look.cell, cellRect);
    if (look.input.display == ThumbnailSize::IconOnly) {
        if (!c.icon.isNull()) {
            // The icon is only ever scaled down, keeping its proportions, and only when it is
            // larger than its box; it is drawn one pixel right of and below centre.
            const QImage icon =
                c.icon.size().boundedTo(parts.icon.size()) == c.icon.size()
                    ? c.icon
                    : c.icon.scaled(parts.icon.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(parts.icon.center() - QPoint(icon.width() / 2, icon.height() / 2) + QPoint(1, 1),
                        icon);
        }
    } else {
        paintFrame(p, parts.frame, parts.picture, look, c.selected);
        // Without a picture the icon is shown in its place; either one is centred as it is, and
        // the clip keeps any excess inside the cell.
        const QImage& shown = c.picture.isNull() ? c.icon : c.picture;
        if (!shown.isNull()) {
            const QSize size = shown.size();
            const QPoint at(parts.picture.left() + (parts.picture.width() - size.width()) / 2,
                            parts.picture.top() + (parts.picture.height() - size.height()) / 2);
            p.drawImage(at, shown);
        }
    }
    paintTexts(p, parts.text, look, c);
    if (look.checkBoxes) ThumbnailCheckBox::paint(p, checkBoxRect(look, cellRect), c.checked, look.palette);
    // The current cell is outlined last, over everything else: dotted when it has focus, solid
    // otherwise. The outline is inset so the line stays inside the cell.
    if (c.current && look.highlightActive) {
        p.setBrush(Qt::NoBrush);
        QPen pen(look.filmStrip ? QColor(Qt::white) : look.palette.color(QPalette::Highlight));
        pen.setStyle(c.focused ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawRect(cellRect.adjusted(1, 1, -2, -2));
    }
    p.restore();
}

QRect ThumbnailCellPainter::checkBoxRect(const CellLook& look, const QRect& cellRect)
{
    const bool picture = look.input.display != ThumbnailSize::IconOnly;
    // In picture layouts the box sits on the frame with an inset of 2; in IconOnly it sits on the
    // whole cell with an inset taken from the padding.
    const QRect host = picture ? ThumbnailGeometry::parts(look.input, look.cell, cellRect).frame : cellRect;
    const int inset = picture ? 2 : checkBoxInset(look.input.cellPadding);
    return ThumbnailCheckBox::boxRect(host, look.checkBoxPosition, inset);
}

void ThumbnailCellPainter::paintHeading(QPainter& p, const QRect& rowRect, const CellLook& look)
{
    p.save();
    p.fillRect(rowRect, look.palette.color(QPalette::Button));
    p.setPen(look.palette.color(QPalette::Mid));
    p.drawLine(rowRect.bottomLeft(), rowRect.bottomRight());
    const ThumbnailGeometry::CellParts parts = ThumbnailGeometry::parts(look.input, look.cell, rowRect);
    const QFontMetrics fm(look.font);
    QFont bold = look.font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(look.palette.color(QPalette::ButtonText));
    // The columns are measured with the regular font, not the bold one, so the titles line up with
    // the values painted by paintTexts().
    const QList<QRect> cols = columnRects(parts.text, fm, look.measures.dateWidth);
    const QStringList titles = columnTitles();
    for (int i = 0; i < 4; ++i)
        p.drawText(cols[i], Qt::AlignLeft | Qt::AlignVCenter, titles[i]);
    p.restore();
}
