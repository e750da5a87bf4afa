/*
 * Lists a folder by reading its raw directory records, sorting them case-insensitively, and
 * filling each entry's attributes from a status lookup. open() reads the names into one buffer and
 * sorts them. It marks entries that the folder records as folders at once, and looks up links and
 * entries of unknown type there and then. lookUp() looks up every entry not yet done through the
 * still-open descriptor, then closes it.
 */
#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QFile>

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
        // getgroups with a zero size returns the count. If the second call returns a different
        // count, only the effective group is used.
        const int n = ::getgroups(0, nullptr);
        if (n > 0) {
            std::vector<gid_t> more(size_t(n), 0);
            if (::getgroups(n, more.data()) == n) groups.insert(groups.end(), more.begin(), more.end());
        }
    }
    bool readOnly(const struct stat& st) const
    {
        // Root may write anything, so nothing is read-only for it.
        if (uid == 0) return false;
        // The owner's bits alone decide for the owner, and then the group's bits for a member, so
        // an owner without the write bit is read-only even when the group may write.
        if (st.st_uid == uid) return !(st.st_mode & S_IWUSR);
        if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end())
            return !(st.st_mode & S_IWGRP);
        return !(st.st_mode & S_IWOTH);
    }
};

// An entry with what sorting it needs: names that are all ASCII fold case on the fly, the rest
// carry their case-folded form.
struct Sortable
{
    DirEntry entry;
    QString folded; // empty for an ASCII name
    bool ascii = true;
    // An offset into names_ rather than a pointer, because names_ keeps growing, and may move,
    // while the folder is read.
    size_t nameAt = 0;
    unsigned char type = DT_UNKNOWN;
};

bool isAscii(const char* n)
{
    for (; *n; ++n)
        if (static_cast<unsigned char>(*n) >= 0x80) return false;
    return true;
}

// Names compared as their case-folded forms, the listing order of Windows.
int compareFolded(const Sortable& a, const Sortable& b)
{
    const QString& sa = a.ascii ? a.entry.name : a.folded;
    const QString& sb = b.ascii ? b.entry.name : b.folded;
    const QChar* pa = sa.constData();
    const QChar* pb = sb.constData();
    const qsizetype n = std::min(sa.size(), sb.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ua = pa[i].unicode(), ub = pb[i].unicode();
        if (a.ascii && ua >= u'A' && ua <= u'Z') ua += 32;
        if (b.ascii && ub >= u'A' && ub <= u'Z') ub += 32;
        // ASCII capitals are lowered by adding 32, so "Apple" sorts before "banana". When one name
        // is a prefix of the other, the shorter comes first.
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    return sa.size() == sb.size() ? 0 : (sa.size() < sb.size() ? -1 : 1);
}

} // namespace

FolderListing::~FolderListing()
{
    close();
}

void FolderListing::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void FolderListing::describe(DirEntry& e, const struct stat& st, bool found)
{
    if (!found) {
        e.isSystem = true;
        return;
    }
    e.isDir = S_ISDIR(st.st_mode);
    e.isSystem = !e.isDir && !S_ISREG(st.st_mode);
    e.size = st.st_size;
    // Nanoseconds are truncated to whole milliseconds: 1 s and 999999999 ns give 1999.
    e.mtimeMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool FolderListing::open(const QString& folder)
{
    close();
    entries_.clear();
    names_.clear();
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    fd_ = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return false;
    std::vector<Sortable> found;
    // The 64 KiB read buffer is kept per thread and reused across listings.
    thread_local std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t n = ::getdents64(fd_, block.data(), block.size());
        // Zero marks the end. An error also ends the reading, keeping the names read so far.
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(block.data() + at);
            // The offset advances before "." and ".." are skipped, so continue moves on to the
            // next record.
            at += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            Sortable s;
            s.entry.name = QFile::decodeName(name);
            s.entry.isHidden = name[0] == '.';
            s.ascii = isAscii(name);
            if (!s.ascii) s.folded = s.entry.name.toCaseFolded();
            s.nameAt = names_.size();
            s.type = d->d_type;
            names_.append(name);
            // Each name ends with a zero, so names_.data() plus an offset is a C string for
            // fstatat.
            names_.push_back('\0');
            found.push_back(std::move(s));
        }
    }
    std::sort(found.begin(), found.end(), [](const Sortable& a, const Sortable& b) {
        const int c = compareFolded(a, b);
        // Names that are equal after folding are ordered by their exact text, "Readme" before
        // "readme", so the order does not depend on the order they were read in.
        return c != 0 ? c < 0 : a.entry.name < b.entry.name;
    });
    entries_.reserve(found.size());
    nameAt_.resize(found.size());
    done_.assign(found.size(), false);
    for (size_t i = 0; i < found.size(); ++i) {
        entries_.push_back(std::move(found[i].entry));
        nameAt_[i] = found[i].nameAt;
        // Only DT_DIR is trusted without a lookup. Links need one to learn what they point at,
        // since fstatat follows them.
        if (found[i].type == DT_DIR)
            entries_[i].isDir = true;
        else if (found[i].type == DT_LNK || found[i].type == DT_UNKNOWN)
            lookUpEntry(i);
    }
    return true;
}

void FolderListing::lookUpEntry(size_t i)
{
    // Built once per thread, so the group list is fetched once rather than for each entry.
    thread_local const Writer writer;
    DirEntry& e = entries_[i];
    // Cleared so that an entry its record marked as a folder, but which can no longer be found,
    // does not stay a folder.
    e.isDir = false;
    struct stat st;
    const bool found = ::fstatat(fd_, names_.data() + nameAt_[i], &st, 0) == 0;
    describe(e, st, found);
    if (!e.isSystem) e.isReadOnly = writer.readOnly(st);
    done_[i] = true;
}

void FolderListing::lookUp()
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!done_[i]) lookUpEntry(i);
    close();
}
