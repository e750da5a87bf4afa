#pragma once

#include <QImage>
#include <QString>

// Saves a picture in the format its file name's extension names. A failed save answers false,
// puts its text in lastError() and leaves any file that was there whole.
class ImageSaver
{
public:
    bool MaintainFileDates = false; // saving over a file keeps its modification time

    bool saveFile(const QImage& bitmap, const QString& fileName, int JPEGQuality = 90);
    const QString& lastError() const { return lastError_; }

private:
    bool fail(const QString& text);

    QString lastError_;
};
