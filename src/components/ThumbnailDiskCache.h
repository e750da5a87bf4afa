#pragma once

#include <list>
#include <mutex>

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "model/Fallible.h"

// Small picture files of thumbnails made before, in one folder, with the index "~cche.idx": one
// line per source file (its full name upper-cased), least recently used first. A picture file is
// named "~x" + D + H + E: D the difference of the box's sides, H the name hash of the source with
// its date (a changed file gets a new name), E "e"/"b" (or ".jpg"/".bmp").
//
// Safe to use from several threads: the worker threads save while the painting thread loads.
class ThumbnailDiskCache
{
public:
    static constexpr int kNoLimit = 9999;
    static constexpr int kSavesBetweenIndexWrites = 30;
    static inline const QString kIndexName = QStringLiteral("~cche.idx");
    // The error of a load for a source that is not in the index.
    static inline const QString kNotCached = QStringLiteral("not cached");

    ThumbnailDiskCache() = default;
    ~ThumbnailDiskCache(); // writes the index
    ThumbnailDiskCache(const ThumbnailDiskCache&) = delete;
    ThumbnailDiskCache& operator=(const ThumbnailDiskCache&) = delete;

    // Trimmed; a folder that does not exist and cannot be made counts as empty (no disk cache).
    // Changing the folder writes the old index and reads the new one (a damaged index is cleared).
    void setDirectory(const QString& directory);
    QString directory() const;
    // 0 = no disk cache; kNoLimit = no limit.
    void setMaxCount(int count);
    int maxCount() const;
    void setJpeg(bool jpeg, int quality = 90);
    void setNoThumbnailExt(bool on);
    bool isEnabled() const;

    // "~x" + D + H + E for a source file and picture box.
    QString pictureName(const QString& fullName, const QDateTime& fileDate, const QSize& box) const;
    static QString pictureName(const QString& fullName, const QDateTime& fileDate, const QSize& box,
                               bool jpeg, bool noThumbnailExt);

    bool contains(const QString& fullName) const;
    // The cached picture; on success its index line moves to the end. Fails with "JPEG load error"
    // when the file will not load, with kNotCached when the source is not in the index.
    Fallible<QImage> load(const QString& fullName, const QDateTime& fileDate, const QSize& box);
    // Writes the picture and appends the source to the index, dropping the least recently used
    // entries beyond the limit. Fails with "Save JPEG Error".
    Fallible<void> save(const QImage& picture, const QString& fullName, const QDateTime& fileDate,
                        const QSize& box);
    // Deletes one source's picture (at the box size) and index line.
    void remove(const QString& fullName, const QDateTime& fileDate, const QSize& box);
    // Deletes every picture of the index and the index itself.
    bool clear();
    // Writes the index now; an empty index deletes the file. False when that failed.
    bool writeIndex();

    QStringList indexLines() const;
    int count() const;

private:
    struct Entry
    {
        QString upperName;
        QString pictureFile; // known once loaded or saved in this run; else worked out when needed
    };
    using EntryList = std::list<Entry>;

    void readIndexLocked();
    bool writeIndexLocked();
    void touchLocked(const QString& upperName, const QString& pictureFile);
    void evictLocked();
    void deleteEntryFileLocked(const Entry& entry, const QSize& box);
    QString indexPath() const { return dir_ + kIndexName; }
    QString pictureNameLocked(const QString& fullName, const QDateTime& fileDate, const QSize& box) const;

    mutable std::mutex mutex_;
    QString dir_; // with a trailing separator, or empty
    int maxCount_ = 500;
    bool jpeg_ = true;
    int quality_ = 90;
    bool noThumbnailExt_ = true;
    EntryList entries_; // least recently used first
    QHash<QString, EntryList::iterator> byName_;
    int savesSinceWrite_ = 0;
    bool dirty_ = false;
    QSize lastBox_; // the box of the last save: evicted entries of earlier runs are found by it
};
