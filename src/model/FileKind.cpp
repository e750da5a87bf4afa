/*
 * Converts between the stored FRN type codes and FileKind, and names each kind for display.
 */
#include "FileKind.h"

#include <QCoreApplication>

// Codes 6 and 7, and any code outside the listed ones, read as Unknown.
FileKind frnTypeToFileKind(int frnType)
{
    switch (frnType) {
    case 1:
        return FileKind::Image;
    case 2:
        return FileKind::Text;
    case 3:
        return FileKind::Video;
    case 4:
        return FileKind::Sound;
    case 5:
        return FileKind::CommonWindows;
    case 8:
        return FileKind::Custom;
    case 9:
        return FileKind::Other;
    default:
        return FileKind::Unknown;
    }
}

// Each known kind maps back to the code it was read from, so the two functions round-trip; only
// Unknown gives -1.
int fileKindToFrnType(FileKind kind)
{
    switch (kind) {
    case FileKind::Image:
        return 1;
    case FileKind::Text:
        return 2;
    case FileKind::Sound:
        return 4;
    case FileKind::Video:
        return 3;
    case FileKind::CommonWindows:
        return 5;
    case FileKind::Custom:
        return 8;
    case FileKind::Other:
        return 9;
    case FileKind::Unknown:
        break;
    }
    return -1;
}

QString fileKindText(FileKind kind, bool plural)
{
    static const char* const texts[] = {"Image file",          "Text file",   "Sound file", "Video file",
                                        "Common Windows file", "Custom file", "Other file", "Unknown file"};
    // texts follows the enum's order, so the kind's value indexes it directly; e.g. Sound (2)
    // gives "Sound file".
    const QString text = QCoreApplication::translate("TFileKind", texts[static_cast<int>(kind)]);
    // texts[0] translating to itself shows that English texts are in use.
    if (plural && QCoreApplication::translate("TFileKind", texts[0]) == QLatin1String("Image file"))
        return text + "s";
    return text;
}
