#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include "model/Fallible.h"

// What a camera raw file says about itself, read without decoding it.
struct RawInfo
{
    QSize Size;          // the developed picture's size, before orientation
    int Orientation = 1; // as an EXIF orientation
    QString Make;
    QString Model;
    double Shutter = 0; // seconds
    QDateTime Timestamp;
    QSize PreviewSize; // the embedded preview; empty when there is none
};

// Camera raw pictures through LibRaw. A reduced size is served from the embedded preview when it
// is large enough, else by half-size development; LibRaw errors become error values.
class RawDecoder
{
public:
    static Fallible<RawInfo> readInfo(const QString& fileName);
    // box empty = full size.
    static Fallible<DecodedPicture> decode(const QString& fileName, const QSize& box, bool autoOrient,
                                           bool bestDisplay);
};
