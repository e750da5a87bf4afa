/*
 * Classifies file names by extension against the five format lists in the settings plus the
 * false-extension list, and rebuilds those lists from the formats file. setDefaultFormats reads
 * the numbered "Format" entries and decides for each whether it is supported: sound and video
 * entries by the detected playable extensions, other-file entries by the web-display test. It then
 * writes the joined masks back to the settings. fileKindOf matches against those lists, each
 * prepared once per list value, and caches the answer per extension both by text and by a packed
 * numeric key; any change to a list empties both caches. The false-extension and media lists are
 * each worked out once and kept.
 */
#include "FormatCatalogue.h"

#include <algorithm>
#include <vector>

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSet>
#include <QStringList>

#include "components/ImageFormats.h"
#include "platform/IniFile.h"
#include "platform/MediaExtensions.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"

namespace {
// One parsed formats-file entry; Extension holds the mask field in lower case, and kind is the
// number from kindOfKeyword.
struct FileFormat
{
    QString Description;
    QString Extension;
    int kind = 0;
    bool supported = false;
};

// Keyword -> kind: image 0, text 1, sound 2, video 3, other 4, custom 5.
int kindOfKeyword(const QString& word)
{
    // Compared in upper case, so "image" and "Image" match too; any other word gives -1, which the
    // loader treats as a malformed entry.
    const QString w = word.toUpper();
    if (w == "IMAGE") return 0;
    if (w == "TEXT") return 1;
    if (w == "SOUND") return 2;
    if (w == "VIDEO") return 3;
    if (w == "OFFICE") return 4;
    if (w == "CUSTOM") return 5;
    return -1;
}

// The extension as the plain text searches use it: from the last dot of the name part, upper
// case, dot included; empty when the name has none or ends in a bare dot.
QString plainExtension(const QString& fileName)
{
    const QString ext = FormatCatalogue::extensionOf(fileName);
    // extensionOf answers ".NOTHING" for a name without an extension, so only a name really ending
    // in ".NOTHING" keeps it: "a.nothing" gives ".NOTHING" but "readme" gives an empty string.
    return ext == QLatin1String(".NOTHING") && !fileName.toUpper().endsWith(ext) ? QString() : ext;
}
} // namespace

FormatCatalogue::FormatCatalogue(FormatSettings& settings) : settings_(settings) {}

void FormatCatalogue::setProgramFolder(const QString& folder)
{
    // An empty folder stays empty, so formatsFile becomes the bare relative "formats.sdl"; a
    // folder already ending in either separator is left as it is.
    programFolder_ = folder;
    if (!programFolder_.isEmpty() && !programFolder_.endsWith('/') && !programFolder_.endsWith('\\'))
        programFolder_ += '/';
}

MessageService& FormatCatalogue::messages() const
{
    // Without a service set through setMessages, the shared instance is used.
    return messages_ ? *messages_ : MessageService::instance();
}

QString FormatCatalogue::formatsFile() const
{
    return programFolder_ + "formats.sdl";
}

QString FormatCatalogue::extensionOf(const QString& fileName)
{
    // One pass from the end: the last dot, unless a folder separator comes first.
    qsizetype dot = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName.at(i);
        if (c == u'.') {
            dot = i;
            break;
        }
        if (c == u'/' || c == u'\\') break;
    }
    // Examples: "photo.jpg" gives ".JPG"; "name." and "readme" give ".NOTHING"; "a.b/readme" stops
    // at the "/" and also gives ".NOTHING".
    if (dot < 0 || dot == fileName.size() - 1) return QStringLiteral(".NOTHING");
    return QStringView(fileName).mid(dot).toString().toUpper();
}

bool FormatCatalogue::extensionInList(const QString& fileName, const QString& list)
{
    // The list is parsed anew on each call; fileKindOf keeps prepared lists instead.
    return ExtensionList(list).contains(fileName);
}

QString FormatCatalogue::builtInFalseExtensions()
{
    return QStringLiteral(
        "*.FRN;*.JFF;*.JTF;*.THM;*.JPE_;*.JPG_;*.PIC_;*.QTI;*.QIF;*.IMG_;*.PIX_;*.TMB;*.JPX_;");
}

QString FormatCatalogue::configurationFalseExtensions()
{
    return QStringLiteral("*.FRN;*.JFF;*.JTF;*.THM;*.JPE_;*.JPG_;*.PIC_;*.QTI;*.QIF;*.IMG_;*.PIX_;*.TMB;");
}

QString FormatCatalogue::falseExtensions() const
{
    // An empty kept list counts as not set, so setFalseExtensions with an empty string makes the
    // next call read the formats file again.
    if (falseExtensions_ && !falseExtensions_->isEmpty()) return *falseExtensions_;
    IniFile ini(formatsFile());
    QString list;
    // The file's list is upper-cased; a missing file, a failed load or an empty value falls back
    // to the built-in list.
    if (QFileInfo::exists(formatsFile()) && ini.load())
        list = ini.readString("Other", "False_Extensions").toUpper();
    if (list.isEmpty()) list = builtInFalseExtensions();
    falseExtensions_ = list;
    return list;
}

QString FormatCatalogue::readableImageFormats()
{
    return ImageFormats::supportedImageExtensions();
}

QString FormatCatalogue::specialImageFormats()
{
    return QStringLiteral(
        "*.EMF;*.WMF;*.CUR;*.XIF;*.ARW;*.CRW;*.CR2;*.DNG;*.NEF;*.RAW;*.PEF;*.RAF;*.X3F;*.BAY;"
        "*.ORF;*.MRW;*.SRF;*.DCR;*.CEL;*.PIC;*.PDD;*.PSP;*.PSPIMAGE;*.EPS;*.CUT;*.MAT;*.PIX;"
        "*.PWP;*.RLA;*.TTF;");
}

QString FormatCatalogue::getImageFormats(int selector) const
{
    switch (selector) {
    case 0:
        // Selector 0 is the readable formats followed by the false extensions, as
        // checkImageFormatSupported uses it; 3 is the false list alone; any other selector gives
        // an empty list.
        return readableImageFormats() + falseExtensions();
    case 1:
        return readableImageFormats();
    case 2:
        return specialImageFormats();
    case 3:
        return falseExtensions();
    default:
        return {};
    }
}

const ExtensionList& FormatCatalogue::prepared(int slot, const QString& list) const
{
    ExtensionList& current = prepared_[slot];
    // Copies of a setting share their data, so an unchanged list is mostly recognised without a compare.
    const QString& source = current.source();
    // A matching pointer and length means both strings share one buffer; only otherwise are the
    // texts compared. A slot that was never prepared is always rebuilt.
    const bool same =
        preparedReady_[slot] &&
        ((list.constData() == source.constData() && list.size() == source.size()) || list == source);
    if (!same) {
        current = ExtensionList(list);
        preparedReady_[slot] = true;
        // A rebuilt slot may change the answer for any extension, so both kind caches are emptied.
        kinds_.clear();
        kindsByKey_.clear();
    }
    return current;
}

quint64 FormatCatalogue::extensionKey(const QString& fileName)
{
    qsizetype dot = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const char16_t c = fileName.at(i).unicode();
        if (c == u'.') {
            dot = i;
            break;
        }
        if (c == u'/' || c == u'\\') break;
    }
    static const QString nothing = QStringLiteral(".NOTHING");
    const bool none = dot < 0 || dot == fileName.size() - 1;
    const QStringView ext = none ? QStringView(nothing) : QStringView(fileName).mid(dot);
    // Eight characters at seven bits each fill the low 56 bits, and the length goes in the top
    // byte, so extensions of different lengths never collide; longer or non-ASCII extensions get
    // 0, which callers treat as having no key.
    if (ext.size() > 8) return 0;
    // For ".JPG" the length 4 goes in at bit 56, then '.', 'J', 'P' and 'G' at bit offsets 0, 7,
    // 14 and 21.
    quint64 key = quint64(ext.size()) << 56;
    for (qsizetype i = 0; i < ext.size(); ++i) {
        char16_t c = ext[i].unicode();
        if (c >= 0x80) return 0;
        // Lower-case ASCII is folded to upper case so the key agrees with the upper-case text of
        // extensionOf: ".jpg" and ".JPG" give the same key.
        if (c >= u'a' && c <= u'z') c -= 32;
        key |= quint64(c) << (7 * i);
    }
    return key;
}

FileKind FormatCatalogue::fileKindOf(const QString& fileName) const
{
    // First match wins; the switches take no part, so a file of a disabled kind keeps its kind.
    const QString falseExt = falseExtensions();
    // Slot 0 is the false list, checked before the image list and also answering Image; the slot
    // order decides which kind wins when an extension appears in several lists.
    const QString* lists[6] = {&falseExt,
                               &settings_.ImageFormat,
                               &settings_.TextFormat,
                               &settings_.SoundFormat,
                               &settings_.VideoFormat,
                               &settings_.OfficeFormat};
    // Preparing every slot first lets a changed setting clear the caches before they are
    // consulted.
    for (int slot = 0; slot < 6; ++slot)
        prepared(slot, *lists[slot]);
    const quint64 key = extensionKey(fileName);
    // The key cache is tried first. The text cache answers extensions without a key and those
    // cached by text only, and a text hit is copied into the key cache.
    if (key)
        if (const auto known = kindsByKey_.constFind(key); known != kindsByKey_.constEnd()) return *known;
    const QString ext = extensionOf(fileName);
    if (const auto known = kinds_.constFind(ext); known != kinds_.constEnd()) {
        if (key) kindsByKey_.insert(key, *known);
        return *known;
    }
    static const FileKind kinds[6] = {FileKind::Image, FileKind::Image, FileKind::Text,
                                      FileKind::Sound, FileKind::Video, FileKind::CommonWindows};
    FileKind kind = FileKind::Unknown;
    for (int slot = 0; slot < 6; ++slot)
        if (prepared_[slot].containsExtension(ext)) {
            kind = kinds[slot];
            break;
        }
    // Both caches stop growing at 4096 entries, after which new extensions are matched on every
    // call; Unknown results are cached too.
    if (kinds_.size() < 4096) kinds_.insert(ext, kind);
    if (key && kindsByKey_.size() < 4096) kindsByKey_.insert(key, kind);
    return kind;
}

bool FormatCatalogue::isFileFalseExt(FileKind kind, const QString& fileName) const
{
    // Only image files can carry a false extension. The check is a plain text search for the
    // upper-case extension in the upper-cased false list, and a name without an extension never
    // matches.
    if (kind != FileKind::Image) return false;
    const QString ext = plainExtension(fileName);
    return !ext.isEmpty() && falseExtensions().toUpper().contains(ext);
}

bool FormatCatalogue::checkFormatSupported(const QString& fileName) const
{
    const FileKind kind = fileKindOf(fileName);
    // Supported means either a false image extension or a kind found in any of the lists.
    return isFileFalseExt(kind, fileName) || kind != FileKind::Unknown;
}

bool FormatCatalogue::checkImageFormatSupported(const QString& fileName, bool excludeSpecial) const
{
    const QString ext = plainExtension(fileName);
    // The extension is searched as text in the upper-cased readable-plus-false list; with
    // excludeSpecial, an extension also found in the special list is refused.
    if (ext.isEmpty() || !getImageFormats(0).toUpper().contains(ext)) return false;
    return !excludeSpecial || !specialImageFormats().contains(ext);
}

QString FormatCatalogue::getCurrentFilter() const
{
    // Lists are joined in the order image, video, sound, text, office. A switch that is on adds
    // its list even when that list is empty, and "*.*" is answered only when every switch is off.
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

bool FormatCatalogue::ignoreFileType(const QString& fileName) const
{
    // Shortcut files are always ignored, whatever ShowTHBFiles says.
    if (fileName.endsWith(QLatin1String(".LNK"), Qt::CaseInsensitive)) return true;
    // Most names have no "_" at all, which a plain search finds fastest.
    return !settings_.ShowTHBFiles && fileName.contains(u'_') &&
           (fileName.contains(QLatin1String("_THB."), Qt::CaseInsensitive) ||
            fileName.contains(QLatin1String("_THB_"), Qt::CaseInsensitive));
}

QString FormatCatalogue::registeredMediaKey()
{
    return QStringLiteral("SOFTWARE\\Tolvan\\Kivro\\MCI Extensions");
}

QString FormatCatalogue::detectMediaExtensions() const
{
    if (mciExtensions_) return *mciExtensions_;
    QString list = MediaExtensions::playable();
    Registry store;
    // Registered names are added as lower-case "*.name;" masks after the playable ones, skipping
    // names already listed; without the key only the playable list is used.
    if (store.keyExists("\\" + registeredMediaKey()) && store.openKey("\\" + registeredMediaKey(), false)) {
        for (const QString& name : store.valueNames()) {
            const QString mask = "*." + name.toLower() + ";";
            if (!name.isEmpty() && !list.contains(mask)) list += mask;
        }
    }
    mciExtensions_ = list;
    return list;
}

// The media stack picks its demuxer by content, so an extension plays when the system's MIME
// database gives it an audio or video type that the stack already plays under another extension
// (".oga" is "audio/ogg", whose ".ogg" FFmpeg names). Such extensions are registered in the store
// and take part from the next rebuild of the lists in a later run.
int FormatCatalogue::registerPlayableExtensions(const QStringList& extensions) const
{
    const QString& playable = MediaExtensions::playable();
    QMimeDatabase mimes;
    Registry store;
    int count = 0;
    for (const QString& ext : extensions) {
        // The dummy base name "x." makes the MIME database judge by extension alone; a type counts
        // only when one of its own suffixes is already in the playable list.
        for (const QMimeType& type : mimes.mimeTypesForFileName("x." + ext)) {
            const QString name = type.name();
            if (!name.startsWith("audio/") && !name.startsWith("video/")) continue;
            const QStringList suffixes = type.suffixes();
            const bool handled = std::any_of(suffixes.begin(), suffixes.end(), [&](const QString& s) {
                return playable.contains("*." + s.toLower() + ";");
            });
            // The first qualifying type is written as the extension's value and ends the search
            // for that extension, so each extension is counted at most once; a failed open or
            // write goes on to the next type.
            if (handled && store.openKey("\\" + registeredMediaKey(), true) && store.writeString(ext, name)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

bool FormatCatalogue::setDefaultFormats(bool multimediaTest)
{
    std::vector<FileFormat> formats;
    const QString file = formatsFile();
    const bool exists = QFileInfo::exists(file);
    if (!exists) {
        messages().warn("The supported formats file, " + file +
                        ", cannot be located!  Please reinstall Kivro!");
    } else {
        IniFile ini(file);
        ini.load();
        const QString mci = detectMediaExtensions();
        std::optional<bool> webDisplay; // the display is created once for all "TEST" entries
        auto canShowWeb = [&] {
            if (!webDisplay) webDisplay = canCreateWebDisplay && canCreateWebDisplay();
            return *webDisplay;
        };
        // Entries are read as "Format1" to "Format200", stopping early at a value of "END"; each
        // is split on "#" into mask, description, kind keyword and support flag.
        for (int i = 1; i <= 200; ++i) {
            const QString value = ini.readString("Formats", "Format" + QString::number(i));
            if (value.toUpper() == "END") break;
            const QStringList fields = value.split('#');
            const int kind = fields.size() >= 4 ? kindOfKeyword(fields[2]) : -1;
            // A malformed entry asks the user: No stops reading and keeps the entries read so far,
            // while Yes skips only this entry.
            if (kind < 0) {
                const auto answer = messages().show(
                    MessageService::Warning,
                    "An error was encountered reading a file format from your supported format list file, " +
                        file + "!  Please reinstall Kivro!  Continue loading formats?",
                    MessageService::Buttons(MessageService::Yes) | MessageService::No);
                if (answer == MessageService::No) break;
                continue;
            }
            // Custom entries take part in no list.
            if (kind == 5) continue;
            FileFormat f;
            f.Extension = fields[0].toLower();
            f.Description = fields[1];
            f.kind = kind;
            const QString support = fields[3].toUpper();
            switch (kind) {
            case 0:
            case 1:
                f.supported = true;
                break;
            case 2:
            case 3:
                // Sound and video count as supported when flagged "TRUE", or when the lower-case
                // mask field occurs as text in the detected media list; for example, "*.ogg" is
                // found in a list holding "*.ogg;".
                f.supported = support == "TRUE" || (!f.Extension.isEmpty() && mci.contains(f.Extension));
                break;
            case 4:
                // Other files need "TRUE", or "TEST" together with a web display that can be
                // created; canShowWeb asks canCreateWebDisplay only on the first TEST entry and
                // reuses that answer, and an unset callback counts as no.
                f.supported = support == "TRUE" || (support == "TEST" && canShowWeb());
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
            QStringList unsupported;
            // Only unsupported entries whose field starts with "*." and holds more than that
            // prefix are polled, with the "*." stripped, so "*.oga" becomes "oga".
            for (const FileFormat& f : formats)
                if (!f.supported && f.Extension.startsWith("*.") && f.Extension.size() > 2)
                    unsupported << f.Extension.mid(2);
            // The poll does not change this run's lists; they are built below from the answers
            // already decided.
            const int count = registerPlayableExtensions(unsupported);
            if (count > 0)
                messages().inform("Support for " + QString::number(count) + " files was updated!");
            else
                messages().inform("No multimedia formats needed updating!");
        }
    }

    QString lists[5];
    for (const FileFormat& f : formats) {
        if (!f.supported) continue;
        // A mask field may hold several masks ("*.jpg;*.jpeg"); blank ones add nothing, so the
        // list never gets an empty item.
        for (const QString& mask : f.Extension.split(u';')) {
            const QString item = mask.trimmed();
            if (!item.isEmpty()) lists[f.kind] += item + ";";
        }
    }
    // When the formats file is missing, all five lists are set empty, since nothing was read.
    settings_.ImageFormat = lists[0];
    settings_.TextFormat = lists[1];
    settings_.SoundFormat = lists[2];
    settings_.VideoFormat = lists[3];
    settings_.OfficeFormat = lists[4];
    return exists;
}
