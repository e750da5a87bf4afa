/*
 * Keeps a folder of thumbnail pictures with a least-recently-used index, behind one mutex. The
 * order lives in a std::list of entries, and a hash maps each upper-cased source name to its node,
 * so a touch or removal takes constant time. load and save drop the lock while decoding or
 * encoding, and retake it to touch the entry, evict and write the index. The index is written
 * every kSavesBetweenIndexWrites saves, on a change of folder, and in the destructor. Entries read
 * from the index carry no picture file; their file name is worked out again from the source on
 * disk when it has to be deleted.
 */
#include "ThumbnailDiskCache.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "components/FileNameHash.h"
#include "platform/TextFile.h"

namespace {

// The index keeps names upper-cased while this file system tells case apart: the real name is
// found again one folder at a time, taking the first entry that matches without regard to case.
QString resolveUpperCasedPath(const QString& upper)
{
    // A path that already exists as given is taken as is, with no folder scan.
    if (QFileInfo::exists(upper)) return upper;
    const QStringList parts = QString(upper).replace('\\', '/').split('/', Qt::SkipEmptyParts);
    // A path without a leading separator is resolved from the current folder.
    QString path = upper.startsWith('/') || upper.startsWith('\\') ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QStringList names =
            QDir(path.isEmpty() ? QStringLiteral(".") : path)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
            return n.compare(part, Qt::CaseInsensitive) == 0;
        });
        // One missing part ends the search with an empty string, which callers take as "source
        // gone".
        if (it == names.end()) return {};
        path += (path.isEmpty() || path.endsWith('/') ? QString() : QStringLiteral("/")) + *it;
    }
    return path;
}

// A damaged index (unreadable, or holding bytes no text file has) is not worth repairing.
bool looksDamaged(const QByteArray& data)
{
    return data.contains('\0');
}

} // namespace

ThumbnailDiskCache::~ThumbnailDiskCache()
{
    std::lock_guard lock(mutex_);
    if (dirty_) writeIndexLocked();
}

void ThumbnailDiskCache::setDirectory(const QString& directory)
{
    QString dir = directory.trimmed();
    // A folder that cannot be created leaves the cache disabled, not pointing at a missing folder.
    if (!dir.isEmpty() && !QDir().mkpath(dir)) dir.clear();
    // The trailing separator lets indexPath and the picture names be appended directly to dir_.
    if (!dir.isEmpty() && !dir.endsWith('/') && !dir.endsWith('\\')) dir += '/';
    std::lock_guard lock(mutex_);
    // The compare ignores case, so the same folder spelled differently keeps the loaded index and
    // is not read again.
    if (dir.compare(dir_, Qt::CaseInsensitive) == 0) return;
    // The old index is written before dir_ changes, because writeIndexLocked writes to the current
    // dir_.
    if (dirty_) writeIndexLocked();
    dir_ = dir;
    readIndexLocked();
}

QString ThumbnailDiskCache::directory() const
{
    std::lock_guard lock(mutex_);
    return dir_;
}

void ThumbnailDiskCache::setMaxCount(int count)
{
    std::lock_guard lock(mutex_);
    // A negative count is clamped to 0, which disables saving (save returns success without
    // writing).
    maxCount_ = count < 0 ? 0 : count;
}

int ThumbnailDiskCache::maxCount() const
{
    std::lock_guard lock(mutex_);
    return maxCount_;
}

void ThumbnailDiskCache::setJpeg(bool jpeg, int quality)
{
    std::lock_guard lock(mutex_);
    jpeg_ = jpeg;
    quality_ = quality;
}

void ThumbnailDiskCache::setNoThumbnailExt(bool on)
{
    std::lock_guard lock(mutex_);
    noThumbnailExt_ = on;
}

bool ThumbnailDiskCache::isEnabled() const
{
    std::lock_guard lock(mutex_);
    return !dir_.isEmpty() && maxCount_ > 0;
}

QString ThumbnailDiskCache::pictureName(const QString& fullName, const QDateTime& fileDate, const QSize& box,
                                        bool jpeg, bool noThumbnailExt)
{
    const QString ext = noThumbnailExt ? (jpeg ? QStringLiteral("e") : QStringLiteral("b"))
                                       : (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
    // D is the absolute difference of the box sides. A 120×90 box with jpeg and noThumbnailExt
    // gives "~x30", then the hash, then "e".
    return QStringLiteral("~x") + QString::number(qAbs(box.width() - box.height())) +
           FileNameHash::of(fullName, fileDate) + ext;
}

QString ThumbnailDiskCache::pictureName(const QString& fullName, const QDateTime& fileDate,
                                        const QSize& box) const
{
    std::lock_guard lock(mutex_);
    return pictureNameLocked(fullName, fileDate, box);
}

QString ThumbnailDiskCache::pictureNameLocked(const QString& fullName, const QDateTime& fileDate,
                                              const QSize& box) const
{
    return pictureName(fullName, fileDate, box, jpeg_, noThumbnailExt_);
}

bool ThumbnailDiskCache::contains(const QString& fullName) const
{
    std::lock_guard lock(mutex_);
    return byName_.contains(fullName.toUpper());
}

Fallible<QImage> ThumbnailDiskCache::load(const QString& fullName, const QDateTime& fileDate,
                                          const QSize& box)
{
    const QString upper = fullName.toUpper();
    QString file;
    {
        std::lock_guard lock(mutex_);
        // A source missing from the index is reported as kNotCached before any file is opened.
        if (dir_.isEmpty() || !byName_.contains(upper)) return Fallible<QImage>::failure(kNotCached);
        // The name uses the current jpeg_ and noThumbnailExt_ settings, so pictures saved under
        // other settings are not found.
        file = pictureNameLocked(fullName, fileDate, box);
        file.prepend(dir_);
    }
    QImageReader reader(file);
    // The extensionless names ending in "e" or "b" give the reader no format hint, so the format
    // is taken from the file content.
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) return Fallible<QImage>::failure(QStringLiteral("JPEG load error"));
    // The lock is taken again only after decoding, so the workers calling save are not held up by
    // a slow read.
    std::lock_guard lock(mutex_);
    touchLocked(upper, file);
    return Fallible<QImage>::success(std::move(picture));
}

Fallible<void> ThumbnailDiskCache::save(const QImage& picture, const QString& fullName,
                                        const QDateTime& fileDate, const QSize& box)
{
    QString file;
    QByteArray format;
    int quality = 90;
    {
        std::lock_guard lock(mutex_);
        // A disabled cache counts as a successful save, so callers do not report an error.
        if (dir_.isEmpty() || maxCount_ <= 0) return Fallible<void>::success();
        file = dir_ + pictureNameLocked(fullName, fileDate, box);
        format = jpeg_ ? QByteArray("jpeg") : QByteArray("bmp");
        quality = quality_;
        // The box is remembered so that evictLocked and clear can rebuild the names of entries
        // loaded from the index.
        lastBox_ = box;
    }
    // Written under a temporary name: a reader never sees half a picture.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return Fallible<void>::failure(QStringLiteral("Save JPEG Error"));
    QImageWriter writer(&out, format);
    if (format == "jpeg") writer.setQuality(quality);
    // JPEG stores no alpha, so a picture with transparency is flattened to RGB32 first. BMP keeps
    // the image as given.
    const QImage opaque = picture.hasAlphaChannel() && format == "jpeg"
                              ? picture.convertToFormat(QImage::Format_RGB32)
                              : picture;
    if (!writer.write(opaque) || !out.commit())
        return Fallible<void>::failure(QStringLiteral("Save JPEG Error"));
    std::lock_guard lock(mutex_);
    touchLocked(fullName.toUpper(), file);
    evictLocked();
    // The index is written only every kSavesBetweenIndexWrites saves, which keeps disk writes down
    // while many thumbnails are created. The destructor writes whatever is still pending.
    if (++savesSinceWrite_ >= kSavesBetweenIndexWrites) writeIndexLocked();
    return Fallible<void>::success();
}

void ThumbnailDiskCache::touchLocked(const QString& upperName, const QString& pictureFile)
{
    const auto it = byName_.constFind(upperName);
    // Removing the old node first keeps one entry per source. Iterators to the other std::list
    // nodes stay valid.
    if (it != byName_.constEnd()) entries_.erase(*it);
    entries_.push_back(Entry{upperName, pictureFile});
    // The hash now points at the new last node, the most recently used position.
    byName_.insert(upperName, std::prev(entries_.end()));
    dirty_ = true;
}

void ThumbnailDiskCache::evictLocked()
{
    if (maxCount_ == kNoLimit) return;
    while (int(entries_.size()) > maxCount_) {
        // The entry is copied because pop_front destroys the node it lives in.
        const Entry oldest = entries_.front();
        byName_.remove(oldest.upperName);
        entries_.pop_front();
        deleteEntryFileLocked(oldest, lastBox_);
        dirty_ = true;
    }
}

void ThumbnailDiskCache::deleteEntryFileLocked(const Entry& entry, const QSize& box)
{
    QString file = entry.pictureFile;
    // Entries read from the index have an empty pictureFile, so the name is rebuilt from the
    // source's current path, its modification date and the given box.
    if (file.isEmpty()) {
        const QString source = resolveUpperCasedPath(entry.upperName);
        if (source.isEmpty()) return; // gone: its picture cannot be named any more
        file = dir_ + pictureNameLocked(source, QFileInfo(source).lastModified(), box);
    }
    QFile::remove(file);
}

void ThumbnailDiskCache::remove(const QString& fullName, const QDateTime& fileDate, const QSize& box)
{
    std::lock_guard lock(mutex_);
    if (dir_.isEmpty()) return;
    const QString upper = fullName.toUpper();
    // The name for this box is deleted first. The remembered file, which may have been saved at
    // another box or format, is then deleted as well.
    QFile::remove(dir_ + pictureNameLocked(fullName, fileDate, box));
    const auto it = byName_.constFind(upper);
    if (it == byName_.constEnd()) return;
    if (!(*it)->pictureFile.isEmpty()) QFile::remove((*it)->pictureFile);
    entries_.erase(*it);
    byName_.remove(upper);
    dirty_ = true;
}

bool ThumbnailDiskCache::clear()
{
    std::lock_guard lock(mutex_);
    // Without a folder there are no files to delete, so only the in-memory index is emptied.
    if (dir_.isEmpty()) {
        entries_.clear();
        byName_.clear();
        return true;
    }
    for (const Entry& entry : entries_)
        deleteEntryFileLocked(entry, lastBox_);
    entries_.clear();
    byName_.clear();
    dirty_ = true;
    // With no entries left, writeIndexLocked deletes the index file, so the result reports whether
    // that worked.
    return writeIndexLocked();
}

bool ThumbnailDiskCache::writeIndex()
{
    std::lock_guard lock(mutex_);
    return writeIndexLocked();
}

bool ThumbnailDiskCache::writeIndexLocked()
{
    // The save counter resets even without a folder, so save does not call this again after every
    // later save.
    savesSinceWrite_ = 0;
    if (dir_.isEmpty()) return true;
    dirty_ = false;
    // An empty index is stored as no file. The result is true when the file is already absent or
    // was removed.
    if (entries_.empty()) return !QFileInfo::exists(indexPath()) || QFile::remove(indexPath());
    QStringList lines;
    lines.reserve(qsizetype(entries_.size()));
    for (const Entry& entry : entries_)
        lines << entry.upperName;
    return TextFile::writeLines(indexPath(), lines);
}

void ThumbnailDiskCache::readIndexLocked()
{
    entries_.clear();
    byName_.clear();
    savesSinceWrite_ = 0;
    dirty_ = false;
    if (dir_.isEmpty()) return;
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray data = file.readAll();
    if (looksDamaged(data)) {
        // Entries stay empty. The next write of an empty index deletes the damaged file.
        dirty_ = true; // the next write replaces it
        return;
    }
    for (const QString& line : TextFile::splitLines(data)) {
        const QString upper = line.trimmed().toUpper();
        // Blank lines are skipped, and for a duplicated name the first line wins, keeping its
        // older place in the order.
        if (upper.isEmpty() || byName_.contains(upper)) continue;
        entries_.push_back(Entry{upper, QString()});
        byName_.insert(upper, std::prev(entries_.end()));
    }
}

QStringList ThumbnailDiskCache::indexLines() const
{
    std::lock_guard lock(mutex_);
    QStringList lines;
    for (const Entry& entry : entries_)
        lines << entry.upperName;
    return lines;
}

int ThumbnailDiskCache::count() const
{
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}
