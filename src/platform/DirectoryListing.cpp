#include "DirectoryListing.h"

#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QFile>
#include <QRegularExpression>

bool DirectoryListing::list(const QString& folder, std::vector<DirEntry>& entries)
{
    entries.clear();
    // The system would take a name only up to a NUL byte, and name another file.
    if (folder.contains(QChar(0))) return false;
    FolderListing listing;
    if (!listing.open(folder)) return false;
    listing.lookUp();
    entries = listing.takeEntries();
    return true;
}

bool DirectoryListing::stat(const QString& path, DirEntry& entry)
{
    struct stat st;
    if (path.contains(QChar(0))) return false; // see list()
    const QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &st) != 0) return false;
    entry = DirEntry{};
    QString name = path;
    while (name.endsWith('/') && name.size() > 1)
        name.chop(1);
    entry.name = name.mid(name.lastIndexOf('/') + 1);
    entry.isHidden = entry.name.startsWith('.');
    FolderListing::describe(entry, st, true);
    if (!entry.isSystem) entry.isReadOnly = ::geteuid() != 0 && ::access(p.constData(), W_OK) != 0;
    return true;
}

bool DirectoryListing::matchesMask(const QString& name, const QString& mask)
{
    const QString m = mask.trimmed();
    if (m.isEmpty() || m == "*" || m == "*.*") return true;
    // A mask ending in ".*" also matches a name without any extension, as on Windows.
    if (m.endsWith(".*") && !name.contains('.') && matchesMask(name, m.chopped(2))) return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(m),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}
