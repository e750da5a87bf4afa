#pragma once

#include <QImage>
#include <QString>

#include "model/Fallible.h"

// Operations on a picture in memory: tiling a target with a source, and putting a picture into a
// frame cut from a frame picture. Each answers the new picture or the text of its failure.
class PictureOperations
{
public:
    // The target filled by drawing source repeatedly from the top-left corner.
    static Fallible<QImage> tileBitmap(QImage target, const QImage& source);
    // The picture widened by the border on every side, the margin covered with the frame file's
    // edges (tiled) and corners. A border below 1 is read from the file's name ("Oak - 40").
    static Fallible<QImage> applyFrame(const QImage& picture, const QString& frameFile, int borderWidth);
};
