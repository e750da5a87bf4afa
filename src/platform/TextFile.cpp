#include "TextFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kHigh1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
// A file is written beside its target as ".NAME.PID-N.tmp" and renamed over it. A writer killed
// before the rename leaves that copy behind; the first write of the file in a later process
// removes the copies whose process is gone.
const QString kTempSuffix = QStringLiteral(".tmp");

QString temporaryName(const QString& target)
{
    static std::atomic<int> counter{0};
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.%1.%2-%3%4")
                                     .arg(info.fileName())
                                     .arg(::getpid())
                                     .arg(++counter)
                                     .arg(kTempSuffix);
}

bool processIsGone(const QString& pidText)
{
    bool ok = false;
    const int pid = pidText.toInt(&ok);
    return ok && pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void removeStaleCopiesOnce(const QString& target)
{
    static std::mutex mutex;
    static QSet<QString> done;
    {
        const std::lock_guard lock(mutex);
        if (done.contains(target)) return;
        done.insert(target);
    }
    const QFileInfo info(target);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || !name.endsWith(kTempSuffix)) continue;
        const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - kTempSuffix.size());
        if (processIsGone(middle.section(QLatin1Char('-'), 0, 0))) QFile::remove(folder.filePath(name));
    }
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString TextFile::decodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh1252[b - 0x80]) : QChar(b));
    }
    return out;
}

QString TextFile::decodeLine(const QByteArray& line)
{
    // The file's byte-order mark is taken off by splitLines; one at the start of a line is text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(line);
    if (!utf8.hasError()) return text;
    return decodeWindows1252(line);
}

QStringList TextFile::splitLines(const QByteArray& data)
{
    QStringList lines;
    qsizetype start = 0;
    if (data.startsWith("\xEF\xBB\xBF")) start = 3;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        qsizetype next = end < 0 ? data.size() : end + 1;
        if (end < 0) end = data.size();
        qsizetype stop = end;
        if (stop > start && data.at(stop - 1) == '\r') --stop;
        lines.append(decodeLine(data.mid(start, stop - start)));
        start = next;
    }
    return lines;
}

bool TextFile::readLines(const QString& path, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    lines = splitLines(f.readAll());
    return f.error() == QFile::NoError;
}

QByteArray TextFile::joinLines(const QStringList& lines)
{
    QByteArray out;
    // A first line that begins with U+FEFF gets a byte-order mark before it, so the reader takes
    // that mark off and not the line's own character.
    if (!lines.isEmpty() && lines.front().startsWith(QChar(0xFEFF))) out += "\xEF\xBB\xBF";
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool TextFile::writeLines(const QString& path, const QStringList& lines)
{
    return writeAtomically(path, joinLines(lines));
}

bool TextFile::writeAtomically(const QString& path, const QByteArray& data)
{
    // The file a link names is replaced, not the link.
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40 && QFileInfo(target).isSymLink(); ++depth)
        target = QFileInfo(target).symLinkTarget();
    removeStaleCopiesOnce(target);
    const QByteArray final = QFile::encodeName(target);
    const QByteArray temp = QFile::encodeName(temporaryName(target));
    struct stat old = {};
    const bool existed = ::stat(final.constData(), &old) == 0;
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
    if (fd < 0) return false;
    if (existed) ::fchmod(fd, old.st_mode & 07777); // keeps the old file's permissions
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), final.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}
