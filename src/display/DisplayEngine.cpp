/*
 * Owns the display subsystems (file tables, controller, scheduler, file display, transitions,
 * pile, wall, wallpaper, music, captions) and wires them to each other through their callback
 * members. The constructor builds them, and wire() fills their hooks with lambdas that reach back
 * into the engine. startFolders and setup then point them at folders and settings. After that, the
 * event dispatcher's idle hook drives the scheduler, pending show requests and thumbnail
 * pre-caching, while handleKey maps keys to commands. Picture loading runs on worker threads
 * through loadPicture, and pile and wall compositions pass through a shared gate that the
 * destructor closes.
 */
#include "DisplayEngine.h"

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <QCursor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "catalogue/FolderScan.h"
#include "components/ThumbnailView.h"
#include "components/FileNameHash.h"
#include "components/ImageFormats.h"
#include "display/PictureTarget.h"
#include "platform/DirectoryListing.h"

// Members are built in their declaration order, and several take references to others. loadPicture
// is passed without an object, so the display and multishow can call it on worker threads.
DisplayEngine::DisplayEngine(RunMode runMode, RandomSource& random, MessageService& messageService,
                             QObject* parent)
    : QObject(parent), messages(messageService), tables(formats, settings, messages),
      scheduler(settings, state, *this, stepTimer, gifTimer, random.function()),
      display(settings, state, controller, scheduler, &DisplayEngine::loadPicture),
      transitions(settings, state, random.function(), [this] { return scheduler.currentDisplayMode(); }),
      multishow(settings, &DisplayEngine::loadPicture), pile(settings, random.function()),
      wall(settings, frames, random.function()), wallpaper(settings, formats, messages, random.function()),
      gridColumns(*controller.model(), fileIcons, gridColumnServices()), random_(random), runMode_(runMode)
{
    // Every hook is set here, before the engine is used.
    wire();
}

DisplayEngine::~DisplayEngine()
{
    {
        // The gate is shared with the compose lambda; once closed, a composition that starts later
        // returns a failure instead of touching the pile or wall.
        std::lock_guard lock(composeGate_->mutex); // waits for a composition under way
        composeGate_->open = false;
    }
    // Stops onIdle from being called on an engine that is going away.
    QObject::disconnect(idleHook_);
    pile.deletePopFile(); // the configuration window closes
}

void DisplayEngine::wire()
{
    tables.openTables();
    formats.setMessages(&messages);
    tables.setConfigurationMode(runMode_ == RunMode::Configure);
    tables.fixPath = [this](const QString& folder, bool trailing) {
        return controller.fixPath(folder, trailing);
    };
    controller.folders().onPathError = [this](const QString& error) { messages.warn(error); };
    // The tables bracket bulk changes with these; the release always redraws and ignores its
    // argument.
    tables.freezeController = [this] { controller.beginUpdate(); };
    tables.releaseController = [this](bool) { controller.endUpdate(true); };
    favorites.setConfigurationMode(runMode_ == RunMode::Configure);
    controller.setRandomGenerator(random_.function());
    formats.setFalseExtensions(FormatCatalogue::configurationFalseExtensions());
    ImageDimensionsCache.setMemoryCacheCount(1000);
    imageIO.FalseExtensionformats = FormatCatalogue::configurationFalseExtensions();

    // Each record gets its false-extension flag and its starting zoom from the stretch and shrink
    // settings.
    display.completeRecord = [this](FileRecord& r) {
        r.isFalseExtension = formats.isFileFalseExt(r.fileKind, r.filename);
        r.zoom = FileDisplay::setCurrentZoomToDefault(r, settings.ImageStretch, settings.ImageShrink,
                                                      settings.VideoStretch, settings.VideoShrink);
    };
    display.gotoFile = [this](const QString& fullName) {
        int key = tables.getKeyOfFile(fullName);
        // In folder mode a file not in the table triggers one rescan of the last folder and a
        // second lookup.
        if (key < 0 && currentMode_ == SourceMode::Folder) {
            setDirectory(settings.LastDir);
            key = tables.getKeyOfFile(fullName);
        }
        // True only when a key was found and the controller moved to it.
        return key >= 0 && controller.gotoKeyId(key);
    };
    display.captionsFor = [this](const FileRecord& r, QString& top, QString& bottom) {
        // Copied on every call, so a changed setting takes effect at the next caption.
        captions.hideFileExt = settings.HideFileExt;
        top = captions.caption(settings.SSTopTextDisplayText, r.fullFilename);
        bottom = captions.caption(settings.SSBottomTextDisplayText, r.fullFilename);
    };
    display.beep = [this] { taskBeep(); };
    display.chooseAlternative = [this] { return transitions.chooseAlternative(); };
    display.chooseTransition = [this] { return transitions.useTransition(state.playing(), true); };

    captions.readCameraData = [this](const QString& file) {
        CameraData data;
        // A failed read gives a default-constructed record.
        return imageIO.getCameraData(file, data) ? data : CameraData{};
    };
    captions.readDescription = [this](const QString& file) { return descriptions.readDescriptionText(file); };
    captions.fileCreationDate = [](const QString& file) {
        const QFileInfo info(file);
        const QDateTime born = info.birthTime();
        return born.isValid() ? born : info.lastModified();
    };
    descriptions.embeddedCaption = [this](const QString& file) {
        CameraData data;
        return imageIO.getCameraData(file, data) ? data.Caption : QString();
    };

    wireMultiShow();
    wirePileAndWall();
    wireWallpaper();
    wireNonImage();

    // The step timer is armed from the idle moment after a display, never while one runs.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        idleHook_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { onIdle(); });
}

// Called from the constructor's initialiser list; the lambdas capture this and run only later,
// when the grid asks for column values.
FileGridColumns::Services DisplayEngine::gridColumnServices()
{
    FileGridColumns::Services s;
    s.fullName = [this](const FileRow& row) { return tables.fullNameOf(row); };
    s.description = [this](const QString& file) { return descriptions.readDescriptionText(file); };
    s.storedDescription = [this](const QString& file) { return descriptions.readStoredText(file); };
    // Goes through the dimensions cache (useCache is true).
    s.dimensions = [this](const QString& file, const QDateTime& date) {
        return getImageDimensions(file, true, date);
    };
    return s;
}

void DisplayEngine::wireMultiShow()
{
    display.showInGrid = [this](const FileRecord& r, std::function<void(bool)> done) {
        multishow.cellUpdate(r, std::move(done));
    };
    multishow.setCaptions = [this](const FileRecord& r) {
        QString top, bottom;
        display.captionsFor(r, top, bottom);
        // The target can be null; the captions are then only computed.
        if (display.target()) display.target()->showCaptions(top, bottom);
    };
    onHideMultiShow = [this] { multishow.hideMultiShow(); };
    onMultiShowRelayoutNeeded = [this] { multishow.setRelayoutNeeded(); };
}

bool DisplayEngine::startFolders()
{
    // When the folders cannot start, nothing below is set and false is returned.
    if (!folders.start(registry)) return false;
    const QString program = folders.folder(DataFolders::ProgramFolder);
    formats.setProgramFolder(program);
    nonImage.documents().sampleFile = QDir(program).filePath("ttfres.sdl");
    favorites.setProgramFolder(program);
    fileIcons.setProgramFolder(program);
    tables.setDataFolder(folders.folder(DataFolders::DataFolder));
    pile.setTempFolder(folders.folder(DataFolders::TempFolder));
    // Without a private folder the wall is shown from memory only (the pile then fails).
    if (pile.hasFolder()) wall.setOutputFile(pile.pileOfPixFile());
    frames.setFramesFolder(folders.folder(DataFolders::FramesFolder));
    wallpaper.setFolder(folders.folder(DataFolders::WindowsFolder));
    wallpaper.setRegistryFile(registry.filePath());
    frames.readFramesInUse(folders.folder(DataFolders::DataFolder));
    // The playlist is loaded after the favorites know the program folder.
    music.entries = favorites.loadBgMusicFile();
    return true;
}

void DisplayEngine::setup(const SettingsEnvironment& environment)
{
    // One-shot: later calls return here.
    if (setUp_) return;
    setUp_ = true;
    store.setEnvironment(environment);
    store.setHooks(this);
    store.setup();
    // These lines read settings fields, so they follow store.setup().
    state.setStepsAfterDisplay(settings.AlternativeSSLoad);
    controller.setWildcardValue(settings.CDRomDrive);
    // A session plays in display order or at random.
    const bool random = PlayOrder::methodFromStored(settings.SlideshowDirection) == PlayOrder::Method::Random;
    // Any stored method other than Random becomes display order.
    controller.setSlideshowMethod(random ? PlayOrder::Method::Random : PlayOrder::Method::DisplayOrder);
    favorites.setSettingsApplied(true);
}

void DisplayEngine::applyFileDisplayMode(std::optional<ThumbnailPreset> mode)
{
    controller.setFileDisplayMode(mode);
}

// The argument is ignored; every known list is read.
void DisplayEngine::loadFavoritesLists(const QString&)
{
    favorites.readKnownLists();
}

void DisplayEngine::selectSourceMode(SourceMode mode, int filePosition)
{
    // Any mode other than Folder is treated as Favorites.
    setMode(mode == SourceMode::Folder ? SourceMode::Folder : SourceMode::Favorites);
    controller.firstFile(true);
    const int index = SlideshowScheduler::resumeIndex(filePosition, runMode_, controller.slideshowMethod());
    // Only a positive resume index moves away from the first file.
    if (index > 0) controller.gotoIndex(index);
}

bool DisplayEngine::currentGridLayout(GridLayout& layout)
{
    layout = gridState.current();
    // Always succeeds.
    return true;
}

bool DisplayEngine::saveGridLayout()
{
    return store.saveGridLayout(SettingsStore::gridKey(), gridState.current());
}

void DisplayEngine::applyWindowBounds(const QRect& bounds, bool maximised)
{
    if (onApplyWindowBounds) onApplyWindowBounds(bounds, maximised);
}

void DisplayEngine::mainFormDimensions(KivroSettings& s)
{
    if (onCaptureWindowBounds) onCaptureWindowBounds(s);
}

void DisplayEngine::setMode(SourceMode mode)
{
    // The folder table's sort is kept across a stay in the favorites, which show in list order.
    if (currentMode_ == SourceMode::Folder) gridState.captureSort(settings);
    if (mode == SourceMode::Favorites)
        gridState.removeSort();
    else
        gridState.restoreSort(settings);
    currentMode_ = mode;
    tables.setCurrentMode(mode);
    controller.model()->setTable(tables.getTable(mode));
    if (mode == SourceMode::Folder) {
        // The folder is rescanned only when it is another folder or its table is empty.
        if (scannedFolder_ != settings.LastDir || tables.folderTable.isEmpty())
            setDirectory(settings.LastDir);
    } else {
        favorites.chooseStartupList();
    }
}

void DisplayEngine::setDirectory(const QString& folder)
{
    // The refill numbers the rows anew, so the position of an unchanged folder is kept by the
    // focused file's name rather than its key.
    const bool keepPosition = folder == scannedFolder_ && currentMode_ == SourceMode::Folder;
    const QString focused = keepPosition ? controller.focusedFullFilename() : QString();
    controller.beginUpdate();
    tables.clearTable(tables.folderTable);
    scannedFolder_ = folder;
    // An empty folder name leaves the table cleared.
    if (!folder.isEmpty()) {
        FolderScan scan(
            [this](const DirEntry& entry, const QString& in) {
                tables.addFoundFile(tables.folderTable, entry, true, in);
            },
            &messages);
        scan.fillFolderTable(folder, formats.getCurrentFilter(), settings.SubFolders);
    }
    controller.endUpdate(true);
    // The focused file is looked up by name in the refilled table; when the controller cannot go
    // to it, the first file is taken.
    if (!focused.isEmpty() && !controller.gotoKeyId(tables.getKeyOfFile(focused)))
        controller.firstFile(true); // it has gone
}

FileDisplay::Loaded DisplayEngine::loadPicture(const FileDisplay::LoadRequest& request)
{
    // Runs on a worker thread: its own helper, nothing shared with the user-interface thread.
    ImageIO helper;
    helper.FalseExtensionformats = FormatCatalogue::configurationFalseExtensions();
    helper.setImageIndex(request.imageIndex);
    FileDisplay::Loaded out;
    // An empty box passes 0 for both the width and the height.
    const int w = request.box.isEmpty() ? 0 : request.box.width();
    const int h = request.box.isEmpty() ? 0 : request.box.height();
    Fallible<QImage> loaded = request.byContent
                                  ? helper.loadByContent(request.file, request.autoOrient, w, h)
                                  : helper.loadFile(request.file, false, request.autoOrient, w, h);
    out.ok = loaded.ok();
    out.image = std::move(loaded.value);
    if (out.ok) {
        ImageProperties props;
        helper.getLoadedProperties(props);
        // The scale is at least 1.
        out.scale = qMax(1, int(props.Scale));
    }
    if (request.countFrames) {
        // GIF files report frames; every other file is asked for TIFF pages.
        out.frameCount = ImageFormats::isGifExtension(request.file) ? helper.gifFrameCount(request.file)
                                                                    : helper.tiffPageCount(request.file);
    }
    return out;
}

int DisplayEngine::gifFrameDelay(int frameIndex)
{
    // Uses the engine's own ImageIO, not a worker's helper.
    return imageIO.gifFrameDelay(display.CurrentFile().fullFilename, frameIndex);
}

void DisplayEngine::postStepMessage()
{
    // Queued, so the step message runs from the event loop after the caller returns.
    QMetaObject::invokeMethod(
        this, [this] { scheduler.triggerStepMessage(); }, Qt::QueuedConnection);
}

void DisplayEngine::beep()
{
    // The plain beep at the start or end of the play order in a session.
    messages.beep();
}

void DisplayEngine::taskBeep()
{
    // The task beep: a command had nothing to do.
    if (settings.BeepOnTask) messages.beep();
}

void DisplayEngine::layoutForSession()
{
    if (onLayoutForSession) onLayoutForSession();
}

void DisplayEngine::clearWarningAndCaptions()
{
    if (display.target()) display.target()->hideWarningAndCaptions();
}

void DisplayEngine::showCursor(bool visible)
{
    if (onShowCursor) onShowCursor(visible);
}

QString DisplayEngine::getImageDimensions(const QString& fileName, bool useCache, const QDateTime& fileDate)
{
    // Only image files get dimensions.
    if (formats.fileKindOf(fileName) != FileKind::Image) return {};
    // The key includes the file date, so a file with a new date gets a new cache entry.
    const QString key = FileNameHash::of(fileName, fileDate);
    if (useCache) {
        const QString cached = ImageDimensionsCache.getValue(key);
        if (!cached.isEmpty()) return cached;
    }
    const Fallible<ImageProperties> read = imageIO.getImageProperties(fileName);
    const ImageProperties& p = read.value;
    // A failed read or a zero size returns empty and caches nothing.
    if (!read || p.Width == 0 || p.Height == 0) return {};
    // Example: a 640 by 480 picture at 24 bits gives "640x480x24bit".
    const QString text = QString("%1x%2x%3bit").arg(p.Width).arg(p.Height).arg(p.BitsPerPixel);
    ImageDimensionsCache.setValue(key, text);
    return text;
}

void DisplayEngine::hideMultiShow()
{
    // This forwarder and the three after it do nothing until their hook is set by the wire
    // functions.
    if (onHideMultiShow) onHideMultiShow();
}

void DisplayEngine::deletePopFile()
{
    if (onDeletePOPFile) onDeletePOPFile();
}

void DisplayEngine::setMultiShowRelayoutNeeded()
{
    if (onMultiShowRelayoutNeeded) onMultiShowRelayoutNeeded();
}

void DisplayEngine::resetWallTileState()
{
    if (onResetWallTileState) onResetWallTileState();
}

void DisplayEngine::wireNonImage()
{
    display.showNonImage = [this](const FileRecord& r, PictureTarget& target,
                                  std::function<void(bool)> done) {
        nonImage.show(r, target, std::move(done));
    };
    display.clearNonImage = [this](PictureTarget* target) { nonImage.clear(target); };
    display.unloadNonImage = [this](PictureTarget* target) { nonImage.unload(target); };
    mediaPanel.beep = [this] { messages.beep(); };
    display.beforeShowing = [this](const FileRecord& r) { backgroundMusic.beforeShowing(r); };
    store.canCreateWebDisplay = [this] {
        return formats.canCreateWebDisplay && formats.canCreateWebDisplay();
    };
    backgroundMusic.configurationInUse = [this] {
        // True in the configuration run mode or while the configuration window is open.
        return runMode_ == RunMode::Configure || state.configWindowOpen();
    };
    backgroundMusic.inform = [this](const QString& text) { messages.inform(text); };
    backgroundMusic.slideshowPlaysMusicList = [this] {
        return currentMode_ == SourceMode::Favorites && favorites.bgMusicListIsCurrent();
    };
    // A slideshow waits for a video or sound to end before its delay starts.
    connect(&mediaPanel, &MediaPanel::trackEnded, this, [this] {
        // Only a playing slideshow re-arms the step timer; outside one, a track end does nothing
        // here.
        if (state.playing()) stepTimer.setEnabled(true);
    });
}

void DisplayEngine::checkBookmarksModeForBgMusicFile()
{
    // Entries are replaced only when the favorites return a list.
    if (std::optional<QStringList> lines = favorites.checkBookmarksModeForBgMusicFile())
        music.entries = *lines;
}

void DisplayEngine::mmPlay()
{
    // Any open file in the panel, or the panel holding the current file, means resume; otherwise
    // the current file is loaded afresh.
    const bool hasFile = mediaPanel.status() != MediaPanel::Status::Closed;
    const bool current = !mediaPanel.fileName().isEmpty() &&
                         QFileInfo(mediaPanel.fileName()) == QFileInfo(display.CurrentFile().fullFilename);
    if (hasFile || current)
        mediaPanel.resume();
    else
        display.loadFile(QString(), LoadMode::Show);
}

void DisplayEngine::muteSound(bool mute)
{
    // The mixer is created once. After a failed create, mixerTried_ stays true and muting does
    // nothing.
    if (!mixerTried_) {
        mixerTried_ = true;
        mixer_ = Mixer::create();
    }
    if (mixer_) mixer_->setMute(mute);
}

bool DisplayEngine::pauseMedia()
{
    // Only a playing media view pauses; false tells the caller nothing happened.
    if (display.viewKind() != ViewKind::Media || mediaPanel.status() != MediaPanel::Status::Playing)
        return false;
    mediaPanel.pause();
    return true;
}

bool DisplayEngine::resumeMedia()
{
    // Only a paused media view resumes.
    if (display.viewKind() != ViewKind::Media || mediaPanel.status() != MediaPanel::Status::Paused)
        return false;
    mediaPanel.resume();
    return true;
}

// ---- Photo pile and memory wall ----

void DisplayEngine::wirePileAndWall()
{
    // Runs on the file display's worker thread: only the pile's and the wall's own state. The gate
    // keeps the engine (which owns them) from going while a composition runs, and turns away one
    // that starts after it has gone.
    display.composeForMode = [this, gate = composeGate_](const FileRecord& record, const QSize& view,
                                                         DisplayMode mode) {
        using Result = Fallible<FileDisplay::Composed>;
        std::lock_guard lock(gate->mutex);
        // After the destructor has closed the gate, every composition fails with "Closed".
        if (!gate->open) return Result::failure(QStringLiteral("Closed"));
        if (mode == DisplayMode::PhotoPile) {
            const auto pileShown = pile.createPileOfPixFile(record.fullFilename, view.width(), view.height(),
                                                            record.isFalseExtension);
            if (!pileShown) return Result::failure(pileShown.error);
            // A pile has no push effect, so 0 is passed.
            return Result::success({pileShown.value.canvas, 0});
        }
        if (mode == DisplayMode::MemoryWall) {
            const auto wallShown = wall.showPhoto(record.fullFilename, view, record.isFalseExtension);
            if (!wallShown) return Result::failure(wallShown.error);
            return Result::success({wallShown.value.image, wallShown.value.pushEffect});
        }
        return Result::failure(QStringLiteral("No composed picture in this display mode"));
    };
    onDeletePOPFile = [this] { pile.deletePopFile(); };
    onResetWallTileState = [this] {
        // A slideshow starts: the wall's tiling begins at the corner again, measured on this screen.
        wall.resetTileState();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Pile and wall take the primary screen's size; without a screen they keep their old
            // size.
            pile.setScreenSize(screen->size());
            wall.setScreenSize(screen->size());
        }
    };
}

// ---- Wallpaper ----

void DisplayEngine::wireWallpaper()
{
    const auto table = [this]() -> const FileTable* {
        // Null until a source mode has been chosen.
        return currentMode_ ? tables.getTable(*currentMode_) : nullptr;
    };
    // Reports no files while there is no table.
    wallpaper.fileCount = [table] { return table() ? table()->count() : 0; };
    wallpaper.fileAt = [this, table](int i) {
        const FileRow& row = table()->at(i);
        return controller.fixPath(row.path, true) + row.filename;
    };
    wallpaper.sessionFile = [this] {
        return state.sessionRunning() ? display.CurrentFile().fullFilename : QString();
    };
    wallpaper.currentFile = [this] { return display.CurrentFile().fullFilename; };
    wallpaper.composedPicture = [this] {
        const std::optional<DisplayMode> mode = scheduler.currentDisplayMode();
        const bool composed = mode == DisplayMode::PhotoPile || mode == DisplayMode::MemoryWall;
        const QString file = pile.hasFolder() ? pile.pileOfPixFile() : QString();
        // A file is given only while a slideshow plays in pile or wall mode and the composed file
        // exists on disk.
        return state.playing() && composed && QFileInfo::exists(file) ? file : QString();
    };
    // The shared flag records whether this lambda set the wait cursor, so restoreOverrideCursor
    // runs only to undo its own set. The cursor is set only in a GUI application and outside a
    // session.
    wallpaper.busyCursor = [this, shown = std::make_shared<bool>(false)](bool busy) {
        if (busy && !state.sessionRunning() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            *shown = true;
        } else if (!busy && *shown) {
            QGuiApplication::restoreOverrideCursor();
            *shown = false;
        }
    };
    wallpaper.screenSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // No screen gives an empty size.
        return screen ? screen->size() : QSize();
    };
    wallpaper.applyToDesktop = [this](const QString& file, WallpaperStyle style) {
        return desktopWallpaper.set(file, style);
    };
}

void DisplayEngine::changeWallpaper()
{
    // At most once per run: every attempt counts, a failed one too.
    if (!wallpaper.wallpaperChanged()) wallpaper.changeWallpaper(QString(), false, -1);
}

void DisplayEngine::onIdle()
{
    // The scheduler gets the idle moment first, where the step timer is armed.
    scheduler.onIdle();
    // Outside a slideshow a request that arrived while a picture loaded is taken up once nothing
    // is busy, so a quick succession of requests ends with the last one shown.
    if (!state.playing() && state.requestPending() && !display.isBusy()) {
        state.takePendingRequest();
        display.loadFile(QString(), LoadMode::Show);
    }
    // Nothing else waits: the thumbnail grid may make the thumbnails of the cells next to the
    // screen. Posted, so that the work runs as an event of its own and not inside the idle hook.
    ThumbnailView* grid = controller.attachedThumbnailGrid();
    // The flag keeps at most one pre-cache step posted at a time.
    if (!preCachePosted_ && grid && !state.playing() && !state.requestPending() && !display.isBusy() &&
        !controller.isBusy() && grid->wantsPreCache()) {
        preCachePosted_ = true;
        QTimer::singleShot(0, this, [this] {
            preCachePosted_ = false;
            // Checked again when the event runs, since the grid or the play state may have changed
            // since it was posted.
            ThumbnailView* view = controller.attachedThumbnailGrid();
            if (view && !state.playing()) view->preCacheNext();
        });
    }
}

bool DisplayEngine::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool previousKey =
        key == Qt::Key_PageUp || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Up;
    const bool nextKey =
        key == Qt::Key_PageDown || key == Qt::Key_End || key == Qt::Key_Right || key == Qt::Key_Down;
    // With Alt, R, S, C and the navigation keys are reported as handled without acting here; every
    // other key is not.
    if (modifiers & Qt::AltModifier)
        return key == Qt::Key_R || key == Qt::Key_S || key == Qt::Key_C || previousKey || nextKey;
    if (modifiers & Qt::ControlModifier) return false;
    if (!state.playing() && (previousKey || nextKey)) {
        // A true answer from moveByKey gives the task beep; otherwise the current file is loaded.
        if (controller.moveByKey(Qt::Key(key), modifiers))
            taskBeep();
        else
            display.loadFile(QString(), LoadMode::Show);
        return true;
    }
    // Shift combinations, other than the navigation keys outside a slideshow, are not handled.
    if (modifiers & Qt::ShiftModifier) return false;
    switch (key) {
    case Qt::Key_Escape:
        // Escape ends a slideshow and is left to others outside one.
        if (!state.playing()) return false;
        scheduler.activateSlideshow(false);
        return true;
    case Qt::Key_S:
        scheduler.actSlideshowExecute();
        return true;
    case Qt::Key_0:
        // While a picture loads, 0 asks the load to abort; otherwise it shows the current file
        // again.
        if (state.loading())
            display.requestAbortLoad();
        else
            display.loadFile(QString(), LoadMode::Show);
        return true;
    case Qt::Key_F5:
        setDirectory(settings.LastDir);
        return true;
    default:
        break;
    }
    // The keys below apply only while a slideshow plays.
    if (!state.playing()) return false;
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        const bool previous = key == Qt::Key_Left || key == Qt::Key_Up;
        // When playPrevious or playNext answers false, the current file is loaded.
        if (!(previous ? controller.playPrevious() : controller.playNext()))
            display.loadFile(QString(), LoadMode::Show);
        return true;
    }
    if (key == Qt::Key_Comma || key == Qt::Key_Period) {
        // Example: a delay of 5 becomes 6 with '.' and 4 with ','.
        scheduler.setDelayTrack(settings.SlideshowDelay + (key == Qt::Key_Period ? 1 : -1));
        return true;
    }
    return key != Qt::Key_F10; // the rest is swallowed while a slideshow runs
}
