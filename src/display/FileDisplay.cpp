#include "FileDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "components/FileListController.h"
#include "display/PictureTarget.h"
#include "display/SlideshowScheduler.h"
#include "platform/ThreadHandoff.h"

namespace {
// Runs work on the thread pool and hands its result back to the display's own thread; a result
// that arrives after the display is gone is dropped.
template <typename Result>
void runOffThread(QObject* owner, std::function<Result()> work, std::function<void(const Result&)> then)
{
    QPointer<QObject> self(owner);
    std::function<void()> task = [self, work = std::move(work), then = std::move(then)] {
        ThreadHandoff::takeOver();
        const Result result = work();
        auto deliver = [self, result, then] {
            ThreadHandoff::takeOver();
            if (self) then(result);
        };
        ThreadHandoff::handOff();
        // The guard is read only on the receiver's (the main) thread: reading it here would race
        // with the receiver's destruction.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
    };
    ThreadHandoff::handOff();
    QThreadPool::globalInstance()->start(std::move(task));
}
} // namespace

FileDisplay::FileDisplay(KivroSettings& settings, SlideshowState& state, FileListController& controller,
                         SlideshowScheduler& scheduler, Loader loader, QObject* parent)
    : QObject(parent), settings_(settings), state_(state), controller_(controller), scheduler_(scheduler),
      loader_(std::move(loader))
{
}

FileDisplay::RemovableMedium FileDisplay::removableMediumOf(const QString& fullName)
{
    // Removable media are mounted by the desktop under /media/<user>/<label> (or /media/<label>,
    // /run/media/<user>/<label>); the label stands for the drive letter.
    static const QRegularExpression mount(QStringLiteral("^(/run)?/media/([^/]+)/(?:([^/]+)/)?"));
    const QRegularExpressionMatch m = mount.match(fullName);
    if (!m.hasMatch()) return {};
    // /run/media always has the user folder; /media has it when the desktop mounted the medium.
    const bool userFolder =
        !m.captured(1).isEmpty() || m.captured(2) == QString::fromLocal8Bit(qgetenv("USER"));
    if (userFolder && m.captured(3).isEmpty()) return {};
    const QString label = userFolder ? m.captured(3) : m.captured(2);
    const QString root = fullName.left(fullName.indexOf(label + "/") + label.size());
    if (QFileInfo(root).isDir() && QStorageInfo(root).rootPath() == QDir::cleanPath(root))
        return {}; // mounted: the file is simply gone
    return {QStringLiteral("removable device"), label};
}

std::optional<ViewKind> FileDisplay::viewKindOf(const FileRecord& record)
{
    switch (record.fileKind) {
    case FileKind::Image:
        return ViewKind::Picture;
    case FileKind::Text:
        return ViewKind::Text;
    case FileKind::Sound:
    case FileKind::Video:
        return ViewKind::Media;
    case FileKind::CommonWindows:
        return ViewKind::FontOrWeb;
    default:
        return std::nullopt;
    }
}

int FileDisplay::setCurrentZoomToDefault(const FileRecord& record, bool imageStretch, bool imageShrink,
                                         bool videoStretch, bool videoShrink)
{
    if (record.fileKind == FileKind::Image) return PictureFit::zoomCode(imageStretch, imageShrink);
    if (record.fileKind == FileKind::Video) return PictureFit::zoomCode(videoStretch, videoShrink);
    return -1;
}

bool FileDisplay::isBusy() const
{
    return state_.loading() || controller_.isBusy() || (dialogOpen && dialogOpen());
}

bool FileDisplay::isGif(const QString& name) const
{
    return name.endsWith(".gif", Qt::CaseInsensitive);
}

bool FileDisplay::isTiff(const QString& name) const
{
    const QString n = name.toLower();
    return n.endsWith(".tiff") || n.endsWith(".tif") || n.endsWith(".xif");
}

bool FileDisplay::loadFile(const QString& fileName, LoadMode mode)
{
    if (mode == LoadMode::Show && showPreview && !showPreview() && !state_.sessionRunning())
        mode = LoadMode::MakeCurrent;
    if (isBusy()) {
        if (controller_.focusedKeyId() == currentFile_.keyId && fileName.isEmpty()) return false;
        if (state_.loading() && !state_.playing())
            requestAbortLoad(); // the newer request wins
        else if (!state_.playing() || state_.stepsAfterDisplay())
            state_.deferRequest();
        return false;
    }
    if (!setCurrentFile(fileName)) return false;
    if (currentFile_.fullFilename.isEmpty()) return false;
    const bool show = mode == LoadMode::Show;
    return showFile(show, show);
}

bool FileDisplay::setCurrentFile(const QString& fileName)
{
    const bool playing = currentFile_.fileKind == FileKind::Sound ||
                         currentFile_.fileKind == FileKind::Video ||
                         currentFile_.fileKind == FileKind::CommonWindows;
    if (fileName.isEmpty() && playing && controller_.focusedKeyId() == currentFile_.keyId &&
        !currentFile_.fullFilename.isEmpty())
        return true; // a playing video is not restarted
    clearCurrentFile();
    if (!fileName.isEmpty() && !(gotoFile && gotoFile(fileName))) return false;
    const QModelIndex row = controller_.focusedFileNode();
    if (!row.isValid()) {
        clearFileRecord(currentFile_);
        return true;
    }
    controller_.fillFileRecord(row, currentFile_);
    if (completeRecord) completeRecord(currentFile_);
    if (onCurrentFile) onCurrentFile(currentFile_);
    return true;
}

bool FileDisplay::showFile(bool interactive, bool show)
{
    state_.clearFastStep();
    if (!target_) return false;
    if (!controller_.hasFiles()) return false; // the "no files" warning is the window's
    if (state_.loading()) {
        requestAbortLoad();
        return false;
    }
    state_.beginDisplay();
    if (currentFile_.fullFilename.isEmpty()) {
        if (beep) beep();
        finishDisplay();
        return false;
    }
    if (!QFileInfo(currentFile_.fullFilename).isFile()) {
        // A file deleted since it was listed: an empty view for the whole delay, no fast step.
        // One on a medium that is not mounted asks for the medium instead.
        const RemovableMedium medium = removableMediumOf(currentFile_.fullFilename);
        if (!medium.kind.isEmpty())
            target_->showWarning("The file, " + currentFile_.filename + ", is located on a " + medium.kind +
                                 ".  Please insert the " + medium.kind + " into your " +
                                 medium.drive.toUpper() + " drive and select the file again.");
        unloadDisplayedImage();
        finishDisplay();
        return false;
    }
    state_.displayGoesAhead();
    currentFile_.zoom = setCurrentZoomToDefault(currentFile_, settings_.ImageStretch, settings_.ImageShrink,
                                                settings_.VideoStretch, settings_.VideoShrink);
    if (state_.playing() && beforeShowing) beforeShowing(currentFile_);
    if (!show) {
        target_->hideWarningAndCaptions();
        finishDisplay();
        return true;
    }
    const std::optional<DisplayMode> mode =
        state_.playing() ? scheduler_.currentDisplayMode() : DisplayMode::FullScreen;
    if (mode == DisplayMode::PhotoGrid && showInGrid) {
        showGridCell(currentFile_);
        return true;
    }
    QString top, bottom;
    if (captionsFor) captionsFor(currentFile_, top, bottom);
    target_->showCaptions(top, bottom);
    if (currentFile_.fileKind == FileKind::Image) {
        if ((mode == DisplayMode::PhotoPile || mode == DisplayMode::MemoryWall) && composeForMode)
            showComposed(currentFile_, *mode);
        else
            showPicture(currentFile_);
        return true; // the rest happens when the picture has loaded
    }
    Q_UNUSED(interactive);
    if (viewKindOf(currentFile_) && showNonImage) {
        showNonImageFile(currentFile_);
        return true; // the rest happens when the file shows or fails
    }
    state_.displayFailed();
    finishDisplay();
    return false;
}

void FileDisplay::showNonImageFile(const FileRecord& record)
{
    const quint64 generation = ++generation_;
    QPointer<FileDisplay> self(this);
    const ViewKind kind = *viewKindOf(record);
    showNonImage(record, *target_, [self, generation, kind](bool ok) {
        if (!self || generation != self->generation_) return;
        if (ok)
            self->viewKind_ = kind;
        else
            self->state_.displayFailed();
        self->finishDisplay();
    });
}

PictureFit FileDisplay::currentFit() const
{
    const std::optional<DisplayMode> mode = scheduler_.chosenDisplayMode;
    const bool forced =
        state_.playing() && (mode == DisplayMode::PhotoPile || mode == DisplayMode::MemoryWall);
    return PictureFit{settings_.ImageStretch || forced, settings_.ImageShrink || forced, 100};
}

FileDisplay::LoadRequest FileDisplay::requestFor(const FileRecord& record) const
{
    LoadRequest request;
    request.file = record.fullFilename;
    request.byContent = record.isFalseExtension;
    // A slideshow loads for the screen, the preview for its own size.
    request.box = state_.playing() ? target_->screenSize() : target_->viewSize();
    request.autoOrient = settings_.AutoAdjustOrientation;
    return request;
}

void FileDisplay::showPicture(const FileRecord& record)
{
    viewKind_ = ViewKind::Picture;
    gifOrTiff_ = isGif(record.fullFilename) || isTiff(record.fullFilename);
    const bool useTransition = chooseTransition && chooseTransition();
    if (useTransition) target_->prepareTransition();
    if (gifOrTiff_) {
        scheduler_.gifFrameIndex = 0;
        scheduler_.gifFramesShown = 0;
        scheduler_.gifFrameCount = 0;
    }
    LoadRequest request = requestFor(record);
    request.countFrames = gifOrTiff_;
    const quint64 generation = ++generation_;
    if (!preloading()) {
        preload_.clear();
    } else if (!gifOrTiff_) {
        // The picture read during the previous delay: shown from memory on the next turn of the
        // event loop, as a load would be. A read still under way is waited for, not repeated.
        auto show = [this, generation, request, useTransition](std::optional<PreloadCache::Picture> picture) {
            if (!picture) return loadPicture(generation, request, useTransition);
            const Loaded loaded{true, std::move(picture->image), picture->scale, 0};
            QMetaObject::invokeMethod(
                this,
                [this, generation, loaded, useTransition] {
                    pictureLoaded(generation, loaded, useTransition);
                },
                Qt::QueuedConnection);
        };
        if (std::optional<PreloadCache::Picture> held = preload_.take(request.file, readOf(request)))
            return show(std::move(held));
        if (preload_.whenRead(request.file, readOf(request), show)) return;
    }
    loadPicture(generation, request, useTransition);
}

void FileDisplay::loadPicture(quint64 generation, const LoadRequest& request, bool useTransition)
{
    Loader loader = loader_;
    runOffThread<Loaded>(
        this, [loader, request] { return loader(request); },
        [this, generation, useTransition](const Loaded& result) {
            pictureLoaded(generation, result, useTransition);
        });
}

// Reading ahead is for screen-saver sessions in Full Screen Display (the grid, the pile and the
// wall compose their pictures their own way). The mode is the one the session drew already.
bool FileDisplay::preloading()
{
    return preload_.cachingEnabled() && state_.sessionRunning() && state_.playing() && target_ &&
           scheduler_.chosenDisplayMode == DisplayMode::FullScreen;
}

QString FileDisplay::readOf(const LoadRequest& request)
{
    return QStringLiteral("%1x%2 %3 %4")
        .arg(request.box.width())
        .arg(request.box.height())
        .arg(request.byContent)
        .arg(request.autoOrient);
}

// The next picture of the play order, read and decoded at the size it will be shown.
void FileDisplay::preloadNext()
{
    if (!preloading()) {
        preload_.clear();
        return;
    }
    const QModelIndex row = controller_.findNodeByKeyId(controller_.nextPlayKeyId());
    if (!row.isValid()) return;
    FileRecord next;
    controller_.fillFileRecord(row, next);
    if (completeRecord) completeRecord(next);
    if (next.fileKind != FileKind::Image || isGif(next.fullFilename) || isTiff(next.fullFilename)) return;
    const LoadRequest request = requestFor(next);
    Loader loader = loader_;
    preload_.preLoad(request.file, readOf(request),
                     [loader, request]() -> std::optional<PreloadCache::Picture> {
                         const Loaded loaded = loader(request);
                         if (!loaded.ok) return std::nullopt;
                         return PreloadCache::Picture{loaded.image, loaded.scale};
                     });
}

void FileDisplay::pictureLoaded(quint64 generation, const Loaded& result, bool useTransition)
{
    if (generation != generation_ || !target_) return; // aborted: a newer display owns the view
    if (!result.ok || result.image.isNull()) {
        if (useTransition) target_->abandonTransition();
        state_.displayFailed();
        finishDisplay();
        return;
    }
    currentFile_.loadScale = qint16(result.scale);
    const PictureFit fit = currentFit();
    auto done = [this, generation, frames = result.frameCount] {
        if (generation != generation_) return;
        state_.transitionEnded();
        if (isGif(currentFile_.fullFilename) && frames > 1) scheduler_.startGifAnimation(frames);
        finishDisplay();
    };
    if (useTransition) {
        target_->showPicture(result.image, fit);
        const bool alternative = chooseAlternative ? chooseAlternative() : false;
        state_.transitionStarted();
        target_->runTransition(0, alternative, done);
        return;
    }
    target_->showPicture(result.image, fit);
    done();
}

void FileDisplay::showGridCell(const FileRecord& record)
{
    const quint64 generation = ++generation_;
    QPointer<FileDisplay> self(this);
    showInGrid(record, [self, generation](bool ok) {
        if (!self || generation != self->generation_) return;
        if (!ok) {
            self->state_.displayFailed();
        }
        self->finishDisplay();
    });
}

void FileDisplay::showComposed(const FileRecord& record, DisplayMode displayMode)
{
    const quint64 generation = ++generation_;
    const QSize view = target_->viewSize();
    auto compose = composeForMode;
    runOffThread<Fallible<Composed>>(
        this, [compose, record, view, displayMode] { return compose(record, view, displayMode); },
        [this, generation, displayMode](const Fallible<Composed>& result) {
            composedReady(generation, result, displayMode);
        });
}

void FileDisplay::composedReady(quint64 generation, const Fallible<Composed>& composed,
                                DisplayMode displayMode)
{
    if (generation != generation_ || !target_) return;
    const Composed& result = composed.value;
    if (!composed || result.image.isNull()) {
        state_.displayFailed();
        finishDisplay();
        return;
    }
    // The first wall picture of a slideshow comes without a pan.
    const bool wall = displayMode == DisplayMode::MemoryWall;
    const bool pan = wall && result.pushEffect > 0 && scheduler_.shownCount > 0;
    if (wall) ++scheduler_.shownCount;
    if (pan) target_->prepareTransition();
    target_->showPicture(result.image, currentFit());
    auto done = [this, generation] {
        if (generation != generation_) return;
        state_.transitionEnded();
        finishDisplay();
    };
    if (pan) {
        state_.transitionStarted();
        target_->runTransition(result.pushEffect, false, done);
        return;
    }
    done();
}

bool FileDisplay::showGifFrame(int index)
{
    if (!target_ || currentFile_.fullFilename.isEmpty()) return false;
    LoadRequest request = requestFor(currentFile_);
    request.imageIndex = index;
    const Loaded frame = loader_(request);
    if (!frame.ok) return false;
    target_->showPicture(frame.image, currentFit());
    return true;
}

void FileDisplay::finishDisplay()
{
    const bool normal = !state_.displayIncomplete();
    state_.displayEnded();
    if (target_) target_->afterDisplay(normal);
    Q_EMIT displayFinished(normal);
    preloadNext();
}

void FileDisplay::requestAbortLoad()
{
    // A slideshow lets its load run to the end: only the end of a display arms the next step, so
    // an abort would leave the slideshow waiting for good. Stopping the slideshow aborts instead.
    if (!state_.loading() || state_.playing()) return;
    ++generation_; // the load's result is dropped when it arrives
    state_.loadAborted();
}

void FileDisplay::unloadDisplayedImage()
{
    scheduler_.stopGifAnimation();
    if (target_) target_->clearPicture();
    if (unloadNonImage) unloadNonImage(target_);
    viewKind_ = ViewKind::Picture;
}

void FileDisplay::clearCurrentFile()
{
    clearFileRecord(currentFile_);
    currentFile_.keyId = -1;
    if (onCurrentFileCleared) onCurrentFileCleared();
    if (target_) target_->hideWarningAndCaptions();
    if (clearNonImage) clearNonImage(target_);
    viewKind_ = ViewKind::Picture;
    // During a slideshow the old picture stays until the new one replaces it: a transition or a
    // pan starts from it, and a picture that loads off this thread would otherwise leave the
    // screen blank while it decodes.
    if (!state_.playing()) unloadDisplayedImage();
}
