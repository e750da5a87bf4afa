#pragma once

#include <functional>

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "model/Fallible.h"

// The routine shared by the photo pile and the memory wall: one photo loaded small, greyed on
// request, fitted, bordered (a white print border or a frame), turned, placed, keyed, given a soft
// shadow and merged onto a canvas, the result written as a Windows bitmap. Runs on a worker
// thread; it owns no state between calls.
class PhotoComposer
{
public:
    using Random = std::function<int(int n)>; // 0 .. n-1; 0 for n <= 0

    static inline const QString PhotoBorder = QStringLiteral("_PHOTO");
    static constexpr QRgb KeyColour = 0xff8000e1;    // RGB(128, 0, 225): holes in the picture
    static constexpr QRgb CornerColour = 0xff404040; // RGB(64, 64, 64): what a turn uncovers
    static constexpr int CornerTolerance = 16;       // per channel, the magic wand's usual reach

    enum class Placement
    {
        Random,
        Centred
    };

    struct Params
    {
        QString photo;
        bool byContent = false; // a picture under a disguised extension
        bool autoOrient = true; // turned upright by its camera orientation
        Placement placement = Placement::Random;
        QSize largest;       // the photo fits in this before its border
        QString border;      // PhotoBorder, a frame file, or empty for none
        int frameBorder = 0; // a frame's border width; read from its name when 0
        bool blackAndWhite = false;
        int angle = 0; // whole degrees
        int shadowRadius = 3;
        int shadowOffset = 2;
        QSize screen;   // for centred placement; the canvas size when empty
        QString output; // written as a Windows bitmap; nothing written when empty
    };

    // The composed canvas and where the photo's picture (border included) landed on it.
    struct Composition
    {
        QImage canvas;
        QRect placed;
    };

    explicit PhotoComposer(Random random);

    // Composes onto a copy of canvas (24-bit) and writes the output; a failure writes nothing.
    Fallible<Composition> compose(const QImage& canvas, const Params& params) const;

    // The single steps, each on its own so it can be checked.
    static QImage toGrey(const QImage& photo);
    static QImage fitWithin(const QImage& photo, const QSize& largest); // never enlarges
    static QImage addPrintBorder(const QImage& photo);                  // 10 white + 1 black
    static QImage rotateWithKeyedCorners(const QImage& picture, int angle);
    static void floodFill(QImage& picture, const QPoint& seed, QRgb fill, int tolerance);
    static QImage keyToTransparent(const QImage& picture);
    // A black shadow of the picture's opaque part, blurred over radius, to be drawn offset pixels
    // right of and below the picture; the image starts radius pixels up and left of that place.
    // Where the opaque picture will cover it, it is left out.
    static QImage softShadow(const QImage& keyed, int radius, int offset, int intensity);
    QPoint randomPlacement(const QSize& picture, const QSize& canvas) const;
    QPoint centredPlacement(const QSize& picture, const QSize& canvas, const QSize& screen) const;
    static bool writeBitmap(const QImage& canvas, const QString& file);

private:
    static Fallible<QImage> loadPhoto(const Params& params);

    Random random_;
};
