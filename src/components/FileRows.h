#pragma once

#include <QDateTime>
#include <QModelIndex>
#include <QString>

#include "model/FileRecord.h"

class FileTableModel;
class FolderResolver;

// What a row of the file list holds, read through the model with its folder resolved. A group row
// or an invalid index reads as no file: key -1 and empty texts.
class FileRows
{
public:
    FileRows(const FileTableModel& model, const FolderResolver& folders);

    int recordCount() const;
    bool hasFiles() const;
    QModelIndex findNodeByKeyId(int id) const;
    int nodeKeyId(const QModelIndex& row) const;
    QString nodeFilename(const QModelIndex& row) const;
    QString nodePath(const QModelIndex& row) const; // resolved, with a trailing separator
    QString nodeFullFilename(const QModelIndex& row) const;
    QDateTime nodeFileDate(const QModelIndex& row) const; // invalid when none
    QString keyIdToFilename(int id) const;
    // No file clears the record but keeps its key.
    void fillFileRecord(const QModelIndex& row, FileRecord& record) const;

private:
    const FileTableModel& model_;
    const FolderResolver& folders_;
};
