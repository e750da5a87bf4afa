/*
 * Sends a Qt picture to an X drawable as an XImage packed for the target visual. When the visual
 * stores pixels exactly as Qt's RGB32 does in this host's byte order, with the same row stride,
 * the XImage borrows Qt's pixel memory; otherwise every pixel is rescaled to the visual's channel
 * masks in a temporary buffer.
 */
#include "X11PutImage.h"

#include <QByteArray>
#include <QSysInfo>

#include <X11/Xutil.h>

void x11PutImage(Display* display, Drawable drawable, GC gc, Visual* visual, int depth, const QImage& picture)
{
    if (picture.isNull()) return;
    // In RGB32 each pixel is one 32-bit word 0xffRRGGBB in host order, which the direct test below
    // relies on.
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // With no data and bytes_per_line 0, Xlib works out the row stride from the width, depth and
    // the 32-bit pad.
    XImage* image =
        XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(rgb.width()), static_cast<unsigned>(rgb.height()), 32, 0);
    if (!image) return;
    const bool direct =
        image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
        image->blue_mask == 0xff &&
        image->byte_order == (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst);
    QByteArray converted;
    // The stride must match too, since the XImage reads rows at its own bytes_per_line.
    if (direct && image->bytes_per_line == rgb.bytesPerLine()) {
        image->data = const_cast<char*>(reinterpret_cast<const char*>(rgb.constBits()));
    } else {
        // Any other visual: let Xlib pack each pixel by the visual's masks.
        converted.resize(static_cast<qsizetype>(image->bytes_per_line) * image->height);
        image->data = converted.data();
        const auto scale = [](QRgb channel, unsigned long mask) {
            // A zero mask has no set bit, and __builtin_ctzl is undefined for zero.
            if (!mask) return 0UL;
            const int shift = __builtin_ctzl(mask);
            const unsigned long max = mask >> shift;
            // Rounds to the nearest level: for a 5-bit red mask 0xf800, shift is 11 and max 31;
            // channel 128 gives (3968 + 127) / 255 = 16, and 255 gives 31, placed back at bit 11.
            return ((static_cast<unsigned long>(channel) * max + 127) / 255) << shift;
        };
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                XPutPixel(image, x, y,
                          scale(qRed(line[x]), image->red_mask) | scale(qGreen(line[x]), image->green_mask) |
                              scale(qBlue(line[x]), image->blue_mask));
        }
    }
    XPutImage(display, drawable, gc, image, 0, 0, 0, 0, static_cast<unsigned>(rgb.width()),
              static_cast<unsigned>(rgb.height()));
    // XDestroyImage would free data, so the borrowed pointer is cleared first.
    image->data = nullptr; // the pixels belong to Qt or to converted
    XDestroyImage(image);
}
