#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "model/Fallible.h"

// The optional "imagemagick" decoder plug-in: the formats only ImageMagick reads. Built when
// Magick++ is found at configure time; otherwise available() is false and every call fails.
class ImageMagickDecoder
{
public:
    static bool available();
    // Upper-case mask list ("*.PCX;*.SGI;...") of the extensions this ImageMagick reads among those
    // routed to it.
    static QString readableExtensions();
    static bool readsExtension(const QString& upperExtensionWithDot);

    struct Info
    {
        QSize size;
        int bitsPerPixel = 0;
    };
    static Fallible<Info> readInfo(const QString& fileName);
    static Fallible<DecodedPicture> decode(const QString& fileName, const QSize& box);
};
