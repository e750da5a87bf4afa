#pragma once

#include <QDateTime>
#include <QString>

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

// Reads EXIF and IPTC metadata through exiv2. Nothing exiv2 throws gets past load(): a file that
// cannot be read gives false with an error text and empty data.
class ExifReader
{
public:
    bool load(const QString& fileName);
    bool loadFromData(const QByteArray& data);

    const CameraData& data() const { return data_; }
    const QString& errorText() const { return errorText_; }

private:
    CameraData data_;
    QString errorText_;
};
