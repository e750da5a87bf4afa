/*
 * Hands the pictures of a fixed list of extensions to ImageMagick, with the coder always chosen by
 * the extension. It reads the whole file into memory and passes it over as a blob. ImageMagick is
 * initialised once per process, under resource limits, before any call. readInfo only pings the
 * header for size and bits per pixel. decode reads the picture, checks it against the shared pixel
 * ceiling, shrinks it by PictureGeometry's power-of-two reduction and copies the pixels into an
 * ARGB32 QImage. Without Magick++ the same entry points report "Unknown Extension".
 */
#include "ImageMagickDecoder.h"

#ifdef KIVRO_HAVE_MAGICK

#include <exception>
#include <mutex>

#include <QFile>
#include <QFileInfo>

#include <Magick++.h>

#include "components/PictureGeometry.h"

namespace {
// Formats routed to ImageMagick: the further list the plug-in switches on, and the pictures of
// the basic list that the Qt plug-ins lack. Extension -> ImageMagick coder.
const QList<QPair<QString, QString>>& coders()
{
    // Extension to coder, looked up by coderFor with an upper-cased suffix: "photo.pdd" gives
    // "PSD" and "scan.dicom" gives "DCM".
    static const QList<QPair<QString, QString>> list = {
        {"PCX", "PCX"},     {"PSD", "PSD"},   {"PDD", "PSD"},   {"JP2", "JP2"},   {"J2K", "J2K"},
        {"JPC", "JPC"},     {"J2C", "J2C"},   {"JPX", "JPX"},   {"DCM", "DCM"},   {"DICOM", "DCM"},
        {"WMF", "WMF"},     {"CUT", "CUT"},   {"MAT", "MAT"},   {"PIX", "PIX"},   {"PWP", "PWP"},
        {"RLA", "RLA"},     {"TTF", "TTF"},   {"JBG", "JBG"},   {"JBIG", "JBIG"}, {"BIE", "BIE"},
        {"PCD", "PCD"},     {"AVS", "AVS"},   {"CIN", "CIN"},   {"DOT", "DOT"},   {"DPX", "DPX"},
        {"FITS", "FITS"},   {"FPX", "FPX"},   {"HDF", "HDF"},   {"MIFF", "MIFF"}, {"MTV", "MTV"},
        {"PALM", "PALM"},   {"PCL", "PCL"},   {"PICT", "PICT"}, {"SGI", "SGI"},   {"SUN", "SUN"},
        {"VICAR", "VICAR"}, {"VIFF", "VIFF"}, {"XCF", "XCF"},
    };
    return list;
}

// 256 MiB; empty files and files larger than this are refused before any byte is read.
constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

void initialise()
{
    static std::once_flag once;
    // If InitializeMagick throws, call_once leaves the flag unset, so the next call tries again;
    // available() turns that exception into false.
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        // Refuse, rather than page to disk, a picture beyond what a screen can use.
        Magick::ResourceLimits::width(16384);
        Magick::ResourceLimits::height(16384);
        Magick::ResourceLimits::area(PictureGeometry::kMaxDecodedPixels);
        Magick::ResourceLimits::memory(qint64(1024) * 1024 * 1024);
        Magick::ResourceLimits::map(qint64(1024) * 1024 * 1024);
        Magick::ResourceLimits::disk(0);
    });
}

// Only the part after the last dot counts, so "a.tar.psd" maps by "PSD"; an unlisted suffix
// answers empty.
QString coderFor(const QString& fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    for (const auto& [e, coder] : coders())
        if (e == ext) return coder;
    return {};
}

// The file's bytes go to ImageMagick with the coder named: neither the file name nor the content
// can make it pick another coder (delegates, scripts, URLs).
bool readBlob(const QString& fileName, Magick::Blob& blob, std::string& coder, QString& error)
{
    const QString name = coderFor(fileName);
    if (name.isEmpty()) {
        error = QStringLiteral("Unknown Extension");
        return false;
    }
    QFile file(fileName);
    // The size is checked before readAll, so an oversized file is never copied into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || file.size() > kMaxFileBytes) {
        error = QStringLiteral("Error loading ") + fileName;
        return false;
    }
    const QByteArray bytes = file.readAll();
    blob.update(bytes.constData(), size_t(bytes.size()));
    coder = name.toStdString();
    return true;
}

void prepare(Magick::Image& image, const std::string& coder)
{
    // quiet keeps warnings from being thrown as exceptions, subRange(1) reads only the first frame
    // or page, and magick fixes the coder before reading.
    image.quiet(true);
    image.subRange(1);
    image.magick(coder);
}
} // namespace

bool ImageMagickDecoder::available()
{
    try {
        initialise();
        return true;
    } catch (...) {
        return false;
    }
}

QString ImageMagickDecoder::readableExtensions()
{
    // Built on the first call and kept for the process: if ImageMagick could not start then, the
    // list stays empty from then on.
    static const QString list = [] {
        QString masks;
        if (!available()) return masks;
        for (const auto& [ext, coder] : coders()) {
            try {
                // CoderInfo throws for a coder this build lacks, and that extension is then left
                // out of the list.
                if (Magick::CoderInfo(coder.toStdString()).isReadable()) masks += "*." + ext + ";";
            } catch (...) {
                // A coder this ImageMagick was built without.
            }
        }
        return masks;
    }();
    return list;
}

bool ImageMagickDecoder::readsExtension(const QString& upperExtensionWithDot)
{
    // The argument must be upper case and keep its dot: ".PCX" matches "*.PCX;", but "pcx" and
    // ".pcx" do not.
    return !upperExtensionWithDot.isEmpty() &&
           readableExtensions().contains("*" + upperExtensionWithDot + ";");
}

static bool readInfoInto(const QString& fileName, QSize& size, int& bitsPerPixel, QString& error)
{
    size = QSize();
    bitsPerPixel = 0;
    try {
        initialise();
        Magick::Blob blob;
        std::string coder;
        if (!readBlob(fileName, blob, coder, error)) return false;
        Magick::Image image;
        prepare(image, coder);
        // ping reads only the header attributes, so size and depth come without decoding the
        // pixels.
        image.ping(blob);
        size = QSize(int(image.columns()), int(image.rows()));
        const int channels =
            image.type() == Magick::GrayscaleType || image.type() == Magick::BilevelType ? 1 : 3;
        // Bits per channel times channels, plus one for alpha: 8-bit RGB with matte gives 8 × 4 =
        // 32, and 8-bit grey without it gives 8.
        bitsPerPixel = int(image.depth()) * (channels + (image.matte() ? 1 : 0));
        if (image.type() == Magick::BilevelType) bitsPerPixel = 1;
        return !size.isEmpty();
    } catch (const std::exception& e) {
        error = QStringLiteral("Get Params Error ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Get Params Error");
    }
    return false;
}

static bool decodeInto(const QString& fileName, const QSize& box, QImage& out, int& reduction, QString& error)
{
    out = QImage();
    reduction = 1;
    try {
        initialise();
        Magick::Blob blob;
        std::string coder;
        if (!readBlob(fileName, blob, coder, error)) return false;
        Magick::Image image;
        prepare(image, coder);
        image.read(blob);
        const QSize stored(int(image.columns()), int(image.rows()));
        // The ceiling is checked on the size that was decoded, and the same check runs for the
        // other decoders.
        if (!PictureGeometry::fitsDecodeLimit(stored)) {
            error = QStringLiteral("Load Error");
            return false;
        }
        // For example, a stored 4000×3000 picture in a 1000×750 box gives reduction 4 and a
        // reduced size of 1000×750.
        reduction = PictureGeometry::reductionToFit(stored, box);
        if (reduction > 1) {
            const QSize reduced = PictureGeometry::reducedSize(stored, reduction);
            Magick::Geometry geometry(size_t(reduced.width()), size_t(reduced.height()));
            // Exact width and height, with no aspect correction, so the result matches
            // reducedSize's rounding up.
            geometry.aspect(true);
            image.resize(geometry);
        }
        // A null image here means the allocation failed.
        QImage result(int(image.columns()), int(image.rows()), QImage::Format_ARGB32);
        if (result.isNull()) {
            error = QStringLiteral("Load Error");
            return false;
        }
        // Format_ARGB32 lies in memory as B, G, R, A on the little-endian machines we build for.
        image.write(0, 0, size_t(result.width()), size_t(result.height()), "BGRA", Magick::CharPixel,
                    result.bits());
        out = result;
        return true;
    } catch (const std::exception& e) {
        error = QStringLiteral("Error loading ") + fileName + ": " + QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Error loading ") + fileName;
    }
    // Outputs are cleared on any exception, so a caller never gets a partly filled picture or a
    // stale reduction.
    out = QImage();
    reduction = 1;
    return false;
}

#else // the plug-in is not built

// Without the plug-in every entry point reports that it cannot read anything.
bool ImageMagickDecoder::available()
{
    return false;
}
QString ImageMagickDecoder::readableExtensions()
{
    return {};
}
bool ImageMagickDecoder::readsExtension(const QString&)
{
    return false;
}

static bool readInfoInto(const QString&, QSize& size, int& bitsPerPixel, QString& error)
{
    size = QSize();
    bitsPerPixel = 0;
    error = QStringLiteral("Unknown Extension");
    return false;
}

static bool decodeInto(const QString&, const QSize&, QImage& out, int& reduction, QString& error)
{
    out = QImage();
    reduction = 1;
    error = QStringLiteral("Unknown Extension");
    return false;
}

#endif

// Wraps the helper of whichever build is compiled in, turning its error text into a failure.
Fallible<ImageMagickDecoder::Info> ImageMagickDecoder::readInfo(const QString& fileName)
{
    Info info;
    QString error;
    if (!readInfoInto(fileName, info.size, info.bitsPerPixel, error)) return Fallible<Info>::failure(error);
    return Fallible<Info>::success(info);
}

Fallible<DecodedPicture> ImageMagickDecoder::decode(const QString& fileName, const QSize& box)
{
    DecodedPicture picture;
    QString error;
    if (!decodeInto(fileName, box, picture.image, picture.reduction, error))
        return Fallible<DecodedPicture>::failure(error.isEmpty() ? QStringLiteral("Load Error") : error);
    return Fallible<DecodedPicture>::success(picture);
}
