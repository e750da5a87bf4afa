#pragma once

#include <QString>

// Format codes of the picture loaders. 1..10 have the names below; the others report "Unknown".
enum class ImageFileType : qint32
{
    Unknown = 0,
    TIFF = 1,
    GIF = 2,
    JPEG = 3,
    PCX = 4,
    BMP = 5,
    ICO = 6,
    CUR = 7,
    PNG = 8,
    WMF = 9,
    EMF = 10,
    TGA = 11,
    PXM = 12,
    J2K = 13,
    JP2 = 14,
    PSD = 15,
    HDP = 16,
    DICOM = 17,
    RAW = 18,
    WEBP = 19,
    SVG = 20,
    OtherQt = 21,    // another format of the Qt image plug-ins
    ImageMagick = 22 // a format of the "imagemagick" decoder
};

// What is known about a picture file without decoding it, or about the picture just loaded.
struct ImageProperties
{
    ImageFileType FileType = ImageFileType::Unknown;
    QString FormatName = QStringLiteral("Unknown");
    qint32 Width = 0; // the stored size, before orientation
    qint32 Height = 0;
    qint16 BitsPerPixel = 0;
    QString colorText;
    qint16 Scale = 1;    // the reduction at which the picture was loaded; 1 = full size
    quint8 Rotation = 0; // 2 for camera orientation 6, 1 for orientation 8, else 0
};
