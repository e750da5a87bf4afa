#pragma once

#include <QDateTime>
#include <QString>

#include "model/Fallible.h"

// Camera data and the IPTC caption of one picture file.
struct CameraData
{
    QDateTime DateTaken; // invalid when the file holds none
    QString Make;
    QString Model;
    double ExposureTime = 0; // seconds; 0 when unknown
    double FNumber = 0;
    int ISO = 0;
    double FocalLength = 0; // millimetres
    int Orientation = 0;    // the EXIF orientation 1..8; 0 when absent
    QString Caption;        // IPTC 2:120
    bool HasExif = false;   // the file carries camera data at all
};

// Reads EXIF and IPTC metadata through exiv2. Nothing exiv2 throws gets past it: a file that
// cannot be read answers its error text and no data.
class ExifReader
{
public:
    static Fallible<CameraData> load(const QString& fileName);
    static Fallible<CameraData> loadFromData(const QByteArray& data);
};
