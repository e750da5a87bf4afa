/*
 * Reads the fields of one file-list row: each accessor asks the model for the row's FileRow and
 * answers an empty value when there is none. Folder text comes from the resolver, and
 * fillFileRecord copies the row into a FileRecord with fixed view settings.
 */
#include "FileRows.h"

#include "components/FileTableModel.h"
#include "components/FolderResolver.h"

FileRows::FileRows(const FileTableModel& model, const FolderResolver& folders)
    : model_(model), folders_(folders)
{
}

int FileRows::recordCount() const
{
    // 0 while the model has no table loaded.
    return model_.table() ? model_.fileRowCount() : 0;
}

bool FileRows::hasFiles() const
{
    return model_.topLevelCount() > 0;
}

QModelIndex FileRows::findNodeByKeyId(int id) const
{
    return model_.findKey(id);
}

int FileRows::nodeKeyId(const QModelIndex& row) const
{
    return model_.keyOf(row);
}

QString FileRows::nodeFilename(const QModelIndex& row) const
{
    const FileRow* r = model_.fileRow(row);
    return r ? r->filename : QString();
}

QString FileRows::nodePath(const QModelIndex& row) const
{
    const FileRow* r = model_.fileRow(row);
    return r ? folders_.rowFolder(*r) : QString();
}

QString FileRows::nodeFullFilename(const QModelIndex& row) const
{
    const FileRow* r = model_.fileRow(row);
    // Folder and name are joined directly, relying on the resolved folder's trailing separator.
    return r ? folders_.rowFolder(*r) + r->filename : QString();
}

QDateTime FileRows::nodeFileDate(const QModelIndex& row) const
{
    const FileRow* r = model_.fileRow(row);
    return r ? r->FileDate : QDateTime();
}

QString FileRows::keyIdToFilename(int id) const
{
    return nodeFullFilename(findNodeByKeyId(id));
}

void FileRows::fillFileRecord(const QModelIndex& row, FileRecord& record) const
{
    const FileRow* r = model_.fileRow(row);
    if (!r) {
        clearFileRecord(record);
        return;
    }
    record.keyId = r->keyId;
    record.fileId = r->fileId;
    record.pathId = r->pathId;
    record.filename = r->filename;
    record.path = folders_.rowFolder(*r);
    record.fullFilename = record.path + record.filename;
    record.originalExtension = r->originalExtension;
    record.fileKind = frnTypeToFileKind(r->FRNFileType);
    record.storageMethod = qint16(r->storageMethod);
    // A storage method of -1 or below means not stored; the last three fields are set to the same
    // fixed values on every fill.
    record.isStored = record.storageMethod > -1;
    record.isFalseExtension = false;
    record.loadScale = 1;
    record.zoom = -1;
}
