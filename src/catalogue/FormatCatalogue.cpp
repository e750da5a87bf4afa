#include "FormatCatalogue.h"

#include <vector>

#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringList>

#include "components/TIEFunctions.h"
#include "platform/IniFile.h"
#include "platform/MediaExtensions.h"
#include "platform/MessageService.h"

namespace {
struct TFileFormat
{
    QString Description;
    QString Extension;
    int kind = 0;
    bool supported = false;
};

// Keyword -> kind: image 0, text 1, sound 2, video 3, other 4, custom 5.
int kindOfKeyword(const QString& word)
{
    const QString w = word.toUpper();
    if (w == "IMAGE") return 0;
    if (w == "TEXT") return 1;
    if (w == "SOUND") return 2;
    if (w == "VIDEO") return 3;
    if (w == "OFFICE") return 4;
    if (w == "CUSTOM") return 5;
    return -1;
}
} // namespace

FormatCatalogue::FormatCatalogue(FormatSettings& settings) : settings_(settings) {}

void FormatCatalogue::setProgramFolder(const QString& folder)
{
    programFolder_ = folder;
    if (!programFolder_.isEmpty() && !programFolder_.endsWith('/') && !programFolder_.endsWith('\\'))
        programFolder_ += '/';
}

MessageService& FormatCatalogue::messages() const
{
    return messages_ ? *messages_ : MessageService::instance();
}

QString FormatCatalogue::formatsFile() const
{
    return programFolder_ + "formats.sdl";
}

QString FormatCatalogue::extensionOf(const QString& fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot < slash || dot == fileName.size() - 1)
        return QStringLiteral(".NOTHING");
    return fileName.mid(dot).toUpper();
}

bool FormatCatalogue::ExtensionInList(const QString& fileName, const QString& list)
{
    QString l = list;
    l.replace(',', ';');
    if (l == "*.*" || l == "*.*;")
        return true;
    // A plain text search, so the tail of a listed extension matches too (".PG" in "*.JPG;").
    return (l.toUpper() + ";").contains(extensionOf(fileName) + ";");
}

QString FormatCatalogue::builtInFalseExtensions()
{
    return QStringLiteral("*.FRN;*.JFF;*.JTF;*.THM;*.JPE_;*.JPG_;*.PIC_;*.QTI;*.QIF;*.IMG_;*.PIX_;*.TMB;*.BAK;");
}

QString FormatCatalogue::configurationFalseExtensions()
{
    return QStringLiteral("*.FRN;*.JFF;*.JTF;*.THM;*.JPE_;*.JPG_;*.PIC_;*.QTI;*.QIF;*.IMG_;*.PIX_;*.TMB;");
}

QString FormatCatalogue::falseExtensions() const
{
    if (falseExtensions_ && !falseExtensions_->isEmpty())
        return *falseExtensions_;
    IniFile ini(formatsFile());
    QString list;
    if (QFileInfo::exists(formatsFile()) && ini.load())
        list = ini.readString("Other", "False_Extensions").toUpper();
    if (list.isEmpty())
        list = builtInFalseExtensions();
    falseExtensions_ = list;
    return list;
}

QString FormatCatalogue::readableImageFormats()
{
    return TIEFunctions::SupportedImageExtensions();
}

QString FormatCatalogue::specialImageFormats()
{
    return QStringLiteral("*.EMF;*.WMF;*.CUR;*.XIF;*.ARW;*.CRW;*.CR2;*.DNG;*.NEF;*.RAW;*.PEF;*.RAF;*.X3F;*.BAY;"
                          "*.ORF;*.MRW;*.SRF;*.DCR;*.CEL;*.PIC;*.PDD;*.PSP;*.PSPIMAGE;*.EPS;*.CUT;*.MAT;*.PIX;"
                          "*.PWP;*.RLA;*.TTF;");
}

QString FormatCatalogue::GetImageFormats(int selector) const
{
    switch (selector) {
    case 0: return readableImageFormats() + falseExtensions();
    case 1: return readableImageFormats();
    case 2: return specialImageFormats();
    case 3: return falseExtensions();
    default: return {};
    }
}

int FormatCatalogue::getfrntype(const QString& fileName) const
{
    if (ExtensionInList(fileName, falseExtensions()))
        return 0;
    if (ExtensionInList(fileName, settings_.ImageFormat))
        return 0;
    if (ExtensionInList(fileName, settings_.TextFormat))
        return 1;
    if (ExtensionInList(fileName, settings_.SoundFormat))
        return 2;
    if (ExtensionInList(fileName, settings_.VideoFormat))
        return 3;
    if (ExtensionInList(fileName, settings_.OfficeFormat))
        return 4;
    return 7;
}

bool FormatCatalogue::IsFileFalseExt(int kind, const QString& fileName) const
{
    if (kind != 0)
        return false;
    const QString ext = extensionOf(fileName);
    return ext != ".NOTHING" && falseExtensions().toUpper().contains(ext);
}

bool FormatCatalogue::checkformatsupported(const QString& fileName) const
{
    const int kind = getfrntype(fileName);
    return IsFileFalseExt(kind, fileName) || kind != 7;
}

bool FormatCatalogue::CheckImageFormatSupported(const QString& fileName, bool excludeSpecial) const
{
    const QString ext = extensionOf(fileName);
    if (!GetImageFormats(0).toUpper().contains(ext))
        return false;
    return !excludeSpecial || !specialImageFormats().contains(ext);
}

QString FormatCatalogue::GetCurrentFilter() const
{
    QString filter;
    if (settings_.ImageOn) filter += settings_.ImageFormat;
    if (settings_.VideoOn) filter += settings_.VideoFormat;
    if (settings_.SoundOn) filter += settings_.SoundFormat;
    if (settings_.TextOn) filter += settings_.TextFormat;
    if (settings_.OfficeOn) filter += settings_.OfficeFormat;
    const bool anyOn =
        settings_.ImageOn || settings_.VideoOn || settings_.SoundOn || settings_.TextOn || settings_.OfficeOn;
    return anyOn ? filter : QStringLiteral("*.*");
}

bool FormatCatalogue::IgnoreFileType(const QString& fileName) const
{
    const QString upper = fileName.toUpper();
    if (extensionOf(upper) == ".LNK")
        return true;
    return !settings_.ShowTHBFiles && (upper.contains("_THB.") || upper.contains("_THB_"));
}

QString FormatCatalogue::DetectMCISupportedFIles() const
{
    return MediaExtensions::playable();
}

bool FormatCatalogue::SetDefaultFormats(bool multimediaTest)
{
    std::vector<TFileFormat> formats;
    const QString file = formatsFile();
    const bool exists = QFileInfo::exists(file);
    if (!exists) {
        messages().warn("The supported formats file, " + file + ", cannot be located!  Please reinstall Kivro!");
    } else {
        IniFile ini(file);
        ini.load();
        const QString mci = DetectMCISupportedFIles();
        for (int i = 1; i <= 200; ++i) {
            const QString value = ini.readString("Formats", "Format" + QString::number(i));
            if (value.toUpper() == "END")
                break;
            const QStringList fields = value.split('#');
            const int kind = fields.size() >= 4 ? kindOfKeyword(fields[2]) : -1;
            if (kind < 0) {
                const auto answer = messages().show(
                    MessageService::Warning,
                    "An error was encountered reading a file format from your supported format list file, " +
                        file + "!  Please reinstall Kivro!  Continue loading formats?",
                    MessageService::Buttons(MessageService::Yes) | MessageService::No);
                if (answer == MessageService::No)
                    break;
                continue;
            }
            if (kind == 5)
                continue;
            TFileFormat f;
            f.Extension = fields[0].toLower();
            f.Description = fields[1];
            f.kind = kind;
            const QString support = fields[3].toUpper();
            switch (kind) {
            case 0:
            case 1: f.supported = true; break;
            case 2:
            case 3: f.supported = support == "TRUE" || (!f.Extension.isEmpty() && mci.contains(f.Extension)); break;
            case 4:
                f.supported = support == "TRUE" || (support == "TEST" && canCreateWebDisplay && canCreateWebDisplay());
                break;
            }
            formats.push_back(f);
        }
    }

    if (multimediaTest) {
        const auto answer = messages().show(
            MessageService::Information,
            "This process will poll the formats support by your system and add any extensions that are not "
            "presently registered.",
            MessageService::Buttons(MessageService::Ok) | MessageService::Cancel);
        if (answer == MessageService::Ok) {
            // The media stack plays whatever FFmpeg demuxes; nothing is registered per extension, so
            // an entry the media stack does not know stays unsupported.
            messages().inform("No multimedia formats needed updating!");
        }
    }

    QString lists[5];
    for (const TFileFormat& f : formats)
        if (f.supported)
            lists[f.kind] += f.Extension + ";";
    settings_.ImageFormat = lists[0];
    settings_.TextFormat = lists[1];
    settings_.SoundFormat = lists[2];
    settings_.VideoFormat = lists[3];
    settings_.OfficeFormat = lists[4];
    return exists;
}
