#pragma once

#include <QString>

// Format codes of the picture loaders. 1..10 have the names below; the others report "Unknown".
enum TImageFileType : qint32
{
    ioUnknown = 0,
    ioTIFF = 1,
    ioGIF = 2,
    ioJPEG = 3,
    ioPCX = 4,
    ioBMP = 5,
    ioICO = 6,
    ioCUR = 7,
    ioPNG = 8,
    ioWMF = 9,
    ioEMF = 10,
    ioTGA = 11,
    ioPXM = 12,
    ioJ2K = 13,
    ioJP2 = 14,
    ioPSD = 15,
    ioHDP = 16,
    ioDICOM = 17,
    ioRAW = 18,
    ioWEBP = 19,
    ioSVG = 20,
    ioOtherQt = 21,    // another format of the Qt image plug-ins
    ioImageMagick = 22 // a format of the "imagemagick" decoder
};

// What is known about a picture file without decoding it, or about the picture just loaded.
struct ImageProperties
{
    qint32 FileType = ioUnknown;
    QString FormatName = QStringLiteral("Unknown");
    qint32 Width = 0; // the stored size, before orientation
    qint32 Height = 0;
    qint16 BitsPerPixel = 0;
    QString colorText;
    qint16 Scale = 1;    // the reduction at which the picture was loaded; 1 = full size
    quint8 Rotation = 0; // 2 for camera orientation 6, 1 for orientation 8, else 0
};
