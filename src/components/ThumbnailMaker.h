#pragma once

#include <memory>

#include <QDateTime>
#include <QMetaType>
#include <QImage>
#include <QSize>
#include <QString>

#include "model/Fallible.h"

class FreedesktopThumbnails;
class ImageIO;
class ThumbnailDiskCache;
class VideoFrameGrabber;

// One file's thumbnail to make: which file, for which cell, at which picture box.
struct ThumbnailJob
{
    int cell = -1;
    quint64 generation = 0;
    QString fullName;
    QDateTime fileDate;
    QSize box;                // the picture box at full size (W x H, doubled, or the row picture)
    bool useDiskCache = true; // not for the one-picture-per-row layout
    bool precache = false;    // made ahead for a cell not yet on screen: never dropped as out of view
};

// How pictures are made; the grid's properties that matter away from the widget.
struct ThumbnailOptions
{
    // Videos whose still comes from the video frame grabber (mask lists).
    QString frameGrabExtensions = QStringLiteral(
        "*.AVI;*.MPG;*.MPE;*.MPEG;*.WMV;*.ASF;*.IVF;*.WM;*.MP4;*.MOV;*.QT;*.RM;*.M2TS;*.MTS;*.MOD;");
    // Videos that get film perforations when addFilmStrip is on.
    QString filmStripExtensions =
        QStringLiteral("*.avi;*.flic;*.fli;*.flc;*.mod;*.mpg;*.mpeg;*.mpe;*.m1v;*.m2v;*.mov;*.wmv;");
    bool addFilmStrip = false;
    bool highQuality = true;
    bool autoOrient = false;
    bool useDesktopCache = true; // read and write the desktop's shared thumbnail cache
    QString permanentDirectory;  // ready-made thumbnails; counts only when it holds "info.txt"
};

struct ThumbnailResult
{
    enum class Source
    {
        None,
        Permanent,
        DiskCache,
        DesktopCache,
        Decoded,
        VideoFrame
    };
    QImage picture; // reduced to the box; null on failure
    Source source = Source::None;
    QString error;
    bool unreachable = false; // the file could not even be opened: its folder is not reachable
    QString saveError;        // the picture was made but the disk cache did not take it
};

// Makes the picture of one cell, the first way that works: the permanent cache, the disk cache,
// then (the slow part, for a worker thread) the desktop's cache, a video still, or the decoded
// picture at the thumbnail size; a new picture is reduced to the box, given film perforations
// when it is a video, and saved to the disk and desktop caches.
//
// One maker per thread: it owns its decoders. The caches may be shared.
class ThumbnailMaker
{
public:
    ThumbnailMaker(ThumbnailDiskCache* disk, const FreedesktopThumbnails* desktop);
    ~ThumbnailMaker();

    // "x" + H + ".jpg" in the permanent folder (H with no date digits).
    static QString permanentName(const QString& fullName);
    static bool isPermanentFolder(const QString& folder);

    // The quick ways: permanent and disk cache. A failed disk cache load answers its error with a
    // null picture, so the caller may go on.
    ThumbnailResult fromCaches(const ThumbnailJob& job, const ThumbnailOptions& options);
    // The slow ways, and storing what they made.
    ThumbnailResult decodeAndStore(const ThumbnailJob& job, const ThumbnailOptions& options);
    // Both, in order.
    ThumbnailResult make(const ThumbnailJob& job, const ThumbnailOptions& options);

    // The picture fitted into the box, never enlarged.
    static QImage reduceToBox(const QImage& picture, const QSize& box, bool highQuality);
    // Film perforations down both sides.
    static QImage withFilmStrip(const QImage& picture);
    bool isFrameGrabbed(const QString& fileName, const ThumbnailOptions& options) const;

private:
    Fallible<QImage> decode(const QString& fileName, const QSize& box, const ThumbnailOptions& options);

    ThumbnailDiskCache* disk_;
    const FreedesktopThumbnails* desktop_;
    std::unique_ptr<ImageIO> imageIO_;
    std::unique_ptr<VideoFrameGrabber> video_;
};

Q_DECLARE_METATYPE(ThumbnailJob)
Q_DECLARE_METATYPE(ThumbnailResult)
