#pragma once

#include <QImage>
#include <QString>

// Operations on a picture in memory: tiling a target with a source, and putting a picture into a
// frame cut from a frame picture. A failure answers false and puts its text in lastError().
class PictureOperations
{
public:
    // Fills target by drawing source repeatedly from the top-left corner.
    bool tileBitmap(QImage& target, const QImage& source);
    // Widens the picture by the border on every side and covers the margin with the frame file's
    // edges (tiled) and corners. A border below 1 is read from the file's name ("Oak - 40").
    bool applyFrame(QImage& bitmap, const QString& frameFile, int borderWidth);
    const QString& lastError() const { return lastError_; }

private:
    bool fail(const QString& text);

    QString lastError_;
};
