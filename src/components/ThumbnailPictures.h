#pragma once

#include <functional>
#include <list>
#include <memory>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include "components/FreedesktopThumbnails.h"
#include "components/ThumbnailDiskCache.h"
#include "components/ThumbnailLoader.h"
#include "components/ThumbnailMaker.h"

// Where the picture of a grid cell comes from, in order: the owner's own thumbnail, one just
// made by a worker, the permanent and disk caches, then the file itself, loaded on a worker
// thread (the cell shows its icon meanwhile) or in place for the few formats that must be. Files
// that failed are not tried again until the next full update, and a failure to even open a file
// marks its folder as unreachable, so the rest of that folder fails at once.
class ThumbnailPictures : public QObject
{
    Q_OBJECT
public:
    // Formats always loaded in place, never on a worker thread.
    static inline const QString kInPlaceFormats = QStringLiteral(
        "*.JBG;*.JBIG;*.BIE;*.PCD;*.AVS;*.CIN;*.DOT;*.DPX;*.FITS;*.FPX;*.HDF;*.MIFF;*.MTV;*.PALM;*.PCL;*."
        "PICT;*.SGI;*.SUN;*.SVG;*.VICAR;*.VIFF;*.XBM;*.XCF;*.XPM;;*.CUT;*.MAT;*.PIX;*.PWP;*.RLA;*.TTF;;*."
        "dcm;*.dicom;");

    enum class Icon
    {
        None,    // a picture was had
        File,    // the file's own icon (also while its picture is being made)
        Missing, // "File not found"
        Blob,    // stored in the database
        Zip      // inside an archive
    };
    struct File
    {
        int cell = -1;
        QString fullName;
        QDateTime date;
        int fileId = -5;
        int storageMethod = -5;
    };
    struct Picture
    {
        QImage image; // fitted into the box; null shows the icon
        Icon icon = Icon::File;
        bool pending = false; // a worker is making it
    };
    enum class Scope
    {
        Memory,
        Disk,
        Both
    };

    explicit ThumbnailPictures(int threads = 0, QObject* parent = nullptr);
    ~ThumbnailPictures() override;

    ThumbnailDiskCache& disk() { return disk_; }
    const ThumbnailDiskCache& disk() const { return disk_; }
    ThumbnailLoader& loader() { return *loader_; }
    void setOptions(const ThumbnailOptions& options);
    const ThumbnailOptions& options() const { return options_; }
    // Files whose pictures are made ("*.*" = all); others show their icon.
    QString supportedFormats = QStringLiteral("*.*");
    bool threaded = true;
    // Pictures and videos larger than these many bytes show their icon (0 = no limit).
    qint64 maxFileSize = 0;
    qint64 maxVideoFileSize = 0;
    // Root of the desktop's thumbnail cache; empty = the user's.
    void setDesktopRoot(const QString& root) { desktop_ = FreedesktopThumbnails(root); }

    // box: the picture box at full size; imageMode: the one-picture-per-row layout (no disk cache).
    Picture pictureFor(const File& file, const QSize& box, bool imageMode);
    void setWanted(int firstCell, int lastCell) { loader_->setWanted(firstCell, lastCell); }
    // Queues the making of a file's picture ahead of its cell's painting, to be kept in the disk
    // cache; false when there is nothing to make (cached, failed, not a picture, no disk cache).
    bool preCache(const File& file, const QSize& box);
    // A full update: queued loads are dropped and failed files may be tried again.
    void resetLoads();
    // Memory: the pictures made by workers and not yet shown; disk: the disk cache. With a file
    // name only that file's entries go.
    bool clear(Scope scope, const QString& fullName = QString(), const QSize& box = QSize());
    bool isBusy() const { return loader_->isBusy(); }
    qint64 memoryBytes() const { return freshBytes_; }

    std::function<bool(int fileId, const QString& fullName, int storageMethod, QImage& thumbnail)>
        onGetThumbnail;
    std::function<void(const QString& text)> onDebugInfo;

Q_SIGNALS:
    // A worker finished the picture of a cell (or gave up on it): the cell should be drawn again.
    void pictureReady(int cell, const QString& fullName);

private:
    void onReady(const ThumbnailJob& job, const ThumbnailResult& result);
    bool take(const ThumbnailJob& job, const ThumbnailResult& result);
    void keepFresh(const QString& upper, const QImage& picture);
    void debug(const QString& text);
    void reportError(const File& file, const QString& message);
    static QString folderOf(const QString& fullName);
    bool tooLarge(const QFileInfo& info) const;
    bool isCached(const File& file, const QSize& box) const;

    ThumbnailDiskCache disk_;
    FreedesktopThumbnails desktop_;
    ThumbnailOptions options_;
    std::unique_ptr<ThumbnailLoader> loader_;
    std::unique_ptr<ThumbnailMaker> maker_; // for the caches and in-place loads, on this thread

    // Pictures made by workers, kept until shown (and a little longer, for layouts without a
    // disk cache); the most recent last.
    std::list<std::pair<QString, QImage>> fresh_;
    QHash<QString, std::list<std::pair<QString, QImage>>::iterator> freshByName_;
    qint64 freshBytes_ = 0;
    QSet<QString> failed_;      // upper-cased names
    QSet<QString> unreachable_; // folders
};
