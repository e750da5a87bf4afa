#include "DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QFile>
#include <QRegularExpression>

namespace {
void fillFromStat(DirEntry& e, const struct stat& st, bool statOk)
{
    if (!statOk) {
        e.isSystem = true;
        return;
    }
    e.isDir = S_ISDIR(st.st_mode);
    e.isSystem = !e.isDir && !S_ISREG(st.st_mode);
    e.size = st.st_size;
    e.mtimeMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}
} // namespace

bool DirectoryListing::list(const QString& folder, std::vector<DirEntry>& entries)
{
    entries.clear();
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return false;
    const int dfd = ::dirfd(dir);
    const uid_t uid = ::geteuid();
    std::vector<std::pair<QString, DirEntry>> keyed;
    while (dirent* d = ::readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        DirEntry e;
        e.name = QFile::decodeName(n);
        e.isHidden = n[0] == '.';
        struct stat st;
        fillFromStat(e, st, ::fstatat(dfd, n, &st, 0) == 0);
        if (!e.isSystem)
            e.isReadOnly = uid != 0 && ::faccessat(dfd, n, W_OK, AT_EACCESS) != 0;
        keyed.emplace_back(e.name.toCaseFolded(), std::move(e));
    }
    ::closedir(dir);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : a.second.name < b.second.name;
    });
    entries.reserve(keyed.size());
    for (auto& k : keyed)
        entries.push_back(std::move(k.second));
    return true;
}

bool DirectoryListing::stat(const QString& path, DirEntry& entry)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &st) != 0)
        return false;
    entry = DirEntry{};
    QString name = path;
    while (name.endsWith('/') && name.size() > 1)
        name.chop(1);
    entry.name = name.mid(name.lastIndexOf('/') + 1);
    entry.isHidden = entry.name.startsWith('.');
    fillFromStat(entry, st, true);
    if (!entry.isSystem)
        entry.isReadOnly = ::geteuid() != 0 && ::access(p.constData(), W_OK) != 0;
    return true;
}

bool DirectoryListing::matchesMask(const QString& name, const QString& mask)
{
    const QString m = mask.trimmed();
    if (m.isEmpty() || m == "*" || m == "*.*")
        return true;
    // A mask ending in ".*" also matches a name without any extension, as on Windows.
    if (m.endsWith(".*") && !name.contains('.') && matchesMask(name, m.chopped(2)))
        return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    m),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}
