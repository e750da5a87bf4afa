#pragma once

#include <QString>
#include <QStringList>

// The orders in which a batch of found files is added to a Favorites List.
enum class FileSortKey
{
    filename,
    Folder,
    FileSize,
    FileDate,
    FileType
};

class FileSortOrder
{
public:
    // Names without their folders in natural order: runs of digits compare by value (leading
    // zeros ignored), other runs as text without regard to case. Negative, zero or positive.
    static int naturalCompare(const QString& a, const QString& b);

    // Sorts full file names in place; equal keys keep their order. Size and date are read from
    // disk once per file (a missing file has size -1 and the earliest date).
    static void sort(QStringList& fullNames, FileSortKey key, bool ascending);
};
