#pragma once

#include <functional>

#include <QObject>

#include "display/DocumentReader.h"
#include "model/FileRecord.h"
#include "model/KivroSettings.h"

class MediaPanel;
class PictureTarget;
class SlideshowState;

// Shows the files that are not pictures in the display frame over the view in use: videos and
// sounds in the media panel, texts, rich texts and font samples in the text panel. Each display ends with
// done: true once the file shows, false when it failed or was skipped (the slideshow then moves on quickly).
class NonImageDisplay : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;

    NonImageDisplay(const KivroSettings& settings, const SlideshowState& state, MediaPanel& mediaPanel,
                    QObject* parent = nullptr);

    void show(const FileRecord& record, PictureTarget& target, Done done);
    // The file is no longer current: every display of the frame emptied, the frame hidden.
    void clear(PictureTarget* target);
    // The view is emptied: the frame hidden and a playing file stopped.
    void unload(PictureTarget* target);

    // Whether a slideshow skips this video or sound for its size.
    static bool tooLargeToPlay(qint64 fileSize, int limitMegabytes);

    DocumentReader& documents() { return documents_; }

private:
    void showMedia(const FileRecord& record, PictureTarget& target, Done done);
    void showText(const FileRecord& record, PictureTarget& target, Done done);
    void showFontOrWeb(const FileRecord& record, PictureTarget& target, Done done);
    void applyVideoZoom(int zoomCode);
    void forgetPendingOpen();

    const KivroSettings& settings_;
    const SlideshowState& state_;
    MediaPanel& media_;
    DocumentReader documents_;
    QMetaObject::Connection pendingOpen_;
};
