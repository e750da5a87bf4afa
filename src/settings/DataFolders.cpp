/*
 * Settles which folders the program works in and finds a starting folder of pictures. start()
 * reads the stored program and data folders from the registry, restores the caller's key, and
 * hands the data path to readDataFolder(), which falls back through getDatapath() and creates the
 * result. folder() then maps each Kind onto the data folder, the program folder, the cache or a
 * standard folder. getDefaultDir() searches several places for names matching "*.jp*". Messages go
 * to the injected MessageService, or to the shared instance when none was given.
 */
#include "DataFolders.h"

#include <vector>

#include <QDir>
#include <QFileInfo>

#include "model/SettingsTable.h"
#include "platform/DirectoryListing.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"
#include "platform/StandardFolders.h"

namespace {
const char* const kKivroKey = "\\SOFTWARE\\Tolvan\\Kivro";

bool isFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// True when the folder already exists, or when mkpath creates it and it then reads as a folder; an
// empty path is always false.
bool makeFolder(const QString& folder)
{
    return isFolder(folder) || (!folder.isEmpty() && QDir().mkpath(folder) && isFolder(folder));
}

// Counts the listing entries whose names match "*.jp*". A folder that cannot be listed counts as
// 0, the same as one without pictures.
int pictureCount(const QString& folder)
{
    std::vector<DirEntry> entries;
    if (!DirectoryListing::list(folder, entries)) return 0;
    int count = 0;
    for (const DirEntry& e : entries)
        if (DirectoryListing::matchesMask(e.name, "*.jp*")) ++count;
    return count;
}

bool holdsPicture(const QString& folder)
{
    return pictureCount(folder) > 0;
}

// Sub-folders in listing order. Hidden ones are left out, as a plain folder listing would.
bool subFolders(const QString& folder, QStringList& out)
{
    std::vector<DirEntry> entries;
    if (!DirectoryListing::list(folder, entries)) return false;
    for (const DirEntry& e : entries)
        if (e.isDir && !e.isHidden) out << folder + e.name + '/';
    return true;
}
} // namespace

// The system picture folders start as the two usual distribution wallpaper folders;
// setSystemPictureFolders() replaces them.
DataFolders::DataFolders(MessageService* messages)
    : messages_(messages), systemPictureFolders_({"/usr/share/backgrounds/", "/usr/share/wallpapers/"})
{
}

MessageService& DataFolders::messages() const
{
    return messages_ ? *messages_ : MessageService::instance();
}

void DataFolders::setExecutableFolder(const QString& folder)
{
    executableFolder_ = StandardFolders::withSlash(folder);
}

void DataFolders::setSystemPictureFolders(const QStringList& folders)
{
    systemPictureFolders_.clear();
    for (const QString& f : folders)
        systemPictureFolders_ << StandardFolders::withSlash(f);
}

QString DataFolders::executableFolder() const
{
    return executableFolder_.isEmpty() ? StandardFolders::executableFolder() : executableFolder_;
}

void DataFolders::setDataFolder(const QString& folder)
{
    dataFolder_ = StandardFolders::withSlash(folder);
}

bool DataFolders::start(Registry& registry)
{
    // The caller may have a key open; leave it open as it was.
    const QString previous = registry.currentKey();
    QString storedDataPath;
    // Opened without creating it; when the key is absent, both values stay empty and
    // readDataFolder() falls back.
    if (registry.openKey(kKivroKey, false)) {
        kivroDirectory_ = registry.readString(SettingsTable::nameOf(&KivroSettings::KivroDirectory));
        storedDataPath = registry.readString(SettingsTable::nameOf(&KivroSettings::DataPath));
    }
    // The saved name is reopened with a leading backslash, the same absolute form kKivroKey uses;
    // with no previous key the store is left closed.
    if (previous.isEmpty())
        registry.closeKey();
    else
        registry.openKey("\\" + previous, false);
    return readDataFolder(storedDataPath);
}

bool DataFolders::readDataFolder(const QString& storedDataPath)
{
    QString folder = storedDataPath;
    if (folder.isEmpty()) folder = getDatapath({}, false);
    if (folder.isEmpty()) folder = defaultKivroDataFolder();
    // Trace: the first folder fails at asked 0 and the user is asked once, failing again at 1 and
    // 2 asks twice more, and a fourth failure at asked 3 gives false. That makes three prompts at
    // most.
    for (int asked = 0; !makeFolder(folder); ++asked) {
        if (asked == 3) return false;
        folder = getDatapath({}, true);
    }
    setDataFolder(folder);
    return true;
}

QString DataFolders::getDatapath(const QString& proposed, bool ask)
{
    QString result;
    // Order of preference: the proposal, then an existing data folder of either sibling product,
    // then the program's own default. Only the default is created when missing.
    if (isFolder(proposed))
        result = proposed;
    else if (isFolder(frondelDataFolder()))
        result = frondelDataFolder();
    else if (isFolder(QuilletDataFolder()))
        result = QuilletDataFolder();
    else if (makeFolder(defaultKivroDataFolder()))
        result = defaultKivroDataFolder();
    // The dialog opens on every explicit request, but otherwise only when no candidate ended up as
    // an existing folder. Cancel, or no callback, keeps the result as it was.
    if ((ask || !isFolder(result)) && showDataFolderDialog) {
        if (const std::optional<QString> chosen = showDataFolderDialog(result)) result = *chosen;
    }
    return StandardFolders::withSlash(result);
}

QString DataFolders::standardDataFolder(const QString& product) const
{
    QString base = StandardFolders::localData();
    if (base.isEmpty()) base = executableFolder();
    // Without a local data folder, the executable's folder becomes the base, so the data folders
    // then sit beside the program.
    return base + "Tolvan/" + product + '/';
}

QString DataFolders::defaultKivroDataFolder() const
{
    return standardDataFolder("Kivro");
}

QString DataFolders::frondelDataFolder() const
{
    return standardDataFolder("Frondel");
}

QString DataFolders::QuilletDataFolder() const
{
    return standardDataFolder("Quillet");
}

QString DataFolders::programFolder() const
{
    if (!kivroDirectory_.isEmpty()) return StandardFolders::withSlash(kivroDirectory_);
    // The build tree copies the shipped files beside the executable; an install keeps them in
    // <prefix>/share/kivro beside <prefix>/bin.
    const QString exe = executableFolder();
    // formats.sdl marks the build-tree layout. Without it, an executable in /opt/x/bin/ gives
    // /opt/x/share/kivro/.
    if (QFileInfo::exists(exe + "formats.sdl")) return exe;
    return StandardFolders::withSlash(QDir::cleanPath(exe + "../share/kivro"));
}

QString DataFolders::folder(int kind) const
{
    switch (kind) {
    case ProgramFolder:
        return programFolder();
    case CacheFolder: {
        // The cache lives under local application data on Windows; thrown-away data belongs in the
        // XDG cache folder here, so that is the base.
        QString base = StandardFolders::cache();
        // Each empty answer falls back to the next base, and finally to the data folder, so the
        // cache path is not rooted at "/" while any base is known.
        if (base.isEmpty()) base = StandardFolders::temp();
        if (base.isEmpty()) base = dataFolder_;
        return base + "Tolvan/Common/Cache/";
    }
    case DataFolder:
    // WindowsFolder has no folder of its own here and answers with the data folder, as DataFolder
    // does.
    case WindowsFolder:
        return dataFolder_;
    case CurrentFolder:
        return StandardFolders::current();
    case TempFolder:
        // Only the pile and the wall write here, and their pictures are the user's photos.
        return StandardFolders::privateWork();
    case PicturesFolder: {
        const QString pictures = StandardFolders::pictures();
        // When no pictures folder is known, the data folder stands in, so the search below still
        // has a place to start.
        return pictures.isEmpty() ? dataFolder_ : pictures;
    }
    case WallpaperFolder:
        return programFolder() + "Wallpaper/";
    case FramesFolder:
        return programFolder() + "Frames/";
    default:
        return {};
    }
}

bool DataFolders::ensureCacheFolder() const
{
    return makeFolder(folder(CacheFolder));
}

QString DataFolders::getDefaultDir() const
{
    const QString pictures = folder(PicturesFolder);
    if (holdsPicture(pictures)) return pictures;
    QStringList candidates;
    // A listing failure is reported but does not stop the search; the system and documents folders
    // are still tried.
    if (!subFolders(pictures, candidates))
        messages().inform("Unable to change to the directory, " + pictures + ".");
    for (const QString& folder : candidates)
        if (holdsPicture(folder)) return folder;
    // The distributions keep their wallpapers one or two levels down (a folder per desktop, then
    // per theme: abstract art, plain colours, photographs). Of those, the folder with the most
    // pictures is the collection worth playing; listing order breaks ties.
    QString best;
    int most = 0;
    for (const QString& system : systemPictureFolders_) {
        QStringList level1, level2;
        subFolders(system, level1);
        for (const QString& folder : level1)
            subFolders(folder, level2);
        // Each system folder is checked itself, then its children, then its grandchildren. Because
        // count must beat most strictly, the first folder reached with the highest count wins, and
        // a folder without pictures never becomes best.
        for (const QStringList& level : {QStringList{system}, level1, level2})
            for (const QString& folder : level)
                if (const int count = pictureCount(folder); count > most) {
                    most = count;
                    best = folder;
                }
    }
    if (!best.isEmpty()) return best;
    const QString documents = StandardFolders::documents();
    // Documents come last and are checked only at their top level.
    return !documents.isEmpty() && holdsPicture(documents) ? documents : QString();
}
