/*
 * Builds one thumbnail by trying its sources in a fixed order: make calls fromCaches (the
 * permanent folder, then the disk cache) and falls back to decodeAndStore only when no picture
 * came back. decodeAndStore checks the file exists, tries the desktop cache, then grabs a video
 * frame or decodes the file, writing a new picture to the desktop cache; the result is reduced to
 * the job's box, perforated for listed video types and saved to the disk cache. decode tries the
 * JPEG fast path, then the raw decoder, then the general loader. Each maker owns its own ImageIO
 * and frame grabber; the caches are only pointed to.
 */
#include "ThumbnailMaker.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "components/ExifReader.h"
#include "components/FileNameHash.h"
#include "components/FreedesktopThumbnails.h"
#include "components/ImageFormats.h"
#include "components/ImageIO.h"
#include "components/JpegThumbnailDecoder.h"
#include "components/PictureGeometry.h"
#include "components/RawDecoder.h"
#include "components/ThumbnailDiskCache.h"
#include "components/VideoFrameGrabber.h"

namespace {

// The side of the square a video still is fitted into.
constexpr int kVideoFrameSide = 500;

// Used after a failed decode to tell a file that cannot be opened at all from one that opened but
// did not decode.
bool readable(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly);
}

// What the decoder is asked for: the box, or more when the desktop's cache gets a copy, whose
// thumbnails are larger than ours.
QSize decodeBox(const QSize& box, bool forDesktop)
{
    if (!forDesktop) return box;
    // expandedTo takes the larger value per side, so a 100x90 box with flavor side S becomes
    // max(100,S) x max(90,S); a side of zero or less leaves the box unchanged.
    const int side = FreedesktopThumbnails::flavorSize(FreedesktopThumbnails::flavorFor(box));
    return side > 0 ? box.expandedTo(QSize(side, side)) : box;
}

} // namespace

ThumbnailMaker::ThumbnailMaker(ThumbnailDiskCache* disk, const FreedesktopThumbnails* desktop)
    : disk_(disk), desktop_(desktop), imageIO_(std::make_unique<ImageIO>()),
      video_(std::make_unique<VideoFrameGrabber>(kVideoFrameSide))
{
}

ThumbnailMaker::~ThumbnailMaker() = default;

QString ThumbnailMaker::permanentName(const QString& fullName)
{
    // An invalid date is passed, so the name depends only on the full file name, not on when the
    // file changed.
    return QStringLiteral("x") + FileNameHash::of(fullName, QDateTime()) + QStringLiteral(".jpg");
}

bool ThumbnailMaker::isPermanentFolder(const QString& folder)
{
    // An empty folder never counts, so no check is made on a bare "/info.txt".
    return !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/info.txt"));
}

bool ThumbnailMaker::isFrameGrabbed(const QString& fileName, const ThumbnailOptions& options) const
{
    return ImageFormats::inMaskList(fileName, options.frameGrabExtensions);
}

QImage ThumbnailMaker::reduceToBox(const QImage& picture, const QSize& box, bool highQuality)
{
    // Null pictures and empty boxes pass through; a picture that already fits is returned
    // unchanged. Example: 400x300 into 100x90 scales by the smaller ratio, 0.25, giving 100x75.
    if (picture.isNull() || box.isEmpty()) return picture;
    if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
    return picture.scaled(box, Qt::KeepAspectRatio,
                          highQuality ? Qt::SmoothTransformation : Qt::FastTransformation);
}

QImage ThumbnailMaker::withFilmStrip(const QImage& picture)
{
    if (picture.isNull()) return picture;
    // Painting goes to this converted image, so the caller's picture is left as it was.
    QImage strip = picture.convertToFormat(QImage::Format_RGB32);
    // Example: a width of 200 gives band 20, hole 10, pitch 20, so 10-pixel holes start at y 5 and
    // repeat every 20; a width of 40 gives band 4, hole 2, pitch 4.
    const int band = std::max(4, strip.width() / 10);
    const int hole = std::max(2, band / 2);
    const int pitch = std::max(hole + 2, hole * 2);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // The same dark band and row of holes are drawn at the left edge and at the right edge.
    for (const int x : {0, strip.width() - band}) {
        p.fillRect(QRect(x, 0, band, strip.height()), QColor(0x14, 0x14, 0x14));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE8, 0xE8, 0xE8));
        for (int y = (pitch - hole) / 2; y + hole <= strip.height(); y += pitch)
            p.drawRoundedRect(QRectF(x + (band - hole) / 2.0, y, hole, hole), hole / 4.0, hole / 4.0);
    }
    return strip;
}

ThumbnailResult ThumbnailMaker::fromCaches(const ThumbnailJob& job, const ThumbnailOptions& options)
{
    ThumbnailResult r;
    // A permanent picture is read in full and then reduced; one that reads as null falls through
    // to the disk cache.
    if (isPermanentFolder(options.permanentDirectory)) {
        QImageReader reader(options.permanentDirectory + "/" + permanentName(job.fullName));
        if (reader.canRead()) {
            r.picture = reduceToBox(reader.read(), job.box, options.highQuality);
            if (!r.picture.isNull()) {
                r.source = ThumbnailResult::Source::Permanent;
                return r;
            }
        }
    }
    // kNotCached is the ordinary miss and is not reported; other errors stay in r with a null
    // picture, and make discards that result, so only direct callers of fromCaches see the error.
    if (job.useDiskCache && disk_) {
        Fallible<QImage> cached = disk_->load(job.fullName, job.fileDate, job.box);
        if (cached) {
            r.picture = std::move(cached.value);
            r.source = ThumbnailResult::Source::DiskCache;
        } else if (cached.error != ThumbnailDiskCache::kNotCached) {
            r.error = cached.error;
        }
    }
    return r;
}

Fallible<QImage> ThumbnailMaker::decode(const QString& fileName, const QSize& box,
                                        const ThumbnailOptions& options)
{
    // Only a successful fast decode is oriented here; orientation 1 is the upright case, so values
    // above it are turned. A failed fast decode falls through to the later decoders.
    if (ImageFormats::isJpegExtension(fileName)) {
        Fallible<QImage> fast = JpegThumbnailDecoder::decode(fileName, box);
        if (fast) {
            if (options.autoOrient) {
                const int orientation = ExifReader::load(fileName).value.Orientation;
                if (orientation > 1) fast.value = PictureGeometry::oriented(fast.value, orientation);
            }
            return fast;
        }
    }
    if (ImageFormats::isRawExtension(fileName)) {
        Fallible<DecodedPicture> raw = RawDecoder::decode(fileName, box, options.autoOrient, true);
        // A raw decode failure is not returned; the general loader gets a try.
        if (raw) return Fallible<QImage>::success(std::move(raw.value.image));
    }
    Fallible<QImage> loaded =
        imageIO_->loadFile(fileName, false, options.autoOrient, box.width(), box.height());
    // The loader's own error text is replaced by a fixed message.
    if (!loaded) return Fallible<QImage>::failure(QStringLiteral("Image Load Error"));
    return loaded;
}

ThumbnailResult ThumbnailMaker::decodeAndStore(const ThumbnailJob& job, const ThumbnailOptions& options)
{
    ThumbnailResult r;
    // A missing file leaves unreachable false, so its folder is not marked.
    if (!QFileInfo(job.fullName).isFile()) {
        r.error = QStringLiteral("File not found");
        return r;
    }
    const bool video = isFrameGrabbed(job.fullName, options);
    const bool desktop = options.useDesktopCache && desktop_;
    QImage made;
    // A desktop-cache hit skips decoding and is not written back.
    if (desktop) made = desktop_->read(job.fullName, job.box);
    if (!made.isNull()) {
        r.source = ThumbnailResult::Source::DesktopCache;
    } else {
        // Video stills use the grabber's fixed square side whatever the box; decodes use a box
        // enlarged for the desktop cache, so the copy written there is not smaller than its
        // flavor.
        const Fallible<QImage> decoded =
            video ? video_->grab(job.fullName) : decode(job.fullName, decodeBox(job.box, desktop), options);
        if (!decoded) {
            r.error = decoded.error;
            r.unreachable = !readable(job.fullName);
            return r;
        }
        made = decoded.value;
        r.source = video ? ThumbnailResult::Source::VideoFrame : ThumbnailResult::Source::Decoded;
        if (desktop) desktop_->write(job.fullName, made, job.box);
    }
    r.picture = reduceToBox(made, job.box, options.highQuality);
    // Perforations are added after reduction, so their size follows the reduced width, and only
    // for files in both the frame-grab and film-strip lists.
    if (video && options.addFilmStrip && ImageFormats::inMaskList(job.fullName, options.filmStripExtensions))
        r.picture = withFilmStrip(r.picture);
    if (job.useDiskCache && disk_) {
        // A failed save keeps the picture; only saveError records it.
        const Fallible<void> saved = disk_->save(r.picture, job.fullName, job.fileDate, job.box);
        if (!saved) r.saveError = saved.error;
    }
    return r;
}

ThumbnailResult ThumbnailMaker::make(const ThumbnailJob& job, const ThumbnailOptions& options)
{
    ThumbnailResult quick = fromCaches(job, options);
    if (!quick.picture.isNull()) return quick;
    return decodeAndStore(job, options);
}
