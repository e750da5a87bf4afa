#include "FileSizeFormat.h"

#include <QCoreApplication>

namespace {
QString unit(const char* word)
{
    return QCoreApplication::translate("FileSize", word);
}

// "1234567" -> "1,234,567": a comma before the last three digits, and before the last six when
// the text is then longer than seven characters.
QString groupedDigits(qint64 n)
{
    QString text = QString::number(n);
    if (text.size() > 3) text.insert(text.size() - 3, u',');
    if (text.size() > 7) text.insert(text.size() - 7, u',');
    return text;
}
} // namespace

QString formatFileSize(qint64 size, int level)
{
    const int digits = int(QString::number(size < 0 ? -size : size).size());
    const qint64 rounded = size + 512;
    if (digits > 6 * level && size > 1048575) {
        // Whole megabytes from about ten upwards; below that, and past 2 GB, two decimals.
        if (size >= 10485248 && size <= 2147483135)
            return QString::number(rounded / 1048576) + " " + unit("MB");
        return QString::asprintf("%.2f", double(rounded) / 1048576.0) + " " + unit("MB");
    }
    if (digits > 3 * level) return QString::number(rounded / 1024) + " " + unit("KB");
    return groupedDigits(size) + " " + unit("bytes");
}
