/*
 * Decodes JPEG files through libjpeg straight at a reduced size chosen by scaleEighths. libjpeg
 * errors come back through setjmp/longjmp into decodeInto, which holds only plain data and
 * releases the decoder and buffer itself. decode maps the file, or reads it when mapping fails,
 * then runs decodeInto. It hands the malloc'ed BGRX buffer to a QImage that frees it with
 * std::free, and can report the stored size.
 */
#include "JpegThumbnailDecoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <QFile>

#include <jpeglib.h>

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default exit: the message is saved, then control jumps back to decodeInto's
// setjmp.
void errorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings are dropped; only fatal errors reach errorExit.
void noMessage(j_common_ptr) {}

struct Decoded
{
    unsigned char* pixels = nullptr; // malloc'ed, 4 bytes a pixel (B, G, R, X)
    int width = 0;
    int height = 0;
    int storedWidth = 0;
    int storedHeight = 0;
};

// Only plain data lives in this frame, so the jump back from an error skips no destructor.
bool decodeInto(const unsigned char* data, unsigned long size, int boxWidth, int boxHeight, Decoded& out,
                char* error)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = noMessage;
    // volatile so that the pointer assigned after setjmp is still correct when the jump returns
    // here and frees it.
    unsigned char* volatile pixels = nullptr;
    // Nonzero only when errorExit jumps back; the decoder is destroyed and any buffer freed before
    // failing.
    if (setjmp(errors.jump)) {
        std::snprintf(error, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // CMYK and YCCK are refused so that a general decoder can take the file.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        std::snprintf(error, JMSG_LENGTH_MAX, "CMYK JPEG");
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.storedWidth = int(info.image_width);
    out.storedHeight = int(info.image_height);
    // libjpeg decodes at scale_num/8; with 2/8, a 4000×3000 file comes out 1000×750.
    info.scale_num = unsigned(JpegThumbnailDecoder::scaleEighths(QSize(out.storedWidth, out.storedHeight),
                                                                 QSize(boxWidth, boxHeight)));
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    // Four bytes a pixel in B, G, R, X order, matching what decode wraps as Format_RGB32.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * 4;
    // malloc rather than new, because the QImage in decode frees the buffer with std::free.
    pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!pixels) {
        std::snprintf(error, JMSG_LENGTH_MAX, "out of memory");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // One scanline at a time, each written at its own row offset in the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.pixels = pixels;
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

// Picks the smallest eighth whose scaled size still covers the fit, never above full size.
int JpegThumbnailDecoder::scaleEighths(const QSize& stored, const QSize& box)
{
    if (stored.isEmpty() || box.isEmpty()) return 8;
    const double fit =
        std::min({1.0, double(box.width()) / stored.width(), double(box.height()) / stored.height()});
    // Stored 4000×3000 in an 800×600 box: fit 0.2, times 8 is 1.6, and the ceiling is 2. The 1e-9
    // keeps an exact 2.0 that floats slightly high from rising to 3. An empty stored size or box
    // gives 8.
    return std::clamp(int(std::ceil(fit * 8.0 - 1e-9)), 1, 8);
}

Fallible<QImage> JpegThumbnailDecoder::decode(const QString& fileName, const QSize& box, QSize* stored)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fallible<QImage>::failure(QStringLiteral("Error loading ") + fileName);
    const qint64 size = file.size();
    QByteArray copy;
    // Mapping avoids a copy; if it fails or the size is 0, the bytes are read into copy instead.
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (!data) {
        copy = file.readAll();
        data = reinterpret_cast<const uchar*>(copy.constData());
    }
    if (size <= 0 && copy.isEmpty())
        return Fallible<QImage>::failure(QStringLiteral("JPEG Load Error: empty file"));
    Decoded decoded;
    char error[JMSG_LENGTH_MAX] = {};
    // The length matches the buffer actually used: the mapped size, or the copy's size.
    const unsigned long length = copy.isEmpty() ? (unsigned long)size : (unsigned long)copy.size();
    if (!decodeInto(data, length, box.width(), box.height(), decoded, error))
        return Fallible<QImage>::failure(QStringLiteral("JPEG Load Error: ") + QString::fromLocal8Bit(error));
    if (stored) *stored = QSize(decoded.storedWidth, decoded.storedHeight);
    // The QImage takes over the buffer and calls std::free on it when the last copy goes away.
    QImage image(decoded.pixels, decoded.width, decoded.height, decoded.width * 4, QImage::Format_RGB32,
                 std::free, decoded.pixels);
    return Fallible<QImage>::success(std::move(image));
}
