#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

// One entry of a folder listing with the attributes the catalogue's rules test. "Hidden" is a
// dot name; "system" is anything that is neither a regular file nor a folder (devices, sockets,
// pipes, dangling links); "read-only" means the user may not write it.
struct DirEntry
{
    QString name;
    bool isDir = false;
    bool isHidden = false;
    bool isSystem = false;
    bool isReadOnly = false;
    qint64 size = 0;
    qint64 mtimeMs = 0; // milliseconds since the epoch, UTC

    QDateTime lastWrite() const { return QDateTime::fromMSecsSinceEpoch(mtimeMs).toLocalTime(); }
};

class DirectoryListing
{
public:
    // Entries of a folder ("." and ".." left out) in the order Windows lists a folder: by name,
    // without regard to case. False when the folder cannot be opened.
    static bool list(const QString& folder, std::vector<DirEntry>& entries);
    // The entry for one path; false when it does not exist.
    static bool stat(const QString& path, DirEntry& entry);
    // Windows file mask match ("*.*" matches every name, also one without a dot).
    static bool matchesMask(const QString& name, const QString& mask);
};
