#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Plain text data files as the program writes and reads them: UTF-8 with CR LF line ends on
// writing; CR LF or LF on reading, and a line that is not valid UTF-8 is taken as Windows-1252,
// so lists written on Windows still load.
class TextFile
{
public:
    static bool readLines(const QString& path, QStringList& lines);
    static QStringList splitLines(const QByteArray& data);
    static QString decodeLine(const QByteArray& line);
    static QString decodeWindows1252(const QByteArray& bytes);

    static QByteArray joinLines(const QStringList& lines);
    // Atomic and flushed to the disk: a reader sees the old or the new file, never a part of it,
    // even after a crash; a full disk leaves the old file.
    static bool writeLines(const QString& path, const QStringList& lines);
    static bool writeAtomically(const QString& path, const QByteArray& data);
};
