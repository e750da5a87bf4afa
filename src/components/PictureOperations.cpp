/*
 * Builds framed pictures. tileBitmap repeats a source from the top-left across a target and clips
 * it at the right and bottom edges. applyFrame loads a frame picture, takes the border width from
 * its argument or from the frame's file name, and draws the picture centred on a black canvas 2b
 * larger each way. Each edge strip of the frame, between the corners, is tiled along the matching
 * edge of the canvas, and the four b×b corners are copied unscaled.
 */
#include "PictureOperations.h"

#include <QFileInfo>
#include <QPainter>

#include "components/ImageIO.h"

namespace {
Fallible<QImage> fail(const QString& text)
{
    return Fallible<QImage>::failure(text);
}
} // namespace

Fallible<QImage> PictureOperations::tileBitmap(QImage target, const QImage& source)
{
    if (source.isNull() || source.width() == 0 || source.height() == 0)
        return fail(QStringLiteral("Invalid Source Bitmap"));
    // A null target is returned untouched, as a success.
    if (target.isNull()) return Fallible<QImage>::success(target);
    QPainter painter(&target);
    // Source mode copies alpha as well, instead of blending over what the target held.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = 0; y < target.height(); y += source.height())
        for (int x = 0; x < target.width(); x += source.width())
            painter.drawImage(x, y, source);
    painter.end();
    return Fallible<QImage>::success(target);
}

Fallible<QImage> PictureOperations::applyFrame(const QImage& picture, const QString& frameFile,
                                               int borderWidth)
{
    ImageIO loader;
    // Full size, without progress and without EXIF orientation.
    const Fallible<QImage> loaded = loader.loadFile(frameFile, false, false, 0, 0);
    if (!loaded) return fail(QStringLiteral("Frame Load Error"));
    const QImage frame = loaded.value.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) return fail(QStringLiteral("Frame Load Error"));
    const QImage bitmap = picture.convertToFormat(QImage::Format_RGB32);

    int b = borderWidth;
    if (b < 1) {
        const QString base = QFileInfo(frameFile).completeBaseName();
        // The width follows "- " in the base name: "Gold - 20.png" gives 20; no dash or a
        // non-number fails.
        const qsizetype dash = base.indexOf(QStringLiteral("- "), 0, Qt::CaseInsensitive);
        bool ok = false;
        b = dash < 0 ? 0 : base.mid(dash + 2).trimmed().toInt(&ok);
        if (!ok || b < 1) return fail(QStringLiteral("Frame Load Error: no border width in ") + frameFile);
    }
    const int fw = frame.width();
    const int fh = frame.height();
    // Each side must hold two corners and some strip between them: b = 20 with a frame 40 wide
    // fails.
    if (2 * b >= fw || 2 * b >= fh)
        return fail(QStringLiteral("Frame Load Error: border wider than the frame"));

    QImage framed(bitmap.width() + 2 * b, bitmap.height() + 2 * b, QImage::Format_RGB32);
    if (framed.isNull()) return fail(QStringLiteral("Bitmap resize error"));
    framed.fill(Qt::black);
    const int pw = framed.width();
    const int ph = framed.height();
    QPainter painter(&framed);
    painter.drawImage(b, b, bitmap);

    struct Piece
    {
        QRect from;
        QRect to;
    };
    // Top, bottom, left and right strips, each from the frame to the canvas. QRect(QPoint, QPoint)
    // is inclusive, so the top strip is fw − 2b wide in the frame and pw − 2b wide on the canvas.
    const Piece edges[] = {
        {QRect(QPoint(b, 0), QPoint(fw - b - 1, b - 1)), QRect(QPoint(b, 0), QPoint(pw - b - 1, b - 1))},
        {QRect(QPoint(b, fh - b), QPoint(fw - b - 1, fh - 1)),
         QRect(QPoint(b, ph - b), QPoint(pw - b - 1, ph - 1))},
        {QRect(QPoint(0, b), QPoint(b - 1, fh - b - 1)), QRect(QPoint(0, b), QPoint(b - 1, ph - b - 1))},
        {QRect(QPoint(fw - b, b), QPoint(fw - 1, fh - b - 1)),
         QRect(QPoint(pw - b, b), QPoint(pw - 1, ph - b - 1))},
    };
    for (const Piece& edge : edges) {
        if (edge.to.isEmpty()) continue;
        const Fallible<QImage> tiled =
            tileBitmap(QImage(edge.to.size(), QImage::Format_RGB32), frame.copy(edge.from));
        if (!tiled) return tiled;
        painter.drawImage(edge.to.topLeft(), tiled.value);
    }
    // Each pair is a corner's origin in the frame and then on the canvas.
    const QPoint corners[][2] = {{{0, 0}, {0, 0}},
                                 {{fw - b, 0}, {pw - b, 0}},
                                 {{0, fh - b}, {0, ph - b}},
                                 {{fw - b, fh - b}, {pw - b, ph - b}}};
    for (const auto& corner : corners)
        painter.drawImage(corner[1], frame, QRect(corner[0], QSize(b, b)));
    painter.end();
    return Fallible<QImage>::success(framed);
}
