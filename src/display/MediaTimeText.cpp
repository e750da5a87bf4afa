/*
 * Formats media times for the panel's caption; negative values count as zero and span joins two
 * times.
 */
#include "MediaTimeText.h"

namespace {
QString twoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
} // namespace

QString MediaTimeText::time(qint64 value, Format format)
{
    if (value < 0) value = 0;
    switch (format) {
    case Format::Milliseconds: {
        // The value counts milliseconds: 95000 is 95 seconds, shown as "1:35".
        const qint64 seconds = value / 1000;
        return QString::number(seconds / 60) + ':' + twoDigits(seconds % 60);
    }
    case Format::HoursMinutesSeconds: {
        // Here the value counts seconds: 3725 gives "1:02:05" and 125 gives "02:05".
        const qint64 hours = value / 3600, minutes = value / 60 % 60, seconds = value % 60;
        const QString ms = twoDigits(minutes) + ':' + twoDigits(seconds);
        return hours > 0 ? QString::number(hours) + ':' + ms : ms;
    }
    case Format::Frames:
        return QString::number(value);
    }
    return {};
}

QString MediaTimeText::span(qint64 position, qint64 length, Format format)
{
    QString text = time(position, format) + " / " + time(length, format);
    if (format == Format::Frames) text += " frames";
    return text;
}
