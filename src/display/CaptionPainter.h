#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRegion>
#include <QString>

class QPainter;

// Draws the two caption bands over a picture: the top one from 20 pixels below the top edge, the
// bottom one growing upwards so that its last line ends about 30 pixels above the bottom edge.
class CaptionPainter
{
public:
    struct Style
    {
        QString face;
        int pointSize = 11;
        QColor colour = Qt::red;
        bool bold = true;
        bool italic = false;
    };

    static QFont fontFor(const Style& style);
    static QRect topBand(const QRect& area, const Style& style, const QString& text);
    static QRect bottomBand(const QRect& area, const Style& style, const QString& text);
    // Where draw puts its text, for repainting only that.
    static QRegion region(const QRect& area, const QString& top, const Style& topStyle, const QString& bottom,
                          const Style& bottomStyle);
    static void draw(QPainter& painter, const QRect& area, const QString& top, const Style& topStyle,
                     const QString& bottom, const Style& bottomStyle);
};
