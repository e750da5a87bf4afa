#pragma once

#include <QString>

// The kind of a file. The file tables store it as an FRN code whose order differs (3 video,
// 4 sound); convert with frnTypeToFileKind / fileKindToFrnType.
enum TFileKind : quint8
{
    fkImage = 0,
    fkText = 1,
    fkSound = 2,
    fkVideo = 3,
    fkCommonWindows = 4,
    fkCustom = 5,
    fkOther = 6,
    fkUnknown = 7,
};

TFileKind frnTypeToFileKind(int frnType);
int fileKindToFrnType(int kind);
// "Image file" ... "Unknown file"; the plural adds an "s" only while the texts are untranslated.
QString fileKindText(int kind, bool plural = false);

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
    TFileKind FileKind = fkUnknown;
    qint16 storageMethod = -1;
    bool isStored = false;
    bool isFalseExtension = false;
    qint16 loadScale = 1;
    qint32 zoom = -1;
};

// Empties every field but keyId.
void clearFileRecord(FileRecord& record);
