#pragma once

#include <memory>
#include <mutex>

#include <QObject>

#include "catalogue/FavoritesLists.h"
#include "catalogue/FileDescriptions.h"
#include "catalogue/FormatCatalogue.h"
#include "catalogue/MusicPlaylist.h"
#include "catalogue/FileTables.h"
#include "components/PersistentStringMap.h"
#include "components/ImageIO.h"
#include "components/FileListController.h"
#include "display/CaptionBuilder.h"
#include "display/FileDisplay.h"
#include "display/FileGridColumns.h"
#include "display/FileGridState.h"
#include "display/MultiShow.h"
#include "display/FrameCatalogue.h"
#include "display/BackgroundMusic.h"
#include "display/MediaPanel.h"
#include "display/NonImageDisplay.h"
#include "display/MemoryWall.h"
#include "display/PhotoPile.h"
#include "display/SchedulerHost.h"
#include "display/SchedulerTimer.h"
#include "display/SlideshowState.h"
#include "display/SlideshowScheduler.h"
#include "display/SlideshowTransitions.h"
#include "display/WallpaperChanger.h"
#include "platform/MessageService.h"
#include "platform/Mixer.h"
#include "platform/RandomSource.h"
#include "platform/Registry.h"
#include "settings/DataFolders.h"
#include "model/KivroSettings.h"
#include "model/RunMode.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsStore.h"

class PictureTarget;

// Everything the program knows and does apart from its windows: settings, folders, file tables,
// controller, scheduler, file display and captions, wired together. The configuration window owns
// one (hidden in a screen-saver run) and the screen-saver window reaches it through that window.
class DisplayEngine : public QObject, public SchedulerHost, public SettingsHooks
{
    Q_OBJECT
public:
    // Every random choice of the engine is drawn from random, which outlives the engine.
    // Messages go to the service given here; the program passes its own.
    DisplayEngine(RunMode runMode, RandomSource& random,
                  MessageService& messages = MessageService::instance(), QObject* parent = nullptr);
    ~DisplayEngine() override;

    RandomSource& randomSource() { return random_; }
    // Settles the program and data folders; false when no data folder could be had.
    bool startFolders();
    // Reads the settings once per run and fills the current file table.
    void setup(const SettingsEnvironment& environment);
    bool isSetUp() const { return setUp_; }

    void setTarget(PictureTarget* target) { display.setTarget(target); }
    // The file table of a mode bound to the controller; the folder table refilled when needed.
    void setMode(SourceMode mode);
    void setDirectory(const QString& folder);
    // The idle moment: the scheduler's pacing and pending display requests.
    void onIdle();
    // The configuration window's key handling for stepping through the files and the slideshow
    // inside it; true when the key was used (or swallowed).
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // P in the screen-saver window: a video or sound on screen pauses and goes on; true when it did.
    bool pauseMedia();
    bool resumeMedia();
    // The configuration window's "Play": the media panel's file goes on (also once it has ended)
    // when it has one or it is the current file; otherwise the current file is shown again.
    void mmPlay();
    void mmStop() { mediaPanel.stop(); }
    // Silences the computer's sound or makes it audible again; failures are ignored.
    void muteSound(bool mute);
    QString getImageDimensions(const QString& fileName, bool useCache, const QDateTime& fileDate);

    MessageService& messages;
    KivroSettings settings;
    SlideshowState state;
    Registry registry;
    DataFolders folders{&messages};
    FormatCatalogue formats{settings.formats};
    SettingsStore store{registry, settings, folders, &messages};
    FileTables tables;
    FileListController controller;
    FavoritesLists favorites{tables, messages};
    FileDescriptions descriptions{messages};
    ImageIO imageIO;
    PersistentStringMap ImageDimensionsCache;
    QtSchedulerTimer stepTimer;
    QtSchedulerTimer gifTimer;
    SlideshowScheduler scheduler;
    FileDisplay display;
    CaptionBuilder captions;
    SlideshowTransitions transitions;
    MultiShow multishow; // the photo grid
    // The photo pile and the memory wall.
    PhotoPile pile;
    FrameCatalogue frames;
    MusicPlaylist music; // the background music
    MemoryWall wall;
    // The desktop wallpaper: "Change Wallpaper Now" calls changeWallpaper(QString(), true, style);
    // the "Set Image as Wallpaper" items and the session's "Set as Wallpaper" setCurrentWallpaper.
    WallpaperChanger wallpaper;
    DesktopWallpaper desktopWallpaper;
    FileGridState gridState{controller};
    // Videos and sounds of the slideshow, and the other files that are not pictures.
    QtSchedulerTimer mediaTimer;
    MediaPanel mediaPanel{mediaTimer, MediaPlayer::Options{}};
    NonImageDisplay nonImage{settings, state, mediaPanel};
    BackgroundMusic backgroundMusic{music, settings, state, [this](int n) { return random_.function()(n); }};
    FileIcons fileIcons;
    FileGridColumns gridColumns;

    // SchedulerHost
    bool hasFiles() override { return controller.hasFiles(); }
    void startPlayOrder() override { controller.startPlayOrder(); }
    void clearGrouping() override { controller.clearGrouping(); }
    bool playNext() override { return controller.playNext(); }
    bool playPrevious() override { return controller.playPrevious(); }
    bool loadFile(const QString& fileName, LoadMode mode) override
    {
        return display.loadFile(fileName, mode);
    }
    bool isBusy() override { return display.isBusy(); }
    ViewKind viewKind() override { return display.viewKind(); }
    void requestAbortLoad() override { display.requestAbortLoad(); }
    void postStepMessage() override;
    void checkBookmarksModeForBgMusicFile() override;
    void playBgMusic() override { backgroundMusic.playBgMusic(); }
    void stopBgMusic() override { backgroundMusic.stopBgMusic(); }
    RunMode runMode() const override { return runMode_; }
    void beep() override;
    void taskBeep();
    void layoutForSession() override;
    void clearWarningAndCaptions() override;
    void showCursor(bool visible) override;
    int gifFrameDelay(int frameIndex) override;
    bool showGifFrame(int frameIndex) override { return display.showGifFrame(frameIndex); }
    void hideMultiShow() override;
    void deletePopFile() override;
    void setMultiShowRelayoutNeeded() override;
    void resetWallTileState() override;
    void changeWallpaper() override;

    // SettingsHooks
    void applyFileDisplayMode(std::optional<ThumbnailPreset> mode) override;
    void selectSourceMode(SourceMode mode, int filePosition) override;
    void setDescriptionsFile(const QString& file) override { descriptions.setPath(file); }
    void useCacheFolder(const QString& folder) override { ImageDimensionsCache.setCacheDirectory(folder); }
    void loadFavoritesLists(const QString& dataFolder) override;
    void registerFavoritesFileType() override
    {
        if (onRegisterFavoritesFileType) onRegisterFavoritesFileType();
    }
    bool currentGridLayout(GridLayout& layout) override;
    void applyGridLayout(const GridLayout& layout) override { gridState.apply(layout); }
    void captureSort(KivroSettings& s) override { gridState.captureSort(s); }
    void applyWindowBounds(const QRect& bounds, bool maximised) override;
    void mainFormDimensions(KivroSettings& s) override;
    // Writes the file grid's layout; on OK of the configuration window.
    bool saveGridLayout();

    // The display modes' own parts plug in here.
    std::function<void()> onHideMultiShow;
    std::function<void()> onDeletePOPFile;
    std::function<void()> onMultiShowRelayoutNeeded;
    std::function<void()> onResetWallTileState;

    // The first run of a version makes Favorites List files open with the program.
    std::function<void()> onRegisterFavoritesFileType;

    // Hooks the windows fill in.
    std::function<void()> onLayoutForSession;
    std::function<void(bool)> onShowCursor;
    // The configuration window's bounds: applied after reading, captured before writing.
    std::function<void(const QRect& bounds, bool maximised)> onApplyWindowBounds;
    std::function<void(KivroSettings&)> onCaptureWindowBounds;

    // Loads a picture for showing; runs on worker threads that may outlive the engine, so it
    // touches nothing of it.
    static FileDisplay::Loaded loadPicture(const FileDisplay::LoadRequest& request);

private:
    FileGridColumns::Services gridColumnServices();
    void wire();
    void wireMultiShow();
    void wirePileAndWall();
    void wireWallpaper();
    void wireNonImage();

    RandomSource& random_;
    std::unique_ptr<Mixer> mixer_; // made on first use, kept for the run
    bool mixerTried_ = false;
    RunMode runMode_;
    bool setUp_ = false;
    std::optional<SourceMode> currentMode_; // none until the settings pick one
    QString scannedFolder_;
    QMetaObject::Connection idleHook_;
    struct ComposeGate
    {
        std::mutex mutex;
        bool open = true;
    };
    std::shared_ptr<ComposeGate> composeGate_ = std::make_shared<ComposeGate>();
    bool preCachePosted_ = false;
};
