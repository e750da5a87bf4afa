#pragma once

#include <QString>

// The kind of a file. The file tables store it as an FRN code whose order differs (3 video,
// 4 sound); convert with frnTypeToFileKind / fileKindToFrnType.
enum class FileKind : quint8
{
    Image,
    Text,
    Sound,
    Video,
    CommonWindows,
    Custom,
    Other,
    Unknown,
};

FileKind frnTypeToFileKind(int frnType);
int fileKindToFrnType(FileKind kind); // -1 for Unknown
// "Image file" ... "Unknown file"; the plural adds an "s" only while the texts are untranslated.
QString fileKindText(FileKind kind, bool plural = false);
