#include "DisplayEngine.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "catalogue/FolderScan.h"
#include "components/FileNameHash.h"
#include "display/PictureTarget.h"
#include "platform/DirectoryListing.h"

DisplayEngine::DisplayEngine(int runMode, QObject* parent)
    : QObject(parent), db(formats, settings, MessageService::instance()),
      scheduler(settings, flags, *this, stepTimer, gifTimer, [this](int n) { return random(n); }),
      display(settings, flags, controller, scheduler,
              [this](const FileDisplay::LoadRequest& r) { return loadPicture(r); }),
      transitions(settings, flags, [this](int n) { return random(n); },
                  [this] { return scheduler.CurrentDisplayMode(); }),
      multishow(settings, [this](const FileDisplay::LoadRequest& r) { return loadPicture(r); }),
      runMode_(runMode), rng_(std::random_device{}())
{
    wire();
}

DisplayEngine::~DisplayEngine()
{
    QObject::disconnect(idleHook_);
    pile.DeletePOPFile(); // the configuration window closes
}

int DisplayEngine::random(int n)
{
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

void DisplayEngine::seedRandom()
{
    rng_.seed(std::random_device{}());
}

void DisplayEngine::wire()
{
    db.OpenTables();
    db.setConfigurationMode(runMode_ == 2);
    db.FixPath = [this](const QString& folder, bool trailing) { return controller.FixPath(folder, trailing); };
    db.freezeController = [this] { controller.BeginUpdate(); };
    db.releaseController = [this](bool) { controller.EndUpdate(true); };
    favorites.setConfigurationMode(runMode_ == 2);
    controller.SetRandomGenerator([this](int n) { return random(n); });
    formats.setFalseExtensions(FormatCatalogue::configurationFalseExtensions());
    ImageDimensionsCache.SetMemoryCacheCount(1000);
    ie.FalseExtensionformats = FormatCatalogue::configurationFalseExtensions();

    display.completeRecord = [this](FileRecord& r) {
        r.IsFalseExtension = formats.IsFileFalseExt(r.FileKind, r.Filename);
        r.Zoom = FileDisplay::SetCurrentZoomToDefault(r, settings.ImageStretch, settings.ImageShrink,
                                                      settings.VideoStretch, settings.VideoShrink);
    };
    display.gotoFile = [this](const QString& fullName) {
        int key = db.GetKeyOfFile(fullName);
        if (key < 0 && currentMode_ == 3) {
            SetDirectory(settings.LastDir);
            key = db.GetKeyOfFile(fullName);
        }
        return key >= 0 && controller.GotoKeyID(key);
    };
    display.captionsFor = [this](const FileRecord& r, QString& top, QString& bottom) {
        captions.hideFileExt = settings.HideFileExt;
        top = captions.caption(settings.SSTopTextDisplayText, r.FullFilename);
        bottom = captions.caption(settings.SSBottomTextDisplayText, r.FullFilename);
    };
    display.beep = [this] { Performbeep(); };
    display.chooseAlternative = [this] { return transitions.chooseAlternative(); };
    display.chooseTransition = [this] { return transitions.useTransition(flags.SlideshowActive, true); };

    captions.readCameraData = [this](const QString& file) {
        CameraData data;
        return ie.GetCameraData(file, data) ? data : CameraData{};
    };
    captions.readDescription = [this](const QString& file) { return descriptions.ReadDescriptionText(file); };
    captions.fileCreationDate = [](const QString& file) {
        const QFileInfo info(file);
        const QDateTime born = info.birthTime();
        return born.isValid() ? born : info.lastModified();
    };
    descriptions.embeddedCaption = [this](const QString& file) {
        CameraData data;
        return ie.GetCameraData(file, data) ? data.Caption : QString();
    };

    wireMultiShow();
    wirePileAndWall();

    // The step timer is armed from the idle moment after a display, never while one runs.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        idleHook_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { doidle(); });
}

void DisplayEngine::wireMultiShow()
{
    display.showInGrid = [this](const FileRecord& r, std::function<void(bool)> done) {
        multishow.cellUpdate(r, std::move(done));
    };
    multishow.setCaptions = [this](const FileRecord& r) {
        QString top, bottom;
        display.captionsFor(r, top, bottom);
        if (display.target())
            display.target()->showCaptions(top, bottom);
    };
    onHideMultiShow = [this] { multishow.hidemultiss(); };
    onMultiShowRelayoutNeeded = [this] { multishow.setRelayoutNeeded(); };
}

bool DisplayEngine::startFolders()
{
    if (!folders.start(registry))
        return false;
    const QString program = folders.GetFolder(DataFolders::ProgramFolder);
    formats.setProgramFolder(program);
    favorites.setProgramFolder(program);
    db.setDataFolder(folders.GetFolder(DataFolders::DataFolder));
    pile.setTempFolder(folders.GetFolder(DataFolders::TempFolder));
    // Without a private folder the wall is shown from memory only (the pile then fails).
    if (!pile.PileOfPixFile().startsWith('~'))
        wall.setOutputFile(pile.PileOfPixFile());
    frames.setFramesFolder(folders.GetFolder(DataFolders::FramesFolder));
    frames.readFramesInUse(folders.GetFolder(DataFolders::DataFolder));
    return true;
}

void DisplayEngine::Setup(const SettingsEnvironment& environment)
{
    if (setUp_)
        return;
    setUp_ = true;
    store.setEnvironment(environment);
    store.setHooks(this);
    store.Setup();
    flags.AlternativeSSLoad = settings.AlternativeSSLoad;
    controller.SetWildcardValue(settings.CDRomDrive);
    controller.SetSlideshowMethod(settings.SlideshowDirection == 2 ? 2 : 0);
    favorites.setSettingsApplied(true);
}

void DisplayEngine::applyFileDisplayMode(int mode)
{
    controller.SetFileDisplayMode(mode);
}

void DisplayEngine::loadFavoritesLists(const QString&)
{
    favorites.readKnownLists();
}

void DisplayEngine::selectSourceMode(int mode, int filePosition)
{
    SetMode(mode == 3 ? 3 : 4);
    controller.FirstFile(true);
    const int index = SlideshowScheduler::resumeIndex(filePosition, runMode_, controller.SlideshowMethod());
    if (index > 0)
        controller.GotoIndex(index);
}

bool DisplayEngine::currentGridLayout(GridLayout& layout)
{
    layout = gridState.current();
    return true;
}

bool DisplayEngine::SaveGridLayout()
{
    return store.SaveGridLayout(SettingsStore::gridKey(), gridState.current());
}

void DisplayEngine::applyWindowBounds(const QRect& bounds, bool maximised)
{
    if (onApplyWindowBounds) onApplyWindowBounds(bounds, maximised);
}

void DisplayEngine::getmainformdimensions(KivroSettings& s)
{
    if (onCaptureWindowBounds) onCaptureWindowBounds(s);
}

void DisplayEngine::SetMode(int mode)
{
    // The folder table's sort is kept across a stay in the favorites, which show in list order.
    if (currentMode_ != 0 && currentMode_ != 4) gridState.captureSort(settings);
    if (mode == 4)
        gridState.removeSort();
    else
        gridState.restoreSort(settings);
    currentMode_ = mode;
    db.setCurrentMode(mode);
    controller.model()->setTable(db.GetTable(mode));
    if (mode == 3) {
        if (scannedFolder_ != settings.LastDir || db.folderTable.isEmpty())
            SetDirectory(settings.LastDir);
    } else {
        favorites.chooseStartupList();
    }
}

void DisplayEngine::SetDirectory(const QString& folder)
{
    // The refill numbers the rows anew, so the position of an unchanged folder is kept by the
    // focused file's name rather than its key.
    const bool keepPosition = folder == scannedFolder_ && currentMode_ == 3;
    const QString focused = keepPosition ? controller.FocusedFullFilename() : QString();
    controller.BeginUpdate();
    db.ClearTable(db.folderTable);
    scannedFolder_ = folder;
    if (!folder.isEmpty()) {
        FolderScan scan([this](const DirEntry& entry, const QString& in) {
            db.AddFoundFile(db.folderTable, entry, true, in);
        });
        scan.FillFolderTable(folder, formats.GetCurrentFilter(), settings.SubFolders);
    }
    controller.EndUpdate(true);
    if (!focused.isEmpty() && !controller.GotoKeyID(db.GetKeyOfFile(focused)))
        controller.FirstFile(true); // it has gone
}

FileDisplay::Loaded DisplayEngine::loadPicture(const FileDisplay::LoadRequest& request) const
{
    // Runs on a worker thread: its own helper, nothing shared with the user-interface thread.
    ImageIO helper;
    helper.FalseExtensionformats = FormatCatalogue::configurationFalseExtensions();
    helper.SetImageIndex(request.imageIndex);
    FileDisplay::Loaded out;
    const int w = request.box.isEmpty() ? 0 : request.box.width();
    const int h = request.box.isEmpty() ? 0 : request.box.height();
    out.ok = request.byContent ? helper.LoadByContent(out.image, request.file, request.autoOrient, w, h)
                               : helper.LoadFile(out.image, request.file, false, request.autoOrient, w, h);
    if (out.ok) {
        ImageProperties props;
        helper.GetLoadedProperties(props);
        out.scale = qMax(1, int(props.Scale));
    }
    if (request.countFrames) {
        out.frameCount = ImageIO::IsGIFExtension(request.file) ? helper.GetGIFFrameCount(request.file)
                                                                    : helper.GetTIFFPageCount(request.file);
    }
    return out;
}

int DisplayEngine::gifFrameDelay(int frameIndex)
{
    return ie.GetGIFFrameDelay(display.CurrentFile().FullFilename, frameIndex);
}

void DisplayEngine::postStepMessage()
{
    QMetaObject::invokeMethod(this, [this] { scheduler.TriggerSSTimerMessage(); }, Qt::QueuedConnection);
}

void DisplayEngine::beep()
{
    // The plain beep at the start or end of the play order in a session.
    MessageService::instance().beep();
}

void DisplayEngine::Performbeep()
{
    // The task beep: a command had nothing to do.
    if (settings.BeepOnTask)
        MessageService::instance().beep();
}

void DisplayEngine::layoutForSession()
{
    if (onLayoutForSession)
        onLayoutForSession();
}

void DisplayEngine::clearWarningAndCaptions()
{
    if (display.target())
        display.target()->hideWarningAndCaptions();
}

void DisplayEngine::showCursor(bool visible)
{
    if (onShowCursor)
        onShowCursor(visible);
}

QString DisplayEngine::GetImageDimensions(const QString& fileName, bool useCache, const QDateTime& fileDate)
{
    if (formats.getfrntype(fileName) != fkImage)
        return {};
    const QString key = FileNameHash::of(fileName, fileDate);
    if (useCache) {
        const QString cached = ImageDimensionsCache.GetValue(key);
        if (!cached.isEmpty())
            return cached;
    }
    ImageProperties p;
    if (!ie.GetImageProperties(fileName, p) || p.Width == 0 || p.Height == 0)
        return {};
    const QString text = QString("%1x%2x%3bit").arg(p.Width).arg(p.Height).arg(p.BitsPerPixel);
    ImageDimensionsCache.SetValue(key, text);
    return text;
}

void DisplayEngine::hideMultiShow()
{
    if (onHideMultiShow)
        onHideMultiShow();
}

void DisplayEngine::DeletePOPFile()
{
    if (onDeletePOPFile)
        onDeletePOPFile();
}

void DisplayEngine::setMultiShowRelayoutNeeded()
{
    if (onMultiShowRelayoutNeeded)
        onMultiShowRelayoutNeeded();
}

void DisplayEngine::resetWallTileState()
{
    if (onResetWallTileState)
        onResetWallTileState();
}

// ---- Photo pile and memory wall (display modes 3 and 4) ----

void DisplayEngine::wirePileAndWall()
{
    // Runs on the file display's worker thread: only the pile's and the wall's own state.
    display.composeForMode = [this](const FileRecord& record, const QSize& view, int mode) {
        FileDisplay::Composed out;
        if (mode == 3) {
            out.ok = pile.CreatePileOfPixFile(record.FullFilename, view.width(), view.height(), &out.image,
                                              record.IsFalseExtension);
        } else if (mode == 4) {
            const MemoryWall::Shown shown = wall.showPhoto(record.FullFilename, view, record.IsFalseExtension);
            out.ok = shown.ok;
            out.image = shown.image;
            out.pushEffect = shown.pushEffect;
        }
        return out;
    };
    onDeletePOPFile = [this] { pile.DeletePOPFile(); };
    onResetWallTileState = [this] {
        // A slideshow starts: the wall's tiling begins at the corner again, measured on this screen.
        wall.resetTileState();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            pile.setScreenSize(screen->size());
            wall.setScreenSize(screen->size());
        }
    };
}

void DisplayEngine::doidle()
{
    scheduler.doidle();
    // Outside a slideshow a request that arrived while a picture loaded is taken up once nothing
    // is busy, so a quick succession of requests ends with the last one shown.
    if (!flags.SlideshowActive && flags.LoadPending && !display.IsBusy()) {
        flags.LoadPending = false;
        display.LoadFile(QString(), 1);
    }
}

bool DisplayEngine::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const bool previousKey = key == Qt::Key_PageUp || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Up;
    const bool nextKey = key == Qt::Key_PageDown || key == Qt::Key_End || key == Qt::Key_Right || key == Qt::Key_Down;
    if (modifiers & Qt::AltModifier)
        return key == Qt::Key_R || key == Qt::Key_S || key == Qt::Key_C || previousKey || nextKey;
    if (modifiers & Qt::ControlModifier)
        return false;
    if (!flags.SlideshowActive && (previousKey || nextKey)) {
        bool noMove = false;
        switch (key) {
        case Qt::Key_PageUp: noMove = controller.PageBackward(); break;
        case Qt::Key_PageDown: noMove = controller.PageForward(); break;
        case Qt::Key_End: noMove = controller.LastFile(); break;
        case Qt::Key_Home: noMove = controller.FirstFile(false); break;
        case Qt::Key_Left:
        case Qt::Key_Up: noMove = controller.PreviousFile(); break;
        default: noMove = controller.NextFile(); break;
        }
        if (noMove)
            Performbeep();
        else
            display.LoadFile(QString(), 1);
        return true;
    }
    if (modifiers & Qt::ShiftModifier)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        if (!flags.SlideshowActive)
            return false;
        scheduler.ActivateSlideshow(false);
        return true;
    case Qt::Key_S: scheduler.actSlideshowExecute(); return true;
    case Qt::Key_0:
        if (flags.FileLoading)
            display.requestAbortLoad();
        else
            display.LoadFile(QString(), 1);
        return true;
    case Qt::Key_F5: SetDirectory(settings.LastDir); return true;
    default: break;
    }
    if (!flags.SlideshowActive)
        return false;
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        const bool previous = key == Qt::Key_Left || key == Qt::Key_Up;
        if (!(previous ? controller.PlayPrevious() : controller.PlayNext()))
            display.LoadFile(QString(), 1);
        return true;
    }
    if (key == Qt::Key_Comma || key == Qt::Key_Period) {
        scheduler.setDelayTrack(settings.SlideshowDelay + (key == Qt::Key_Period ? 1 : -1));
        return true;
    }
    return key != Qt::Key_F10; // the rest is swallowed while a slideshow runs
}
