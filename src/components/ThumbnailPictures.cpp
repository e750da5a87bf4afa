/*
 * Chooses the picture for a grid cell on the owner's thread, trying cheap sources before queuing
 * work: pictureFor checks the owner's callback, the fresh list and the caches, then either queues
 * a job on the loader or decodes in place with its own maker. Worker results return through
 * onReady, which records failures via take, keeps new pictures in a small in-memory list bounded
 * by count and bytes, and emits pictureReady so the cell repaints and asks again, this time
 * finding the fresh picture. failed_ and unreachable_ block repeated attempts until resetLoads.
 * preCache applies the same filters to queue pictures ahead for the disk cache.
 */
#include "ThumbnailPictures.h"

#include <QFileInfo>

#include "components/ImageFormats.h"

namespace {
// The fresh list holds at most 64 pictures and 8 MiB; exceeding either evicts the oldest.
constexpr int kFreshCount = 64;
constexpr qint64 kFreshBytes = qint64(8) << 20;
} // namespace

// disk_ and desktop_ are declared before loader_ and maker_, so they exist before the pointers to
// them are handed over.
ThumbnailPictures::ThumbnailPictures(int threads, QObject* parent)
    : QObject(parent), loader_(std::make_unique<ThumbnailLoader>(&disk_, &desktop_, threads)),
      maker_(std::make_unique<ThumbnailMaker>(&disk_, &desktop_))
{
    connect(loader_.get(), &ThumbnailLoader::ready, this, &ThumbnailPictures::onReady);
}

ThumbnailPictures::~ThumbnailPictures()
{
    loader_.reset(); // the workers use the caches: they stop first
}

void ThumbnailPictures::setOptions(const ThumbnailOptions& options)
{
    // Kept here for cache lookups and in-place loads; workers copy the loader's options on each
    // take.
    options_ = options;
    loader_->setOptions(options);
}

QString ThumbnailPictures::folderOf(const QString& fullName)
{
    return QFileInfo(fullName).absolutePath();
}

bool ThumbnailPictures::tooLarge(const QFileInfo& info) const
{
    // Example: with maxFileSize 1000000, a 2 MB JPEG is too large and shows its icon; a limit of 0
    // disables the check.
    const qint64 limit = maker_->isFrameGrabbed(info.fileName(), options_) ? maxVideoFileSize : maxFileSize;
    return limit > 0 && info.size() > limit;
}

void ThumbnailPictures::debug(const QString& text)
{
    if (onDebugInfo) onDebugInfo(QStringLiteral("GetThumbnail [") + text + QStringLiteral("]"));
}

void ThumbnailPictures::reportError(const File& file, const QString& message)
{
    debug(QStringLiteral("Error for ") + file.fullName + QStringLiteral(" (") + QString::number(file.cell) +
          QStringLiteral("): ") + message);
}

ThumbnailPictures::Picture ThumbnailPictures::pictureFor(const File& file, const QSize& box, bool imageMode)
{
    Picture out;
    // The upper-cased name keys fresh_ and failed_, so these lookups ignore letter case.
    const QString upper = file.fullName.toUpper();
    if (onGetThumbnail) {
        QImage own;
        // A callback that returns false or a null image lets the normal sources be tried.
        if (onGetThumbnail(file.fileId, file.fullName, file.storageMethod, own) && !own.isNull()) {
            out.image = ThumbnailMaker::reduceToBox(own, box, options_.highQuality);
            out.icon = Icon::None;
            return out;
        }
    }
    if (const auto it = freshByName_.constFind(upper); it != freshByName_.constEnd()) {
        // The stored picture is returned as made by the worker, without reducing it to the current
        // box.
        out.image = (*it)->second;
        out.icon = Icon::None;
        return out;
    }
    // Generation 0 is replaced by enqueue; the disk cache is off in the one-picture-per-row layout
    // or when disabled.
    ThumbnailJob job{file.cell, 0, file.fullName, file.date, box, !imageMode && disk_.isEnabled()};
    const ThumbnailResult cached = maker_->fromCaches(job, options_);
    if (!cached.picture.isNull()) {
        out.image = cached.picture;
        out.icon = Icon::None;
        return out;
    }
    // A cache error is reported, but loading still goes on.
    if (!cached.error.isEmpty()) reportError(file, cached.error);

    // Storage methods 1 and 3 get the Blob and Zip icons without the file being touched.
    if (file.storageMethod == 1 || file.storageMethod == 3) {
        out.icon = file.storageMethod == 1 ? Icon::Blob : Icon::Zip;
        return out;
    }
    const bool supported =
        supportedFormats == QLatin1String("*.*") || ImageFormats::inMaskList(file.fullName, supportedFormats);
    // The default Picture: a null image with the file's icon.
    if (!supported) return out;
    const QFileInfo info(file.fullName);
    if (!info.isFile()) {
        out.icon = Icon::Missing;
        return out;
    }
    if (tooLarge(info)) return out;
    // Known failures return quietly, while an unreachable folder reports an error on every
    // request.
    if (failed_.contains(upper)) return out;
    if (unreachable_.contains(folderOf(file.fullName))) {
        reportError(file, QStringLiteral("Image Load Error"));
        return out;
    }
    // The result of enqueue is ignored: a false means the cell is already on its way, so pending
    // is true either way.
    if (threaded && file.cell >= 0 && !ImageFormats::inMaskList(file.fullName, kInPlaceFormats)) {
        loader_->enqueue(job); // or it is already on its way
        out.pending = true;
        return out;
    }
    // fromCaches was already tried above, so only the slow ways run in place.
    const ThumbnailResult made = maker_->decodeAndStore(job, options_);
    if (take(job, made)) {
        out.image = made.picture;
        out.icon = Icon::None;
    }
    return out;
}

bool ThumbnailPictures::take(const ThumbnailJob& job, const ThumbnailResult& result)
{
    // Rebuilt from the job only for error messages; fileId and storageMethod keep their defaults.
    const File file{job.cell, job.fullName, job.fileDate};
    if (result.picture.isNull()) {
        reportError(file, result.error.isEmpty() ? QStringLiteral("Image Load Error") : result.error);
        failed_.insert(job.fullName.toUpper());
        // One file that cannot be opened blocks its whole folder until resetLoads.
        if (result.unreachable) unreachable_.insert(folderOf(job.fullName));
        return false;
    }
    if (!result.saveError.isEmpty()) reportError(file, result.saveError);
    return true;
}

bool ThumbnailPictures::isCached(const File& file, const QSize& box) const
{
    if (freshByName_.contains(file.fullName.toUpper())) return true;
    if (ThumbnailMaker::isPermanentFolder(options_.permanentDirectory) &&
        QFileInfo::exists(options_.permanentDirectory + "/" + ThumbnailMaker::permanentName(file.fullName)))
        return true;
    // The index knows the file, and the picture of this date and box is there.
    return disk_.contains(file.fullName) &&
           QFileInfo::exists(disk_.directory() + disk_.pictureName(file.fullName, file.date, box));
}

bool ThumbnailPictures::preCache(const File& file, const QSize& box)
{
    // Pre-caching runs only with worker threads, a disk cache and a real cell; the rest mirrors
    // pictureFor's filters, plus a skip when already cached.
    if (!threaded || file.cell < 0 || !disk_.isEnabled()) return false;
    if (file.storageMethod == 1 || file.storageMethod == 3) return false;
    const QString upper = file.fullName.toUpper();
    if (failed_.contains(upper) || unreachable_.contains(folderOf(file.fullName))) return false;
    const bool supported =
        supportedFormats == QLatin1String("*.*") || ImageFormats::inMaskList(file.fullName, supportedFormats);
    if (!supported || ImageFormats::inMaskList(file.fullName, kInPlaceFormats)) return false;
    const QFileInfo info(file.fullName);
    if (!info.isFile() || tooLarge(info) || isCached(file, box)) return false;
    ThumbnailJob job{file.cell, 0, file.fullName, file.date, box, true};
    job.precache = true;
    // False also when the cell is already queued.
    return loader_->enqueue(job);
}

void ThumbnailPictures::onReady(const ThumbnailJob& job, const ThumbnailResult& result)
{
    // Made ahead, it waits in the disk cache; memory keeps it only when the disk did not.
    if (take(job, result) && (!job.precache || !result.saveError.isEmpty()))
        keepFresh(job.fullName.toUpper(), result.picture);
    // Failures emit too, so the cell redraws and, now in failed_, shows its icon.
    Q_EMIT pictureReady(job.cell, job.fullName);
}

void ThumbnailPictures::keepFresh(const QString& upper, const QImage& picture)
{
    // A replaced entry's bytes are subtracted first, so freshBytes_ stays the sum of the list; the
    // new one goes to the back as newest.
    if (const auto it = freshByName_.constFind(upper); it != freshByName_.constEnd()) {
        freshBytes_ -= (*it)->second.sizeInBytes();
        fresh_.erase(*it);
    }
    fresh_.emplace_back(upper, picture);
    freshByName_.insert(upper, std::prev(fresh_.end()));
    freshBytes_ += picture.sizeInBytes();
    // The size above one keeps the newest picture even when it alone exceeds 8 MiB; the 65th
    // picture evicts the front, oldest one.
    while (fresh_.size() > 1 && (int(fresh_.size()) > kFreshCount || freshBytes_ > kFreshBytes)) {
        freshBytes_ -= fresh_.front().second.sizeInBytes();
        freshByName_.remove(fresh_.front().first);
        fresh_.pop_front();
    }
}

void ThumbnailPictures::resetLoads()
{
    // Queued jobs are dropped, but fresh pictures stay.
    loader_->newGeneration();
    failed_.clear();
    unreachable_.clear();
}

bool ThumbnailPictures::clear(Scope scope, const QString& fullName, const QSize& box)
{
    bool ok = true;
    // Memory clears only the fresh list, Disk only the disk cache, Both does both; an empty name
    // clears everything in scope.
    if (scope != Scope::Disk) {
        if (fullName.isEmpty()) {
            fresh_.clear();
            freshByName_.clear();
            freshBytes_ = 0;
        } else if (const auto it = freshByName_.constFind(fullName.toUpper());
                   it != freshByName_.constEnd()) {
            freshBytes_ -= (*it)->second.sizeInBytes();
            fresh_.erase(*it);
            freshByName_.erase(it);
        }
    }
    if (scope != Scope::Memory) {
        if (fullName.isEmpty())
            ok = disk_.clear();
        else
            disk_.remove(fullName, QFileInfo(fullName).lastModified(), box);
    }
    return ok;
}
