#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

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
// is large enough, else by half-size development; LibRaw errors become false and an error text.
class RawDecoder
{
public:
    static bool readInfo(const QString& fileName, RawInfo& info, QString& error);
    // box empty = full size. reduction reports stored width / loaded width (1 = full size).
    static bool decode(const QString& fileName, const QSize& box, bool autoOrient, bool bestDisplay,
                       QImage& out, int& reduction, QString& error);
};
