#include "FileNameHash.h"

#include <array>

#include <QDate>
#include <QHash>

#include "platform/TextFile.h"

namespace {

// Windows-1252 places 27 characters at 0x80-0x9F; the decoder knows them, so the encoder is
// its inverse rather than a second table.
const QHash<char16_t, char>& highCharacters1252()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b < 0xA0; ++b) {
            const QString c = TextFile::decodeWindows1252(QByteArray(1, char(b)));
            t.insert(c.at(0).unicode(), char(b));
        }
        return t;
    }();
    return table;
}

bool encode1252(const QString& name, QByteArray& out)
{
    out.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out[i] = char(u);
            continue;
        }
        const auto it = highCharacters1252().constFind(u);
        if (it == highCharacters1252().constEnd()) return false;
        out[i] = *it;
    }
    return true;
}

} // namespace

QByteArray FileNameHash::nameBytes(const QString& name)
{
    QByteArray bytes;
    if (encode1252(name, bytes)) return bytes;
    return name.toUtf8();
}

quint32 FileNameHash::hashA(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return 0;
    quint32 h = quint8(bytes.at(0));
    for (qsizetype i = 1; i < bytes.size(); ++i)
        h = h * 31u + quint8(bytes.at(i));
    return h & 0x7FFFFFFu;
}

quint32 FileNameHash::hashB(const QByteArray& bytes)
{
    // The words are read backwards from the end of the name; when the length is not a multiple
    // of four the last word read reaches into the 32-bit length stored just before the
    // characters, so the buffer is laid out that way.
    const qint64 len = bytes.size();
    QByteArray buffer(4, '\0');
    const quint32 len32 = quint32(len);
    for (int i = 0; i < 4; ++i)
        buffer[i] = char((len32 >> (8 * i)) & 0xFF);
    buffer.append(bytes);

    const qint64 words = len > 0 ? (len - 1) / 4 + 1 : 1;
    quint32 sum = 0;
    for (qint64 w = 0; w < words; ++w) {
        const qint64 at = 4 + len - 4 - 4 * w; // offset into buffer
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word |= quint32(quint8(buffer.at(at + i))) << (8 * i);
        sum += word;
    }
    return ((sum >> 16) ^ sum) & 0xFFFFu;
}

double FileNameHash::toDayCount(const QDateTime& dateTime)
{
    static const QDate epoch(1899, 12, 30);
    const double days = double(epoch.daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return days + fraction;
}

QString FileNameHash::dateDigits(const QDateTime& fileDate)
{
    if (!fileDate.isValid()) return {};
    const double days = toDayCount(fileDate);
    if (days == 0.0) return {};
    QString text = QString::number(days, 'f', 5).mid(2);
    text.remove(QLatin1Char('.'));
    return text;
}

QString FileNameHash::of(const QString& fullFilename, const QDateTime& fileDate)
{
    const QByteArray bytes = nameBytes(fullFilename);
    return QString::number(hashA(bytes)) + dateDigits(fileDate) + QLatin1Char('F') +
           QString::number(hashB(bytes));
}
