/*
 * Draws the toolbar glyphs and the logo with QPainter into transparent pixmaps of the requested
 * size, placing every shape as a fraction of that size. icon() fills light grey shapes, adding
 * blue knobs for Config and red strokes for Exit. logo() draws an orange disc followed by the word
 * in bold.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>

QIcon ToolbarIcons::icon(Kind kind, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    const double s = size;
    // Fills a triangle whose flat side stands at x0, from 20% to 80% of the height, and whose tip
    // lies at x1 on the middle line. When x1 < x0 it points left, so Previous draws two
    // left-pointing triangles and Next two right-pointing ones.
    auto triangle = [&](double x0, double x1) {
        QPainterPath path;
        path.moveTo(x0, s * 0.2);
        path.lineTo(x1, s * 0.5);
        path.lineTo(x0, s * 0.8);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (kind) {
    case Previous:
        triangle(s * 0.55, s * 0.2);
        triangle(s * 0.85, s * 0.5);
        break;
    case Next:
        triangle(s * 0.15, s * 0.5);
        triangle(s * 0.45, s * 0.8);
        break;
    case Pause:
        p.drawRect(QRectF(s * 0.25, s * 0.2, s * 0.18, s * 0.6));
        p.drawRect(QRectF(s * 0.57, s * 0.2, s * 0.18, s * 0.6));
        break;
    case Play:
        triangle(s * 0.3, s * 0.8);
        break;
    case Config: {
        p.setPen(QPen(QColor(230, 230, 230), s * 0.12, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double y = s * (0.28 + 0.22 * i);
            p.drawLine(QPointF(s * 0.2, y), QPointF(s * 0.8, y));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 160, 230));
        // (i * 2) % 3 gives 0, 2, 1, so the three knobs sit at 35%, 65% and 50% of the width on
        // successive bars. With size 24 the first knob is centred at (8.4, 6.72) with radius 2.16.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(s * (0.35 + 0.15 * ((i * 2) % 3)), s * (0.28 + 0.22 * i)), s * 0.09,
                          s * 0.09);
        break;
    }
    case Exit:
        p.setPen(QPen(QColor(235, 90, 80), s * 0.14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
        break;
    }
    return QIcon(pm);
}

QPixmap ToolbarIcons::logo(int height)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(height * 6 / 10);
    const QFontMetrics fm(font);
    // The width is the text plus one height: the disc spans x = 2 to 2 + 0.6·height, and the text
    // starts at 0.8·height, leaving room past the text's own advance.
    QPixmap pm(fm.horizontalAdvance("Kivro") + height, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 170, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, height * 0.2, height * 0.6, height * 0.6));
    p.setFont(font);
    p.setPen(QColor(235, 235, 235));
    p.drawText(QRect(int(height * 0.8), 0, pm.width(), height), Qt::AlignVCenter | Qt::AlignLeft, "Kivro");
    return pm;
}
