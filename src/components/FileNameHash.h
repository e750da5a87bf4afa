#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The name hash that keys a file in the thumbnail disk cache and the dimensions cache:
// hash A, the date digits, "F", hash B. A file whose date changes gets a new hash, so cached
// pictures and measurements of an older version are never reused.
//
// The hashes work on bytes. A name is taken as Windows-1252 bytes when every character has one
// (so names written on Windows hash as they always did), otherwise as UTF-8.
class FileNameHash
{
public:
    static QString of(const QString& fullFilename, const QDateTime& fileDate);

    static QByteArray nameBytes(const QString& name);
    static quint32 hashA(const QByteArray& bytes);
    static quint32 hashB(const QByteArray& bytes);
    // Empty for an invalid or zero date.
    static QString dateDigits(const QDateTime& fileDate);
    // Days since 1899-12-30 with the time of day as the fraction.
    static double toDayCount(const QDateTime& dateTime);
};
