#include "FileRecord.h"

#include <QCoreApplication>

TFileKind frnTypeToFileKind(int frnType)
{
    switch (frnType) {
    case 1:
        return fkImage;
    case 2:
        return fkText;
    case 3:
        return fkVideo;
    case 4:
        return fkSound;
    case 5:
        return fkCommonWindows;
    case 8:
        return fkCustom;
    case 9:
        return fkOther;
    default:
        return fkUnknown;
    }
}

int fileKindToFrnType(int kind)
{
    switch (kind) {
    case fkImage:
        return 1;
    case fkText:
        return 2;
    case fkSound:
        return 4;
    case fkVideo:
        return 3;
    case fkCommonWindows:
        return 5;
    case fkCustom:
        return 8;
    case fkOther:
        return 9;
    default:
        return -1;
    }
}

QString fileKindText(int kind, bool plural)
{
    static const char* const texts[] = {"Image file",          "Text file",   "Sound file", "Video file",
                                        "Common Windows file", "Custom file", "Other file", "Unknown file"};
    const int k = kind >= 0 && kind <= 7 ? kind : 7;
    const QString text = QCoreApplication::translate("TFileKind", texts[k]);
    if (plural && QCoreApplication::translate("TFileKind", texts[0]) == QLatin1String("Image file"))
        return text + "s";
    return text;
}

void clearFileRecord(FileRecord& r)
{
    const qint32 key = r.keyId;
    r = FileRecord{};
    r.keyId = key;
}
