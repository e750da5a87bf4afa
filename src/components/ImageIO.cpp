/*
 * Loads pictures and reports their properties through three decoders: RawDecoder,
 * ImageMagickDecoder and Qt's readers. load resets the abort flag and loaded_, reports progress
 * and calls decode. decode tries the decoder that the extension calls for first, then falls back
 * to Qt reading by content. Each decoder that succeeds fills loaded_ through describe.
 * getImageProperties makes the same choice without decoding pixels. gifFrameDelay caches the
 * delays of the last file it read, keyed by its name plus a stamp of its modification time and
 * size.
 */
#include "ImageIO.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "components/ImageFormats.h"
#include "components/ImageHeaderReader.h"
#include "components/ImageMagickDecoder.h"
#include "components/PictureGeometry.h"
#include "components/RawDecoder.h"

namespace {
// Enough for the headers of every format we read bits from.
constexpr qint64 kHeadBytes = 64 * 1024;

QByteArray headOf(const QString& fileName)
{
    QFile file(fileName);
    // An unreadable file gives an empty head; storedBitsPerPixel then returns 0 and callers fall
    // back to Qt's format.
    return file.open(QIODevice::ReadOnly) ? file.read(kHeadBytes) : QByteArray();
}

ImageFileType fileTypeOfQtFormat(const QByteArray& format, const QByteArray& head)
{
    const QByteArray f = format.toLower();
    if (f == "jpeg" || f == "jpg") return ImageFileType::JPEG;
    if (f == "png") return ImageFileType::PNG;
    if (f == "gif") return ImageFileType::GIF;
    if (f == "bmp" || f == "dib") return ImageFileType::BMP;
    if (f == "tif" || f == "tiff") return ImageFileType::TIFF;
    if (f == "ico" || f == "cur")
        return head.size() > 3 && head[2] == 2 ? ImageFileType::CUR
                                               : ImageFileType::ICO; // the directory's type field
    if (f == "tga") return ImageFileType::TGA;
    if (f == "pbm" || f == "pgm" || f == "ppm") return ImageFileType::PXM;
    if (f == "webp") return ImageFileType::WEBP;
    if (f == "svg" || f == "svgz") return ImageFileType::SVG;
    return ImageFileType::OtherQt;
}

// What Qt would hand out, as stored bits: its 32-bit RGB holds 24 bits of colour.
int bitsOfQtFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
        return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return 24;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
        return 16;
    case QImage::Format_RGBX64:
        // 64-bit RGBX stores 48 bits of colour. Formats not listed take Qt's pixel bit count, so
        // ARGB32, for example, gives 32.
        return 48;
    default:
        return QImage::toPixelFormat(format).bitsPerPixel();
    }
}

// Formats whose files carry EXIF (orientation, camera data).
bool mayCarryExif(ImageFileType fileType)
{
    return fileType == ImageFileType::JPEG || fileType == ImageFileType::TIFF ||
           fileType == ImageFileType::PNG || fileType == ImageFileType::WEBP ||
           fileType == ImageFileType::RAW;
}

int rotationOfOrientation(int orientation)
{
    // Orientation 6 maps to 2 and 8 maps to 1; every other value, 3 included, gives 0.
    return orientation == 6 ? 2 : orientation == 8 ? 1 : 0;
}

int orientationOf(const QString& fileName)
{
    return ExifReader::load(fileName).value.Orientation; // no data on failure: 0
}

void describe(ImageProperties& p, ImageFileType fileType, const QSize& stored, int bits, int scale,
              int orientation)
{
    p.FileType = fileType;
    p.FormatName = ImageFormats::formatNameOf(fileType);
    p.Width = stored.width();
    p.Height = stored.height();
    // Fifteen bits are reported as 16, so colorText shows "65,536 colors".
    p.BitsPerPixel = qint16(bits == 15 ? 16 : bits);
    p.colorText = ImageIO::colorText(p.BitsPerPixel);
    p.Scale = qint16(scale);
    p.Rotation = quint8(rotationOfOrientation(orientation));
}

// The reader format that the file's bytes call for, whatever its name says.
QByteArray formatByContent(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Empty when the file cannot be opened or its bytes match no reader; callers treat that as an
    // unknown type.
    return QImageReader::imageFormat(&file);
}

// Reads frame `index` of an animation by stepping through the frames before it (the GIF reader
// cannot jump, and each frame is drawn over the previous ones).
QImage readFrame(QImageReader& reader, int index)
{
    QImage image;
    // Frames are read in turn, so index 3 takes four reads; a null frame anywhere on the way gives
    // a null picture.
    for (int i = 0; i <= index; ++i) {
        image = reader.read();
        if (image.isNull()) return {};
    }
    return image;
}
} // namespace

ImageIO::ImageIO(QObject* parent) : QObject(parent)
{
    ImageFormats::registerPlugins();
}

bool ImageIO::isFalseExtension(const QString& fileName) const
{
    // An empty FalseExtensionformats list means no name is ever treated as false.
    return !FalseExtensionformats.isEmpty() && ImageFormats::inMaskList(fileName, FalseExtensionformats);
}

Fallible<QImage> ImageIO::loadFile(const QString& fileName, bool progress, bool autoOrient, int width,
                                   int height)
{
    return load(fileName, Route::ByExtension, progress, autoOrient, QSize(width, height));
}

Fallible<QImage> ImageIO::loadByContent(const QString& fileName, bool autoOrient, int width, int height)
{
    return load(fileName, Route::ByContent, false, autoOrient, QSize(width, height));
}

Fallible<QImage> ImageIO::load(const QString& fileName, Route route, bool progress, bool autoOrient,
                               const QSize& box)
{
    abort_ = false;
    loaded_ = ImageProperties();
    // onProgress(0) comes before decoding so that a handler can set abort_ and skip the decode
    // entirely.
    if (progress) Q_EMIT onProgress(0); // a handler may ask for an abort here
    Fallible<QImage> result;
    if (!abort_) result = decode(fileName, route, autoOrient, box);
    // An aborted load and a success with a null picture both become "Invalid Image", and the
    // properties are cleared so that nothing stale describes the picture.
    if (abort_ || (result && result.value.isNull())) {
        result = fail<QImage>(QStringLiteral("Invalid Image"));
        loaded_ = ImageProperties();
    }
    if (progress) {
        // 100 is reported only on success, while onProgressEnd follows every load that reported
        // progress, whether it worked or not.
        if (result) Q_EMIT onProgress(100);
        Q_EMIT onProgressEnd();
    }
    return result;
}

Fallible<QImage> ImageIO::decode(const QString& fileName, Route route, bool autoOrient, const QSize& box)
{
    if (!QFileInfo(fileName).isFile()) return fail<QImage>(QStringLiteral("Error loading ") + fileName);
    QString namedError; // the named decoder's complaint says more than Qt's
    // Names on the false-extension list skip the name-based decoders and go straight to Qt reading
    // by content.
    if (route == Route::ByExtension && !isFalseExtension(fileName)) {
        const QString ext = ImageFormats::upperExtension(fileName);
        if (ImageFormats::isRawExtension(fileName)) {
            Fallible<QImage> raw = decodeRaw(fileName, autoOrient, box);
            if (raw) return raw;
            namedError = raw.error;
        }
        if (!ImageFormats::qtReadsExtension(ext) && ImageMagickDecoder::readsExtension(ext)) {
            Fallible<QImage> magick = decodeWithMagick(fileName, box);
            if (magick) return magick;
            namedError = magick.error;
        }
    }
    // By content: Qt's readers look at the bytes, whatever the name says.
    Fallible<QImage> byQt = decodeWithQt(fileName, autoOrient, box);
    if (byQt) return byQt;
    // Raw content is only tried on the by-content route or for a name known to lie; on the by-name
    // route, a raw extension has already gone through RawDecoder.
    if (route == Route::ByContent || isFalseExtension(fileName)) {
        if (RawDecoder::readInfo(fileName)) return decodeRaw(fileName, autoOrient, box);
    }
    // When a named decoder failed, its error is returned instead of Qt's; otherwise Qt's failure
    // stands.
    return namedError.isEmpty() ? byQt : Fallible<QImage>::failure(namedError);
}

Fallible<QImage> ImageIO::decodeWithQt(const QString& fileName, bool autoOrient, const QSize& box)
{
    const QByteArray format = formatByContent(fileName);
    if (format.isEmpty()) return fail<QImage>(QStringLiteral("Unknown image type"));
    QImageReader reader(fileName, format);
    reader.setAutoTransform(false); // orientation comes from exiv2, the same for every format
    // jumpToImage is tried only for indexes above 0. When it fails, a reader that supports
    // animation steps through the frames with readFrame, and any other reader fails.
    const bool jumped = imageIndex_ > 0 && reader.jumpToImage(imageIndex_);
    if (imageIndex_ > 0 && !jumped && !reader.supportsAnimation())
        return fail<QImage>(QStringLiteral("Load Error: no picture ") + QString::number(imageIndex_) +
                            " in " + fileName);
    const QByteArray head = headOf(fileName);
    const ImageFileType fileType = fileTypeOfQtFormat(format, head);
    const int orientation = mayCarryExif(fileType) ? orientationOf(fileName) : 0;
    const QSize stored = reader.size();
    // The box holds the picture as shown, so a turned picture is measured turned.
    const QSize shown = autoOrient ? PictureGeometry::orientedSize(stored, orientation) : stored;
    // Without a valid stored size no reduction is made, and the picture is decoded whole.
    const int reduction = stored.isValid() ? PictureGeometry::reductionToFit(shown, box) : 1;
    const QSize decoded = PictureGeometry::reducedSize(stored, reduction);
    // JPEG is reduced while decoding; other formats are decoded whole, then reduced.
    const QSize allocated = fileType == ImageFileType::JPEG ? decoded : stored;
    if (stored.isValid() && !PictureGeometry::fitsDecodeLimit(allocated))
        return fail<QImage>(QStringLiteral("Load Error: ") + QString::number(stored.width()) + "x" +
                            QString::number(stored.height()) + " is too large");
    if (reduction > 1) reader.setScaledSize(decoded);

    const QImage image = imageIndex_ > 0 && !jumped ? readFrame(reader, imageIndex_) : reader.read();
    if (image.isNull())
        return fail<QImage>((fileType == ImageFileType::JPEG ? QStringLiteral("JPEG Load Error: ")
                                                             : QStringLiteral("Load Error: ")) +
                            reader.errorString());
    // The header tells what the file stores, whereas Qt's format only tells what it decodes into,
    // so Qt's format is used only when the header gives 0.
    int bits = ImageHeaderReader::storedBitsPerPixel(head);
    if (bits == 0)
        bits = bitsOfQtFormat(reader.imageFormat() != QImage::Format_Invalid ? reader.imageFormat()
                                                                             : image.format());
    // When the reader cannot tell the size, it is estimated from the decoded picture: 500x400 at
    // reduction 2 gives 1000x800.
    const QSize size = stored.isValid() ? stored : image.size() * reduction;
    describe(loaded_, fileType, size, bits, reduction, orientation);
    return Fallible<QImage>::success(
        autoOrient && orientation > 1 ? PictureGeometry::oriented(image, orientation) : image);
}

Fallible<QImage> ImageIO::decodeRaw(const QString& fileName, bool autoOrient, const QSize& box)
{
    const Fallible<RawInfo> info = RawDecoder::readInfo(fileName);
    if (!info) return fail<QImage>(info.error);
    Fallible<DecodedPicture> decoded = RawDecoder::decode(fileName, box, autoOrient, AutoSetBestRawDisplay);
    if (!decoded) return fail<QImage>(decoded.error);
    // Raw pictures are always described as 24 bits, with their size and orientation taken from the
    // file's info rather than from the decoded picture.
    describe(loaded_, ImageFileType::RAW, info.value.Size, 24, decoded.value.reduction,
             info.value.Orientation);
    return Fallible<QImage>::success(std::move(decoded.value.image));
}

Fallible<QImage> ImageIO::decodeWithMagick(const QString& fileName, const QSize& box)
{
    const Fallible<ImageMagickDecoder::Info> info = ImageMagickDecoder::readInfo(fileName);
    if (!info) return fail<QImage>(info.error);
    Fallible<DecodedPicture> decoded = ImageMagickDecoder::decode(fileName, box);
    if (!decoded) return fail<QImage>(decoded.error);
    describe(loaded_,
             ImageFormats::upperExtension(fileName) == ".PCX" ? ImageFileType::PCX
                                                              : ImageFileType::ImageMagick,
             info.value.size, info.value.bitsPerPixel, decoded.value.reduction, 0);
    return Fallible<QImage>::success(std::move(decoded.value.image));
}

Fallible<ImageProperties> ImageIO::getImageProperties(const QString& fileName)
{
    ImageProperties properties;
    if (!QFileInfo(fileName).isFile())
        return fail<ImageProperties>(QStringLiteral("Get Params Error: ") + fileName);
    const QString ext = ImageFormats::upperExtension(fileName);
    if (ImageFormats::isRawExtension(fileName)) {
        // A raw file whose info cannot be read falls through to the Qt route below instead of
        // failing here.
        if (const Fallible<RawInfo> info = RawDecoder::readInfo(fileName)) {
            describe(properties, ImageFileType::RAW, info.value.Size, 24, 1, info.value.Orientation);
            return Fallible<ImageProperties>::success(properties);
        }
    } else if (!ImageFormats::qtReadsExtension(ext) && ImageMagickDecoder::readsExtension(ext) &&
               !isFalseExtension(fileName)) {
        const Fallible<ImageMagickDecoder::Info> info = ImageMagickDecoder::readInfo(fileName);
        if (!info) return fail<ImageProperties>(info.error);
        describe(properties, ext == ".PCX" ? ImageFileType::PCX : ImageFileType::ImageMagick, info.value.size,
                 info.value.bitsPerPixel, 1, 0);
        return Fallible<ImageProperties>::success(properties);
    }
    const QByteArray format = formatByContent(fileName);
    if (format.isEmpty())
        return fail<ImageProperties>(QStringLiteral("Unknown File type error: ") + fileName);
    QImageReader reader(fileName, format);
    reader.setAutoTransform(false);
    const QByteArray head = headOf(fileName);
    const ImageFileType fileType = fileTypeOfQtFormat(format, head);
    const QSize size = reader.size();
    // Unlike decodeWithQt, no size is estimated here: without a valid size from the reader, the
    // call fails.
    if (!size.isValid()) return fail<ImageProperties>(QStringLiteral("Get Params Error: ") + fileName);
    int bits = ImageHeaderReader::storedBitsPerPixel(head);
    if (bits == 0) bits = bitsOfQtFormat(reader.imageFormat());
    describe(properties, fileType, size, bits, 1, mayCarryExif(fileType) ? orientationOf(fileName) : 0);
    return Fallible<ImageProperties>::success(properties);
}

bool ImageIO::getCameraData(const QString& fileName, CameraData& data)
{
    const Fallible<CameraData> read = ExifReader::load(fileName);
    // The data is copied even when loading fails; the result is true only when loading worked and
    // the file carries EXIF.
    data = read.value;
    return read && data.HasExif;
}

int ImageIO::gifFrameCount(const QString& fileName)
{
    // Only names ending in .GIF are examined, and the whole file is read.
    if (!ImageFormats::isGifExtension(fileName)) return 0;
    QFile file(fileName);
    QList<int> delays;
    if (!file.open(QIODevice::ReadOnly) || !ImageHeaderReader::gifFrameDelays(file.readAll(), delays))
        return 0;
    return int(delays.size());
}

int ImageIO::gifFrameDelay(const QString& fileName, int index)
{
    const QFileInfo info(fileName);
    // A file rewritten with a new time or a new size gets a new stamp and is read again.
    const qint64 stamp = info.lastModified().toMSecsSinceEpoch() ^ info.size();
    if (fileName != delaysFile_ || stamp != delaysStamp_) {
        // The name is cleared before reading, so a failed read matches no later call and the next
        // call reads the file again.
        delaysFile_.clear();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || !ImageHeaderReader::gifFrameDelays(file.readAll(), delays_))
            return -1;
        delaysFile_ = fileName;
        delaysStamp_ = stamp;
    }
    // -1 for an index out of range, as well as for a failed read above.
    return index >= 0 && index < delays_.size() ? delays_[index] : -1;
}

int ImageIO::tiffPageCount(const QString& fileName)
{
    QImageReader reader(fileName, "tiff");
    if (!reader.canRead()) return 0;
    // A negative count is returned as 0.
    return std::max(0, reader.imageCount());
}

QString ImageIO::colorText(int bits)
{
    // Bit depths from 1 to 8 map to 2^n colours and 16 maps to 65,536; anything else is written as
    // a number, so 24 gives "24 bit color".
    switch (bits) {
    case 1:
        return QStringLiteral("Monochrome");
    case 2:
        return QStringLiteral("4 colors");
    case 3:
        return QStringLiteral("8 colors");
    case 4:
        return QStringLiteral("16 colors");
    case 5:
        return QStringLiteral("32 colors");
    case 6:
        return QStringLiteral("64 colors");
    case 7:
        return QStringLiteral("128 colors");
    case 8:
        return QStringLiteral("256 colors");
    case 16:
        return QStringLiteral("65,536 colors");
    default:
        return QString::asprintf("%d bit color", bits);
    }
}
