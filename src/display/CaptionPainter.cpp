/*
 * Lays out and draws the top and bottom caption bands over an area. Both draw and region use the
 * same band rectangles and the same font from fontFor, so region covers the pixels draw touches.
 * Empty texts are skipped in both.
 */
#include "CaptionPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;

QString drawable(const QString& text, const QFont& font)
{
    // An italic last letter leans past its advance; a trailing blank keeps it from being cut.
    return font.italic() ? text + " " : text;
}
} // namespace

QFont CaptionPainter::fontFor(const Style& style)
{
    QFont font;
    if (!style.face.isEmpty()) font.setFamily(style.face);
    // Point sizes outside 5..44 are clamped to the nearest bound.
    font.setPointSize(qBound(5, style.pointSize, 44));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QRect CaptionPainter::topBand(const QRect& area, const Style& style, const QString&)
{
    const QFontMetrics fm(fontFor(style));
    // With inclusive corners the band is fm.height() + 11 pixels tall and 40 pixels narrower than
    // the area.
    return QRect(QPoint(area.left() + 20, area.top() + 20),
                 QPoint(area.right() - 20, area.top() + fm.height() + 30));
}

QRect CaptionPainter::bottomBand(const QRect& area, const Style& style, const QString& text)
{
    const QFont font = fontFor(style);
    const QFontMetrics fm(font);
    // The measuring rectangle is tall enough that the wrapped height e is never clipped.
    const QRect width(area.left() + 20, 0, area.width() - 40, 100000);
    const int e = fm.boundingRect(width, kTextFlags, drawable(text, font)).height();
    // Example: a 600-pixel-high area at y 0 with e = 40 gives a band from y 519 to y 579, which is
    // e + 21 pixels tall.
    return QRect(QPoint(area.left() + 20, area.bottom() - e - 40),
                 QPoint(area.right() - 20, area.bottom() - 20));
}

QRegion CaptionPainter::region(const QRect& area, const QString& top, const Style& topStyle,
                               const QString& bottom, const Style& bottomStyle)
{
    QRegion out;
    for (const auto& [text, style, isTop] :
         {std::tuple{top, topStyle, true}, std::tuple{bottom, bottomStyle, false}}) {
        if (text.isEmpty()) continue;
        const QFont font = fontFor(style);
        const QRect band = isTop ? topBand(area, style, text) : bottomBand(area, style, text);
        // Wrapped text centred in a band may reach past it; antialiased edges a pixel further.
        const QRect used = QFontMetrics(font).boundingRect(band, kTextFlags, drawable(text, font));
        // Each band is merged with its text's bounds and widened by 2 pixels on every side.
        out += band.united(used).adjusted(-2, -2, 2, 2);
    }
    return out;
}

void CaptionPainter::draw(QPainter& painter, const QRect& area, const QString& top, const Style& topStyle,
                          const QString& bottom, const Style& bottomStyle)
{
    // Font, pen and background mode are set per band; restore hands the caller's painter back
    // unchanged.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const auto& [text, style, isTop] :
         {std::tuple{top, topStyle, true}, std::tuple{bottom, bottomStyle, false}}) {
        if (text.isEmpty()) continue;
        const QFont font = fontFor(style);
        painter.setFont(font);
        painter.setPen(style.colour);
        const QRect band = isTop ? topBand(area, style, text) : bottomBand(area, style, text);
        painter.drawText(band, kTextFlags, drawable(text, font));
    }
    painter.restore();
}
