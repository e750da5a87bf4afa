/*
 * Decodes camera raw files with LibRaw. openRaw() opens a file and rejects headers with no pixels
 * or more than kMaxRawPixels, and fillInfo() copies LibRaw's metadata into RawInfo. decode() first
 * tries the embedded preview through previewFor(); failing that, it develops the raw (half size
 * when the box allows it, 8 bits per sample) and reduces further when the result is still too
 * large. Each path reports a reduction: the stored longer side divided by the returned longer
 * side. Exceptions are caught and become error text in a Fallible failure.
 */
#include "RawDecoder.h"

#include <cmath>
#include <exception>
#include <memory>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <libraw/libraw.h>

#include "components/PictureGeometry.h"

namespace {
// Developing a raw needs about ten bytes a pixel; beyond this a header is not believed.
constexpr qint64 kMaxRawPixels = qint64(120) * 1000 * 1000;

int orientationOfFlip(int flip)
{
    // Only the flip values 3, 5 and 6 map to other EXIF orientations; every other value, 0
    // included, gives 1.
    switch (flip) {
    case 3:
        return 3;
    case 5:
        return 8;
    case 6:
        return 6;
    default:
        return 1;
    }
}

QString errorOf(int code)
{
    return QStringLiteral("Error Raw loading ") + QString::fromLatin1(libraw_strerror(code));
}

// Owns a buffer from dcraw_make_mem_*, so it is released on every return path, exceptions
// included.
struct ProcessedImage
{
    libraw_processed_image_t* image = nullptr;
    ~ProcessedImage() { LibRaw::dcraw_clear_mem(image); }
};

QImage toQImage(const libraw_processed_image_t& processed)
{
    // A JPEG thumbnail is decoded from its bytes. A bitmap is accepted only with 8 bits and 3 or 1
    // colours; anything else gives a null image.
    if (processed.type == LIBRAW_IMAGE_JPEG) {
        QImage image;
        image.loadFromData(processed.data, int(processed.data_size), "JPEG");
        return image;
    }
    if (processed.bits != 8 || (processed.colors != 3 && processed.colors != 1)) return {};
    const QImage::Format format = processed.colors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8;
    // Rows are taken as tightly packed: width times colours bytes.
    const int stride = processed.width * processed.colors;
    QImage view(processed.data, processed.width, processed.height, stride, format);
    // view only wraps LibRaw's buffer; converting to another format builds a separate image that
    // outlives the buffer ProcessedImage frees.
    return view.convertToFormat(QImage::Format_RGB32);
}

bool openRaw(LibRaw& raw, const QString& fileName, QString& error)
{
    const int rc = raw.open_file(QFile::encodeName(fileName).constData());
    if (rc != LIBRAW_SUCCESS) {
        error = errorOf(rc);
        return false;
    }
    const QSize size(raw.imgdata.sizes.width, raw.imgdata.sizes.height);
    // 12000x10000 (exactly 120 million pixels) passes; 12001x10000 is refused. The product is
    // taken in 64 bits so it cannot overflow.
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxRawPixels) {
        error = QStringLiteral("Error Raw loading: picture too large");
        return false;
    }
    return true;
}

void fillInfo(const LibRaw& raw, RawInfo& info)
{
    const auto& d = raw.imgdata;
    info.Size = QSize(d.sizes.width, d.sizes.height);
    info.Orientation = orientationOfFlip(d.sizes.flip);
    info.Make = QString::fromLatin1(d.idata.make).trimmed();
    info.Model = QString::fromLatin1(d.idata.model).trimmed();
    info.Shutter = d.other.shutter;
    // A timestamp of 0 or below leaves the date null.
    info.Timestamp = d.other.timestamp > 0 ? QDateTime::fromSecsSinceEpoch(d.other.timestamp) : QDateTime();
    const bool hasPreview =
        d.thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG || d.thumbnail.tformat == LIBRAW_THUMBNAIL_BITMAP;
    info.PreviewSize = hasPreview ? QSize(d.thumbnail.twidth, d.thumbnail.theight) : QSize();
}

// The embedded preview, when it covers what the box shows. Camera previews carry no orientation
// of their own.
QImage previewFor(LibRaw& raw, const RawInfo& info, const QSize& box)
{
    // needed is the picture's size reduced to fit the box, computed from the oriented size. A
    // preview is used only if its longer side reaches needed's longer side. For example, a preview
    // of 1000x1500 covers a needed 1500x1000.
    if (info.PreviewSize.isEmpty()) return {};
    const int reduction =
        PictureGeometry::reductionToFit(PictureGeometry::orientedSize(info.Size, info.Orientation), box);
    const QSize needed = PictureGeometry::reducedSize(info.Size, reduction);
    const QSize preview = info.PreviewSize;
    // Previews may be stored turned; compare the longer sides.
    if (std::max(preview.width(), preview.height()) < std::max(needed.width(), needed.height())) return {};
    // The thumbnail is unpacked only once its stored size has shown it is large enough.
    if (raw.unpack_thumb() != LIBRAW_SUCCESS) return {};
    int rc = 0;
    ProcessedImage processed{raw.dcraw_make_mem_thumb(&rc)};
    if (!processed.image || rc != LIBRAW_SUCCESS) return {};
    if (processed.image->type == LIBRAW_IMAGE_JPEG) {
        // A full-size JPEG preview is itself reduced by DCT scaling.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(processed.image->data),
                                                   int(processed.image->data_size));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        // Turning is left to the caller, which uses info.Orientation, and not to whatever
        // orientation data the JPEG bytes carry.
        reader.setAutoTransform(false);
        const QSize stored = reader.size();
        if (stored.isValid()) {
            // The JPEG's own reduction comes from its stored size, since that can differ from the
            // raw size.
            const int own = PictureGeometry::reductionToFit(stored, box);
            if (own > 1) reader.setScaledSize(PictureGeometry::reducedSize(stored, own));
        }
        // A JPEG that fails to read gives a null image, and decodeInto() then falls back to
        // developing the raw.
        return reader.read().convertToFormat(QImage::Format_RGB32);
    }
    return toQImage(*processed.image);
}
} // namespace

namespace {
// Declared here so the public methods can come before these helpers.
bool readInfoInto(const QString& fileName, RawInfo& info, QString& error);
bool decodeInto(const QString& fileName, const QSize& box, bool autoOrient, bool bestDisplay, QImage& out,
                int& reduction, QString& error);
} // namespace

Fallible<RawInfo> RawDecoder::readInfo(const QString& fileName)
{
    RawInfo info;
    QString error;
    if (!readInfoInto(fileName, info, error)) return Fallible<RawInfo>::failure(error);
    return Fallible<RawInfo>::success(info);
}

Fallible<DecodedPicture> RawDecoder::decode(const QString& fileName, const QSize& box, bool autoOrient,
                                            bool bestDisplay)
{
    DecodedPicture picture;
    QString error;
    if (!decodeInto(fileName, box, autoOrient, bestDisplay, picture.image, picture.reduction, error))
        return Fallible<DecodedPicture>::failure(error.isEmpty() ? QStringLiteral("Error Raw loading ")
                                                                 : error);
    return Fallible<DecodedPicture>::success(picture);
}

namespace {
bool readInfoInto(const QString& fileName, RawInfo& info, QString& error)
{
    // Reset first, so a failure leaves default values rather than those of an earlier file.
    info = RawInfo();
    try {
        auto raw = std::make_unique<LibRaw>();
        if (!openRaw(*raw, fileName, error)) return false;
        fillInfo(*raw, info);
        return true;
    } catch (const std::exception& e) {
        error = QStringLiteral("Error Raw loading ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Error Raw loading ");
    }
    return false;
}

bool decodeInto(const QString& fileName, const QSize& box, bool autoOrient, bool bestDisplay, QImage& out,
                int& reduction, QString& error)
{
    out = QImage();
    reduction = 1;
    try {
        auto raw = std::make_unique<LibRaw>();
        if (!openRaw(*raw, fileName, error)) return false;
        RawInfo info;
        fillInfo(*raw, info);

        QImage preview = previewFor(*raw, info, box);
        if (!preview.isNull()) {
            const int storedLong = std::max(info.Size.width(), info.Size.height());
            const int loadedLong = std::max(preview.width(), preview.height());
            // Example: with a stored longer side of 6000 and a preview longer side of 1600, 3.75
            // rounds to a reduction of 4.
            reduction = std::max(1, int(std::lround(double(storedLong) / loadedLong)));
            out = autoOrient ? PictureGeometry::oriented(preview, info.Orientation) : preview;
            return true;
        }

        auto& params = raw->imgdata.params;
        const QSize shown =
            autoOrient ? PictureGeometry::orientedSize(info.Size, info.Orientation) : info.Size;
        // Half-size development is asked for only when the box needs at least a 2x reduction of
        // the size as shown.
        params.half_size = PictureGeometry::reductionToFit(shown, box) >= 2 ? 1 : 0;
        params.output_bps = 8;
        // With autoOrient, user_flip -1 lets LibRaw apply the file's own flip, so the output
        // already matches the oriented size used for shown.
        params.user_flip = autoOrient ? -1 : 0;
        // bestDisplay uses the white balance the camera recorded.
        params.use_camera_wb = bestDisplay ? 1 : 0;
        int rc = raw->unpack();
        // dcraw_process() runs only after a successful unpack; either code is reported through
        // errorOf().
        if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
        if (rc != LIBRAW_SUCCESS) {
            error = errorOf(rc);
            return false;
        }
        ProcessedImage processed{raw->dcraw_make_mem_image(&rc)};
        if (!processed.image || rc != LIBRAW_SUCCESS) {
            error = errorOf(rc);
            return false;
        }
        out = toQImage(*processed.image);
        if (out.isNull()) {
            error = QStringLiteral("Error Raw loading ") + fileName;
            return false;
        }
        // Half-size development halves only mosaic sensors; what is still too large is reduced here.
        const int storedLong = std::max(info.Size.width(), info.Size.height());
        // Example: stored 6000, half-size output 3000, so the reduction is 2. If wanted is 4, the
        // full size is taken back as out.size() * 2, reduced by 4, and the reduction becomes 4.
        reduction = std::max(1, int(std::lround(double(storedLong) / std::max(out.width(), out.height()))));
        const int wanted = PictureGeometry::reductionToFit(shown, box);
        if (wanted > reduction) {
            const QSize full = out.size() * reduction;
            // The target size already keeps the proportions, so the aspect ratio need not be kept
            // again.
            out = out.scaled(PictureGeometry::reducedSize(full, wanted), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
            reduction = wanted;
        }
        return true;
    } catch (const std::exception& e) {
        error = QStringLiteral("Error Raw loading ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Error Raw loading ") + fileName;
    }
    // Cleared so that a failure never leaves a partly built image in out.
    out = QImage();
    return false;
}
} // namespace
