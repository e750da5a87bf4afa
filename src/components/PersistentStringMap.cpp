/*
 * Keeps string values in a list in insertion order, found through a hash of upper-cased keys to
 * list iterators. Behind it sits an INI file, loaded on first use after the directory or file name
 * changes. Reads try memory first and then the file. Writes update memory, trim the oldest entries
 * and rewrite the whole file atomically. With no directory, nothing reaches the disk.
 */
#include "PersistentStringMap.h"

#include <QFile>

#include "platform/TextFile.h"

namespace {

const QString kSection = QStringLiteral("Dimensions_Cache");

} // namespace

PersistentStringMap::PersistentStringMap() : cacheFilename_(QStringLiteral("~ImgeDim.che")) {}

void PersistentStringMap::setCacheDirectory(const QString& directory)
{
    QString dir = directory.trimmed();
    // "/tmp/c" becomes "/tmp/c/"; a path that already ends in either separator is kept as it is.
    if (!dir.isEmpty() && !dir.endsWith('/') && !dir.endsWith('\\')) dir += '/';
    if (dir == cacheDirectory_) return;
    cacheDirectory_ = dir;
    // The next disk access reloads the file from the new place.
    iniLoaded_ = false;
}

void PersistentStringMap::setCacheFilename(const QString& filename)
{
    if (filename == cacheFilename_) return;
    cacheFilename_ = filename;
    iniLoaded_ = false;
}

QString PersistentStringMap::cacheFilePath() const
{
    return cacheDirectory_.isEmpty() ? QString() : cacheDirectory_ + cacheFilename_;
}

IniFile& PersistentStringMap::diskFile()
{
    if (!iniLoaded_) {
        ini_.setPath(cacheFilePath());
        ini_.load(); // an unreadable cache reads as empty: it only costs speed
        iniLoaded_ = true;
    }
    return ini_;
}

QString PersistentStringMap::getValue(const QString& key)
{
    const auto it = index_.constFind(key.toUpper());
    // An entry with an empty value counts as a miss and falls through to the file.
    if (it != index_.constEnd() && !(*it)->value.isEmpty()) return (*it)->value;
    if (cacheDirectory_.isEmpty()) return {};
    return diskFile().readString(kSection, key);
}

void PersistentStringMap::evictOldest()
{
    // Drops entries from the front, the oldest insertions; updating a value does not move its
    // entry.
    while (memoryCacheCount_ > 0 && int(entries_.size()) > memoryCacheCount_) {
        index_.remove(entries_.front().key);
        entries_.pop_front();
    }
}

bool PersistentStringMap::setValue(const QString& key, const QString& value)
{
    const QString upper = key.toUpper();
    const auto it = index_.find(upper);
    // A non-empty value is inserted or updated; an empty one removes the key from memory and is
    // written to the file as empty.
    if (!value.isEmpty()) {
        if (it != index_.end()) {
            (*it)->value = value;
        } else {
            entries_.push_back({upper, value});
            index_.insert(upper, std::prev(entries_.end()));
        }
    } else if (it != index_.end()) {
        // Erased through the stored iterator; std::list iterators of other entries stay valid,
        // which is why the hash can hold them.
        entries_.erase(*it);
        index_.erase(it);
    }
    if (cacheDirectory_.isEmpty()) return true;
    evictOldest();
    IniFile& ini = diskFile();
    ini.writeString(kSection, key, value);
    // The whole file is rewritten each time, and its success is the result.
    return TextFile::writeAtomically(ini.path(), ini.toData());
}

void PersistentStringMap::clearAll()
{
    entries_.clear();
    index_.clear();
    const QString path = cacheFilePath();
    if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
    // A fresh, empty IniFile, so deleted entries cannot return from the old contents; it counts as
    // loaded only when there is a path.
    ini_ = IniFile(path);
    ini_.loadFromData({});
    iniLoaded_ = !path.isEmpty();
}
