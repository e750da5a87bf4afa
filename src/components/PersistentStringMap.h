#pragma once

#include <list>

#include <QHash>
#include <QString>

#include "platform/IniFile.h"

// A persistent key/value store for texts that are slow to compute (picture dimensions): a bounded
// list in memory, oldest first, backed by an INI file. Memory keys are upper-cased; the file keeps
// keys as given (its look-ups ignore case anyway).
//
// The file is read once and then kept in memory; every setValue rewrites it atomically, so a crash
// leaves either the old or the new cache and never a torn line with a wrong measurement.
class PersistentStringMap
{
public:
    PersistentStringMap();

    const QString& cacheDirectory() const { return cacheDirectory_; }
    // Trimmed and given a trailing separator; empty keeps the cache in memory only.
    void setCacheDirectory(const QString& directory);
    const QString& cacheFilename() const { return cacheFilename_; }
    void setCacheFilename(const QString& filename);
    int memoryCacheCount() const { return memoryCacheCount_; }
    // 0 = no limit.
    void setMemoryCacheCount(int count) { memoryCacheCount_ = count; }

    QString getValue(const QString& key);
    // Answers false when the cache file could not be written.
    bool setValue(const QString& key, const QString& value);
    void clearAll();

    QString cacheFilePath() const;
    int memoryCount() const { return int(entries_.size()); }

private:
    struct Entry
    {
        QString key; // upper-cased
        QString value;
    };

    IniFile& diskFile();
    void evictOldest();

    QString cacheDirectory_;
    QString cacheFilename_;
    int memoryCacheCount_ = 0;

    std::list<Entry> entries_; // insertion order, oldest first
    QHash<QString, std::list<Entry>::iterator> index_;

    IniFile ini_;
    bool iniLoaded_ = false;
};
