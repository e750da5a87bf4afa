#include "CanvasBackground.h"

#include <QLinearGradient>
#include <QPainter>

#include "components/ImageIO.h"

QImage CanvasBackground::coloured(const QSize& size, const QColor& colour, const QColor& colour2)
{
    QImage canvas(size, QImage::Format_RGB32);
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
    texture = QImage();
    if (file.isEmpty()) return false;
    ImageIO imageIO; // per call: textures are loaded on the composing thread
    if (!imageIO.loadFile(texture, file, false, false) || texture.width() == 0 || texture.height() == 0) {
        texture = QImage();
        return false;
    }
    texture = texture.convertToFormat(QImage::Format_RGB32);
    return true;
}
