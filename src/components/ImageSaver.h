#pragma once

#include <QImage>
#include <QString>

#include "model/Fallible.h"

// Saves a picture in the format its file name's extension names. A failed save answers with its
// text and leaves any file that was there whole.
class ImageSaver
{
public:
    bool MaintainFileDates = false; // saving over a file keeps its modification time

    Fallible<void> saveFile(const QImage& bitmap, const QString& fileName, int JPEGQuality = 90) const;
};
