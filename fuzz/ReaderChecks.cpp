/*
 * Property checks for fuzzing the program's file readers. Each check takes the input bytes and
 * does one of two things: it writes them as the one file a reader expects in a per-process scratch
 * folder, or it hands them to a parser directly. It then reads them through the program's own
 * components, often writes the result back and reads it again with fresh objects, and answers
 * false through broken() when a round trip or an invariant fails. put() empties the scratch folder
 * first, so no file from an earlier input is seen. The checks share that folder and one
 * SilentMessages object, and checkNamed picks a check by name.
 */
#include "ReaderChecks.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include "catalogue/FavoritesLists.h"
#include "catalogue/FileDescriptions.h"
#include "catalogue/FileTables.h"
#include "catalogue/FormatCatalogue.h"
#include "components/ExifReader.h"
#include "components/ImageHeaderReader.h"
#include "components/ImageIO.h"
#include "components/PersistentStringMap.h"
#include "components/ThumbnailDiskCache.h"
#include "display/FrameCatalogue.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "session/CommandLine.h"

namespace ReaderChecks {
namespace {

// A private folder for the files the readers take, in memory when the system has /dev/shm so that
// the writers' flushes cost nothing.
QString scratch()
{
    // The lambda runs once per process. The pid in the name keeps parallel fuzzing processes
    // apart, and the trailing slash lets callers append file names directly.
    static const QString folder = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path = base + QStringLiteral("/kivro-fuzz-%1/").arg(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// The scratch folder emptied, then the one file of this input in it.
QString put(const QString& name, const QByteArray& bytes)
{
    QDir dir(scratch());
    // Deletes the earlier input's files, hidden ones too, including files a check wrote such as
    // saved.fvt. Subfolders are left in place.
    for (const QString& old : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(old);
    const QString path = scratch() + name;
    QFile file(path);
    // If the file cannot be opened, the path is still returned and the reader finds no file.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Says which property broke, for whoever looks at the crash.
bool broken(const QString& why)
{
    // NUL and CR are escaped so that the message stays readable as one line in the crash log.
    const QByteArray text = why.toUtf8().replace('\0', "\\0").replace('\r', "\\r");
    std::fprintf(stderr, "check failed: %s\n", text.constData());
    return false;
}

SilentMessages& silent()
{
    static SilentMessages messages;
    return messages;
}

// The data module as the program sets it up: pictures and videos are known formats.
struct Tables
{
    // Members are built in declaration order, which this relies on: formats refers to
    // settings.formats, and tables takes both.
    Tables()
    {
        settings.formats.ImageFormat = QStringLiteral("*.jpg;*.png;");
        settings.formats.VideoFormat = QStringLiteral("*.mp4;");
        tables.setDataFolder(scratch());
    }
    // Lists the full name of each favorites row in table order; checks compare these lists after a
    // reload.
    QStringList favoriteNames() const
    {
        QStringList names;
        for (int i = 0; i < tables.favoritesTable.count(); ++i)
            names << tables.fullNameOf(tables.favoritesTable.at(i));
        return names;
    }
    KivroSettings settings;
    FormatCatalogue formats{settings.formats};
    FileTables tables{formats, settings, silent()};
};

// Items each closed by ";", none empty.
bool isMaskList(const QString& list)
{
    // "*.a;*.b;" passes, while ";*.a;", "*.a;;*.b;" and "*.a" fail. An empty list passes.
    return list.isEmpty() || (list.endsWith(u';') && !list.startsWith(u';') && !list.contains(u";;"));
}

// "*.EXT" with nothing a mask treats specially in EXT.
bool isPlainExtensionMask(const QString& mask)
{
    // "*.jpg" passes; "*.", "*.j?g", "*.tar.gz" and "*.a b" fail.
    static const QString special = QStringLiteral("*?[];, /\\.");
    return mask.startsWith(u"*.") && mask.size() > 2 &&
           std::none_of(mask.begin() + 2, mask.end(),
                        [](QChar c) { return c.isSpace() || special.contains(c); });
}

} // namespace

// Parses, serialises and reparses the data, then requires every section and key of the first parse
// to be in the second with the same string. Keys that appear only in the second parse are not
// checked. A written value must also survive a save and reload.
bool iniRoundTripHolds(const QByteArray& bytes)
{
    IniFile first;
    first.loadFromData(bytes);
    IniFile second;
    second.loadFromData(first.toData());
    const QStringList sections = first.sections();
    for (const QString& section : sections) {
        if (!second.sectionExists(section)) return false;
        for (const QString& key : first.keys(section))
            if (!second.valueExists(section, key) ||
                second.readString(section, key) != first.readString(section, key))
                return false;
    }
    // The write check needs at least one section whose first key exists.
    if (!sections.isEmpty() && !first.keys(sections.front()).isEmpty()) {
        const QString section = sections.front();
        const QString key = first.keys(section).front();
        first.writeString(section, key, "v");
        IniFile third;
        third.loadFromData(first.toData());
        if (third.readString(section, key) != "v") return false;
    }
    return true;
}

bool favoritesLineHolds(const QString& line)
{
    // BLOB lines are accepted without further checks.
    if (line.startsWith(QLatin1String("BLOB#"), Qt::CaseInsensitive)) return true;
    const qsizetype slash = std::max(line.lastIndexOf('/'), line.lastIndexOf('\\'));
    const QString folder = line.left(slash + 1);
    const QString name = line.mid(slash + 1);
    // With the last separator at index s, the folder takes s+1 characters and the name the rest.
    // With none, s is -1, the folder is empty and the name is the whole line.
    if (folder.size() + name.size() != line.size()) return false;
    const qsizetype dot = name.lastIndexOf('.');
    // Upper-cased before it is cut to five characters: "ß" becomes "SS".
    const QString ext = dot < 0 ? QString() : name.mid(dot).toUpper().left(5);
    return ext.size() <= 5;
}

bool listRoundTripHolds(const QByteArray& bytes)
{
    const QStringList lines = TextFile::splitLines(bytes);
    if (!std::all_of(lines.begin(), lines.end(), favoritesLineHolds)) return false;
    return TextFile::splitLines(TextFile::joinLines(lines)) == lines;
}

// Loads the list, drops the rows it cannot give back, and requires no more rows than lines. It
// then saves the list, reloads it into a fresh data module and requires the same names in the same
// order. An empty result ends the check before any save.
bool favoritesListHolds(const QByteArray& bytes)
{
    Tables first;
    if (!first.tables.loadFavoritesFile(put("list.fvt", bytes), false)) return broken("not loaded");
    QStringList read = first.favoriteNames();
    // Rows the list format cannot give back: a name whose folder, trimmed as stored, starts with
    // "BLOB#" (its line reads as a BLOB line) and the name of a folder on the disk (folders in a
    // list are left out).
    read.removeIf([](const QString& name) {
        return name.startsWith(QLatin1String("BLOB#"), Qt::CaseInsensitive) ||
               (name.startsWith(u'/') && QFileInfo(name).isDir());
    });
    // Each row must come from a line of the file, so more rows than lines means rows were
    // invented.
    if (read.size() > TextFile::splitLines(bytes).size()) return broken("more rows than lines");
    if (read.isEmpty()) return true;
    const QString saved = scratch() + "saved.fvt";
    if (!first.tables.saveFavoritesFile(saved)) return broken("not saved");
    // A second Tables object ensures that nothing from the first load is carried over in memory.
    Tables second;
    if (!second.tables.loadFavoritesFile(saved, false)) return broken("saved list not loaded");
    if (second.favoriteNames() != read)
        return broken("read [" + read.join('|') + "] read again [" + second.favoriteNames().join('|') + "]");
    return true;
}

// The file is read from the program folder as formats.sdl. Every list it yields must be a
// well-formed mask list, and each plain extension listed must classify a file with that extension
// as a known kind.
bool formatsFileHolds(const QByteArray& bytes)
{
    put("formats.sdl", bytes);
    KivroSettings settings;
    FormatCatalogue formats(settings.formats);
    formats.setMessages(&silent());
    formats.setProgramFolder(scratch());
    formats.setDefaultFormats(false);
    const FormatSettings& f = settings.formats;
    for (const QString* list :
         {&f.ImageFormat, &f.VideoFormat, &f.SoundFormat, &f.TextFormat, &f.OfficeFormat}) {
        if (!isMaskList(*list)) return broken("not a mask list: " + *list);
        // mask.mid(1) drops the "*": for "*.heic" the name tested is "file.heic".
        for (const QString& mask : list->split(u';', Qt::SkipEmptyParts))
            if (isPlainExtensionMask(mask) && formats.fileKindOf("file" + mask.mid(1)) == FileKind::Unknown)
                return broken("listed but of no kind: " + mask);
    }
    // The false extensions stand as the file writes them, and come first: pictures whatever else.
    for (const QString& mask : formats.falseExtensions().split(u';', Qt::SkipEmptyParts))
        if (isPlainExtensionMask(mask) && formats.fileKindOf("file" + mask.mid(1)) != FileKind::Image)
            return broken("false extension not a picture: " + mask);
    return true;
}

// Finds the keys under [Descriptions] by reading the file as case-sensitive INI. For each of up to
// four keys, it reads the description, writes it back and reads it again. A key whose write is
// refused is skipped.
bool descriptionsHold(const QByteArray& bytes)
{
    const QString path = put("descrip.dat", bytes);
    IniFile file(path);
    file.setCaseSensitiveKeys(true);
    file.load();
    FileDescriptions descriptions(silent());
    descriptions.setPath(path);
    QStringList keys = file.keys(QStringLiteral("Descriptions"));
    // Capping at four keys bounds the work done per input.
    keys = keys.mid(0, 4);
    for (const QString& key : std::as_const(keys)) {
        const QStringList lines = descriptions.readDescriptionLines(key);
        if (!descriptions.writeDescriptionFromBox(key, lines)) continue; // not a key we store
        // A write that reported success must have left a path set.
        if (descriptions.path().isEmpty()) return broken("not written: " + key);
        const QStringList again = descriptions.readDescriptionLines(key);
        // A box of blank lines is stored as no description at all.
        if (again != lines && !(again.isEmpty() && lines.join(QString()).trimmed().isEmpty()))
            return broken("read [" + lines.join('|') + "] read again [" + again.join('|') + "]");
    }
    return true;
}

// Reads the known lists from bkmklist.dat and requires no empty item. It writes them, reads them
// with a second FavoritesLists over the same data module, and requires equal items.
bool knownListsHold(const QByteArray& bytes)
{
    put("bkmklist.dat", bytes);
    Tables data;
    FavoritesLists lists(data.tables, silent());
    if (!lists.readKnownLists()) return broken("not read");
    const QStringList items = lists.items();
    if (items.contains(QString())) return broken("an empty item");
    if (!lists.writeKnownLists()) return broken("not written");
    FavoritesLists again(data.tables, silent());
    if (!again.readKnownLists() || again.items() != items)
        return broken("read [" + items.join('|') + "] read again [" + again.items().join('|') + "]");
    return true;
}

// Every name read must be non-empty and trimmed. A non-empty list is then written to the same
// folder and read back unchanged by a fresh catalogue.
bool framesListHolds(const QByteArray& bytes)
{
    put(FrameCatalogue::ListFile, bytes);
    FrameCatalogue frames;
    frames.readFramesInUse(scratch());
    const QStringList names = frames.framesInUse();
    for (const QString& name : names)
        if (name.isEmpty() || name != name.trimmed()) return broken("untrimmed name: " + name);
    if (names.isEmpty()) return true;
    const QString folder = scratch();
    if (!frames.writeFramesInUse(folder)) return broken("not written");
    FrameCatalogue again;
    if (!again.readFramesInUse(folder) || again.framesInUse() != names)
        return broken("read [" + names.join('|') + "] read again [" + again.framesInUse().join('|') + "]");
    return true;
}

// Records the values of up to eight existing keys, then stores a new key. A new instance over the
// same folder must return the new value and every old value unchanged.
bool dimensionsCacheHolds(const QByteArray& bytes)
{
    PersistentStringMap cache;
    put(cache.cacheFilename(), bytes);
    cache.setCacheDirectory(scratch());
    IniFile file(cache.cacheFilePath());
    file.load();
    const QStringList keys = file.keys(QStringLiteral("Dimensions_Cache")).mid(0, 8);
    QStringList before;
    for (const QString& key : keys)
        before << cache.getValue(key);
    // With three keys read, the new key is "FRESH-KEY-3". An input key equal to it, ignoring case,
    // is skipped below, since storing the new key overwrote it.
    const QString fresh = QStringLiteral("FRESH-KEY-%1").arg(keys.size());
    if (!cache.setValue(fresh, QStringLiteral("640x480x24bit"))) return broken("not written");
    PersistentStringMap again;
    again.setCacheDirectory(cache.cacheDirectory());
    if (again.getValue(fresh) != QStringLiteral("640x480x24bit")) return broken("new value lost");
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].compare(fresh, Qt::CaseInsensitive) != 0 && again.getValue(keys[i]) != before[i])
            return broken(keys[i] + ": " + before[i] + " became " + again.getValue(keys[i]));
    return true;
}

// Reads the index and requires distinct, non-empty names whose count matches the cache, then
// writes it. The inner scope destroys the first cache before the second opens the same folder and
// must read the same lines.
bool thumbnailIndexHolds(const QByteArray& bytes)
{
    put(ThumbnailDiskCache::kIndexName, bytes);
    QStringList lines;
    {
        ThumbnailDiskCache cache;
        cache.setDirectory(scratch());
        lines = cache.indexLines();
        // removeDuplicates on a copy returns the number removed, so any nonzero result means a
        // name appears twice.
        if (QStringList(lines).removeDuplicates() != 0) return broken("a name twice: " + lines.join('|'));
        if (lines.contains(QString())) return broken("an empty name");
        if (cache.count() != lines.size()) return broken("count differs from the lines");
        if (!cache.writeIndex()) return broken("not written");
    }
    ThumbnailDiskCache again;
    again.setDirectory(scratch());
    if (again.indexLines() != lines)
        return broken("[" + lines.join('|') + "] read again [" + again.indexLines().join('|') + "]");
    return true;
}

// Stored bit depth must be between 0 and 64. Animation must be reported exactly when frame delays
// were found, and each delay must fit in 16 bits, the width of a GIF delay field.
bool imageHeaderHolds(const QByteArray& bytes)
{
    const int bits = ImageHeaderReader::storedBitsPerPixel(bytes);
    if (bits < 0 || bits > 64) return broken(QString("bits %1").arg(bits));
    QList<int> delays;
    const bool animated = ImageHeaderReader::gifFrameDelays(bytes, delays);
    if (animated != !delays.isEmpty()) return broken("animated without frames");
    return std::all_of(delays.begin(), delays.end(), [](int d) { return d >= 0 && d <= 0xFFFF; });
}

bool cameraDataHolds(const QByteArray& bytes)
{
    const Fallible<CameraData> read = ExifReader::loadFromData(bytes);
    // Input the reader rejects passes; only data it accepts must have Orientation from 0 to 8.
    if (!read) return true;
    return read.value.Orientation >= 0 && read.value.Orientation <= 8;
}

bool pileBitmapHolds(const QByteArray& bytes)
{
    ImageIO io;
    // The input is loaded as a file named ~pop.bmp. Input that fails to load, or loads as a null
    // image, passes; a loaded image must keep its size when converted to RGB32.
    const Fallible<QImage> loaded = io.loadFile(put("~pop.bmp", bytes), false, false);
    if (!loaded || loaded.value.isNull()) return true;
    const QImage pile = loaded.value.convertToFormat(QImage::Format_RGB32);
    return pile.size() == loaded.value.size();
}

// NUL bytes split the input into arguments, and the first becomes the daemon window: "w\0/x\0f"
// gives daemonWindow "w" and the arguments "/x" and "f". cmdArg1 must come out upper-cased. Any
// window id must be nonzero, fit in 32 bits and parse back from its decimal text to the same
// value.
bool commandLineHolds(const QByteArray& bytes)
{
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(part);
    const QString daemonWindow = arguments.isEmpty() ? QString() : arguments.takeFirst();
    const CommandLine line = CommandLine::parse(arguments, daemonWindow);
    if (line.cmdArg1 != line.cmdArg1.toUpper()) return broken("not upper-cased: " + line.cmdArg1);
    const std::optional<unsigned long> id = line.windowId();
    if (!id) return true;
    return *id != 0 && *id <= 0xFFFFFFFFul && CommandLine::parseWindowId(QString::number(*id)) == id;
}

Check checkNamed(const QString& name)
{
    // The table is built once. An unknown name yields nullptr, which FuzzTarget turns into an
    // abort on every input.
    static const QHash<QString, Check> checks = {
        {"inifile", iniRoundTripHolds},      {"textfile", listRoundTripHolds},
        {"favorites", favoritesListHolds},   {"formats", formatsFileHolds},
        {"descriptions", descriptionsHold},  {"knownlists", knownListsHold},
        {"frames", framesListHolds},         {"dimensions", dimensionsCacheHolds},
        {"imageheader", imageHeaderHolds},   {"cameradata", cameraDataHolds},
        {"pilebitmap", pileBitmapHolds},     {"commandline", commandLineHolds},
        {"thumbindex", thumbnailIndexHolds},
    };
    return checks.value(name, nullptr);
}

} // namespace ReaderChecks
