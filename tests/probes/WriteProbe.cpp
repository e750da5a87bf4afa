// Writes one of the program's data files into a folder through the program's own code, so a test
// can kill it mid-write or run it on a full disk.
//   write_probe KIND FOLDER 0|1   writes the small (0) or the large (1) content once; exit 1 when
//                                 the writer reported failure; each message shown goes to stdout
//   write_probe KIND FOLDER serve on "start" forks a child that writes 0, 1, 0, ... until killed
//                                 and tells "ready PID MICROSECONDS" after its first write; on
//                                 "reap" waits for that child and tells "killed" or "ended"
// Forking from one started process keeps a thousand kills quick.
// KIND: settings, favorites, knownlists, music, descriptions, dimensions, frames, autostart,
// thumbindex.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "catalogue/FavoritesLists.h"
#include "catalogue/FileDescriptions.h"
#include "catalogue/FileTables.h"
#include "catalogue/FormatCatalogue.h"
#include "components/PersistentStringMap.h"
#include "components/ThumbnailDiskCache.h"
#include "display/FrameCatalogue.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "session/TrayAutostart.h"
#include "settings/DataFolders.h"
#include "settings/SettingsStore.h"

namespace {

class PrintedMessages : public MessageService
{
public:
    Button show(Icon, const QString& text, Buttons buttons) override
    {
        std::printf("message: %s\n", qUtf8Printable(text));
        std::fflush(stdout);
        return defaultButton(buttons);
    }
    void beep() override {}
};

// The large content is long enough to take several blocks, so a torn write shows.
int countFor(int variant)
{
    return variant == 0 ? 3 : 400;
}

QStringList pictureNames(int variant)
{
    QStringList names;
    for (int i = 0; i < countFor(variant); ++i)
        names << QStringLiteral("/home/user/Pictures/Holiday %1/photo-%2.jpg")
                     .arg(variant)
                     .arg(i, 4, 10, QChar('0'));
    return names;
}

// One writer per file kind, each set up once and called with 0 or 1.
using Writer = std::function<bool(int variant)>;

class Probe
{
public:
    Probe(const QString& kind, const QString& folder) : folder_(folder + '/')
    {
        MessageService::install(&messages_);
        settings_.formats.ImageFormat = QStringLiteral("*.jpg;");
        tables_.setDataFolder(folder_);
        writers_ = {{"settings", [this](int v) { return writeSettings(v); }},
                    {"favorites", [this](int v) { return writeFavorites(v); }},
                    {"knownlists", [this](int v) { return writeKnownLists(v); }},
                    {"music", [this](int v) { return lists_.saveBgMusicFile(pictureNames(v)); }},
                    {"descriptions", [this](int v) { return writeDescriptions(v); }},
                    {"dimensions", [this](int v) { return writeDimensions(v); }},
                    {"frames", [this](int v) { return writeFrames(v); }},
                    {"autostart", [this](int v) { return writeAutostart(v); }},
                    {"thumbindex", [this](int v) { return writeThumbnailIndex(v); }}};
        const auto it = writers_.find(kind);
        if (it != writers_.end()) writer_ = it->second;
    }

    bool known() const { return bool(writer_); }
    bool write(int variant) { return writer_(variant); }

private:
    bool writeSettings(int variant)
    {
        Registry registry(folder_ + "registry.ini");
        DataFolders folders(&messages_);
        KivroSettings settings;
        settings.Sensitivity = variant == 0 ? 3 : 17;
        settings.LastDir = pictureNames(variant).join(';');
        SettingsStore store(registry, settings, folders, &messages_);
        SettingsEnvironment env;
        env.executablePath = folder_ + "kivro";
        store.setEnvironment(env);
        return store.writeReg();
    }

    bool writeFavorites(int variant)
    {
        tables_.clearTable(tables_.favoritesTable);
        for (const QString& name : pictureNames(variant)) {
            FileRecord record;
            record.fullFilename = name;
            tables_.addToFavorites(record, -1, false);
        }
        return lists_.saveBookmarkFile(FavoritesLists::defaultListText());
    }

    bool writeKnownLists(int variant)
    {
        FavoritesLists lists(tables_, messages_);
        for (const QString& name : pictureNames(variant))
            lists.addToBookmarkListAndPosition(QString(name).replace(".jpg", ".fvt"));
        return lists.writeKnownLists();
    }

    bool writeDescriptions(int variant)
    {
        FileDescriptions descriptions(messages_);
        descriptions.createFile(folder_);
        const QString text = variant == 0 ? QStringLiteral("Beach") : QString(3000, QChar('d'));
        return descriptions.writeDescription(pictureNames(1).front(), text) && !descriptions.path().isEmpty();
    }

    // A cache of many measurements, written whole for each one that changes.
    bool writeDimensions(int variant)
    {
        const QStringList names = pictureNames(1);
        if (dimensions_.cacheDirectory().isEmpty()) {
            dimensions_.setCacheDirectory(folder_);
            if (!QFileInfo::exists(dimensions_.cacheFilePath()))
                for (const QString& name : names.mid(1))
                    dimensions_.setValue(name, QStringLiteral("1024x768"));
        }
        return dimensions_.setValue(names.front(),
                                    variant == 0 ? QStringLiteral("640x480") : QStringLiteral("4000x3000"));
    }

    bool writeFrames(int variant)
    {
        FrameCatalogue frames;
        QStringList names;
        for (const QString& name : pictureNames(variant))
            names << name.section('/', -1);
        frames.setFramesInUse(names);
        return frames.writeFramesInUse(folder_);
    }

    bool writeAutostart(int variant)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_));
        const QString launcher = variant == 0 ? QStringLiteral("/usr/bin/kvlaunch")
                                              : "/opt/" + QString(3000, QChar('k')) + "/kvlaunch";
        return TrayAutostart::writeEntry(launcher);
    }

    // The thumbnail grid's index of a few or of many thumbnails made before. The two caches are set
    // up from index files written here, so their entries need no pictures on disk.
    bool writeThumbnailIndex(int variant)
    {
        if (thumbnails_[0].directory().isEmpty()) {
            for (int v : {0, 1}) {
                TextFile::writeLines(folder_ + ThumbnailDiskCache::kIndexName, pictureNames(v));
                thumbnails_[v].setDirectory(folder_);
            }
        }
        return thumbnails_[variant].writeIndex();
    }

    QString folder_;
    PrintedMessages messages_;
    KivroSettings settings_;
    FormatCatalogue formats_{settings_.formats};
    FileTables tables_{formats_, settings_, messages_};
    FavoritesLists lists_{tables_, messages_};
    PersistentStringMap dimensions_;
    ThumbnailDiskCache thumbnails_[2];
    std::map<QString, Writer> writers_;
    Writer writer_;
};

[[noreturn]] void writeForever(Probe& probe)
{
    QElapsedTimer timer;
    timer.start();
    for (int variant = 0;; variant ^= 1) {
        if (!probe.write(variant)) {
            std::printf("failed\n");
            std::fflush(stdout);
            std::_Exit(1);
        }
        static bool told = false;
        if (!told) {
            std::printf("ready %d %lld\n", int(getpid()), timer.nsecsElapsed() / 1000);
            std::fflush(stdout);
            told = true;
        }
    }
}

int serve(Probe& probe)
{
    pid_t child = -1;
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const QByteArray command = QByteArray(line).trimmed();
        std::fflush(stdout);
        if (command == "start" && child < 0) {
            child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
                writeForever(probe);
            }
        } else if (command == "reap" && child > 0) {
            int status = 0;
            waitpid(child, &status, 0);
            child = -1;
            std::printf(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "killed\n" : "ended\n");
            std::fflush(stdout);
        } else {
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    Probe probe(QString::fromLatin1(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!probe.known()) return 2;
    const QByteArray mode(argv[3]);
    if (mode == "serve") return serve(probe);
    return probe.write(mode.toInt()) ? 0 : 1;
}
