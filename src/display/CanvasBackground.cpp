/*
 * Builds the plain background canvas, flat or with a vertical gradient, and loads texture pictures
 * in the same RGB32 format.
 */
#include "CanvasBackground.h"

#include <QLinearGradient>
#include <QPainter>

#include "components/ImageIO.h"

QImage CanvasBackground::coloured(const QSize& size, const QColor& colour, const QColor& colour2)
{
    QImage canvas(size, QImage::Format_RGB32);
    // An invalid size or a failed allocation gives a null image, which is returned as it is.
    if (canvas.isNull()) return canvas;
    if (colour == colour2) {
        canvas.fill(colour);
        return canvas;
    }
    QPainter painter(&canvas);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, colour2);
    painter.fillRect(canvas.rect(), gradient);
    return canvas;
}

bool CanvasBackground::loadTexture(const QString& file, QImage& texture)
{
    // Cleared first, so every false return leaves a null texture.
    texture = QImage();
    if (file.isEmpty()) return false;
    ImageIO imageIO; // per call: textures are loaded on the composing thread
    const Fallible<QImage> loaded = imageIO.loadFile(file, false, false);
    if (!loaded || loaded.value.width() == 0 || loaded.value.height() == 0) return false;
    texture = loaded.value.convertToFormat(QImage::Format_RGB32);
    return true;
}
