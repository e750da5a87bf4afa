#pragma once

#include <QString>

#include "model/FileKind.h"

// One file as it travels between the controller, the file display, the display modes and the
// configuration window.
struct FileRecord
{
    qint32 fileId = -1;
    qint32 keyId = -1;
    QString filename;
    qint32 pathId = -1;
    QString path; // with a trailing separator
    QString fullFilename;
    QString originalExtension;
    FileKind fileKind = FileKind::Unknown;
    qint16 storageMethod = -1;
    bool isStored = false;
    bool isFalseExtension = false;
    qint16 loadScale = 1;
    qint32 zoom = -1;
};

// Empties every field but keyId.
void clearFileRecord(FileRecord& record);
