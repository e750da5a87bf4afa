#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "model/Fallible.h"

// JPEG pictures decoded straight at a thumbnail's size: libjpeg-turbo scales while it decodes
// (M/8 of the stored size, the least that still covers a fit into the box), with the fast integer
// transform and without fancy upsampling, since the result is reduced again anyway. Colour
// models other than grey and YCbCr/RGB fail, for a general decoder to take over.
class JpegThumbnailDecoder
{
public:
    // The decoded picture covers box (when the stored picture is that large); stored receives
    // the stored size.
    static Fallible<QImage> decode(const QString& fileName, const QSize& box, QSize* stored = nullptr);
    // The eighths of the stored size to decode so a fit into the box is still covered (1..8).
    static int scaleEighths(const QSize& stored, const QSize& box);
};
