#pragma once

#include <functional>
#include <optional>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include "model/Fallible.h"
#include "model/FileRecord.h"
#include "display/LoadMode.h"
#include "display/PictureFit.h"
#include "display/SlideshowState.h"
#include "model/KivroSettings.h"
#include "model/ViewKind.h"

class PictureTarget;
class SlideshowScheduler;
class FileListController;

// Shows the current file in the view in use: makes a file current, keeps at most one display in
// progress (newer requests become pending or abort the load), decides each picture's fit, loads
// pictures off the user-interface thread at the size they are shown, runs the transition, and
// hands failures on as "skip after 100 ms" rather than messages.
class FileDisplay : public QObject
{
    Q_OBJECT
public:
    struct LoadRequest
    {
        QString file;
        bool byContent = false;
        QSize box; // fit into this size; empty for full size
        bool autoOrient = true;
        int imageIndex = 0; // GIF frame or TIFF page
        bool countFrames = false;
    };
    struct Loaded
    {
        bool ok = false;
        QImage image;
        int scale = 1;
        int frameCount = 0; // GIF frames or TIFF pages
    };
    // Runs on a worker thread; must not touch the objects of the user-interface thread.
    using Loader = std::function<Loaded(const LoadRequest&)>;

    FileDisplay(KivroSettings& settings, SlideshowState& state, FileListController& controller,
                SlideshowScheduler& scheduler, Loader loader, QObject* parent = nullptr);

    void setTarget(PictureTarget* target) { target_ = target; }
    PictureTarget* target() const { return target_; }

    bool loadFile(const QString& fileName, LoadMode mode);
    bool isBusy() const;
    ViewKind viewKind() const { return viewKind_; }
    void unloadDisplayedImage();
    void clearCurrentFile();
    void requestAbortLoad();
    const FileRecord& CurrentFile() const { return currentFile_; }
    bool showGifFrame(int index);

    // The view a file of this record's kind is shown in; none for kinds that are not shown.
    static std::optional<ViewKind> viewKindOf(const FileRecord& record);
    // The medium a missing file would be on when it lies on a removable medium that is not
    // mounted now; an empty kind otherwise.
    struct RemovableMedium
    {
        QString kind;
        QString drive;
    };
    static RemovableMedium removableMediumOf(const QString& fullName);
    static int setCurrentZoomToDefault(const FileRecord& record, bool imageStretch, bool imageShrink,
                                       bool videoStretch, bool videoShrink);

    // The photo pile and the memory wall show a composed picture (the photo pile, the memory wall) instead of
    // the file itself. Runs on a worker thread, one composition at a time, and may touch only the
    // state of its own display mode.
    struct Composed
    {
        QImage image;
        int pushEffect = 0; // the transition that brings it in, 0 for none
    };
    std::function<Fallible<Composed>(const FileRecord& record, const QSize& viewSize,
                                     DisplayMode displayMode)>
        composeForMode;
    // The photo grid gets every file to the multiple photo display, which calls done once the
    // cell update has finished (ok false when the photo could not be shown).
    std::function<void(const FileRecord& record, std::function<void(bool ok)> done)> showInGrid;

    // Videos, sounds, texts, web pages and fonts go to the display frame over the view; done comes
    // once the file shows (ok) or could not be shown. The frame is emptied when the file stops
    // being current, and hidden (a playing file stopped) when the view is emptied.
    std::function<void(const FileRecord& record, PictureTarget& target, std::function<void(bool ok)> done)>
        showNonImage;
    std::function<void(PictureTarget* target)> clearNonImage;
    std::function<void(PictureTarget* target)> unloadNonImage;
    // During a slideshow, before any file is shown (the background music makes way for videos).
    std::function<void(const FileRecord&)> beforeShowing;

    // Filled in by the owner.
    std::function<void(FileRecord&)> completeRecord;      // false extension and zoom
    std::function<bool(const QString&)> gotoFile;         // make a named file the focused row
    std::function<void(const FileRecord&)> onCurrentFile; // e.g. load its description
    std::function<void()> onCurrentFileCleared;
    std::function<void(const FileRecord&, QString&, QString&)> captionsFor;
    std::function<bool()> chooseAlternative;
    // Whether the picture now loading comes in through a transition (consumes a request to skip it).
    std::function<bool()> chooseTransition;
    std::function<void()> beep;
    std::function<bool()> dialogOpen;
    std::function<bool()> showPreview; // the configuration window's "Preview" check box

Q_SIGNALS:
    void displayFinished(bool shownNormally);

private:
    bool setCurrentFile(const QString& fileName);
    bool showFile(bool interactive, bool show);
    void showPicture(const FileRecord& record);
    void pictureLoaded(quint64 generation, const Loaded& result, bool useTransition);
    void showComposed(const FileRecord& record, DisplayMode displayMode);
    void composedReady(quint64 generation, const Fallible<Composed>& result, DisplayMode displayMode);
    void showGridCell(const FileRecord& record);
    void showNonImageFile(const FileRecord& record);
    void finishDisplay();
    bool isGif(const QString& name) const;
    bool isTiff(const QString& name) const;
    PictureFit currentFit() const;
    LoadRequest requestFor(const FileRecord& record) const;

    KivroSettings& settings_;
    SlideshowState& state_;
    FileListController& controller_;
    SlideshowScheduler& scheduler_;
    Loader loader_;
    PictureTarget* target_ = nullptr;
    FileRecord currentFile_;
    quint64 generation_ = 0;
    bool gifOrTiff_ = false;
    ViewKind viewKind_ = ViewKind::Picture;
};
