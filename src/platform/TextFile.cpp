#include "TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kHigh1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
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
    QSaveFile f(path);
    // Unbuffered, so a short write (disk full, file size limit) shows here: through the buffer it
    // is lost at commit, which then renames a truncated file over the good one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
