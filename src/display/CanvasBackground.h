#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The background a new pile or wall starts from: the screen's background colour, with a
// top-to-bottom gradient to the second colour when the two differ, and the texture pictures
// that may cover it.
class CanvasBackground
{
public:
    static QImage coloured(const QSize& size, const QColor& colour, const QColor& colour2);
    // The texture at full size; false (and a null image) when it cannot be loaded or is empty.
    static bool loadTexture(const QString& file, QImage& texture);
};
