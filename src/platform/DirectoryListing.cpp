#include "DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <QFile>
#include <QRegularExpression>

namespace {
// Whether the user may not write a file, from its mode bits (no further system call per entry);
// ACLs and read-only mounts are not looked at, which only the attribute display would notice.
struct Writer
{
    uid_t uid = ::geteuid();
    std::vector<gid_t> groups;
    Writer()
    {
        groups.push_back(::getegid());
        const int n = ::getgroups(0, nullptr);
        if (n > 0) {
            std::vector<gid_t> more(size_t(n), 0);
            if (::getgroups(n, more.data()) == n) groups.insert(groups.end(), more.begin(), more.end());
        }
    }
    bool readOnly(const struct stat& st) const
    {
        if (uid == 0) return false;
        if (st.st_uid == uid) return !(st.st_mode & S_IWUSR);
        if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
            return !(st.st_mode & S_IWGRP);
        return !(st.st_mode & S_IWOTH);
    }
};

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
    // The system would take a name only up to a NUL byte, and name another file.
    if (folder.contains(QChar(0))) return false;
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) return false;
    const int dfd = ::dirfd(dir);
    const Writer writer;
    std::vector<std::pair<QString, DirEntry>> keyed;
    while (dirent* d = ::readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        DirEntry e;
        e.name = QFile::decodeName(n);
        e.isHidden = n[0] == '.';
        struct stat st;
        const bool statOk = ::fstatat(dfd, n, &st, 0) == 0;
        fillFromStat(e, st, statOk);
        if (!e.isSystem) e.isReadOnly = writer.readOnly(st);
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
    if (path.contains(QChar(0))) return false; // see list()
    const QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &st) != 0) return false;
    entry = DirEntry{};
    QString name = path;
    while (name.endsWith('/') && name.size() > 1)
        name.chop(1);
    entry.name = name.mid(name.lastIndexOf('/') + 1);
    entry.isHidden = entry.name.startsWith('.');
    fillFromStat(entry, st, true);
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
