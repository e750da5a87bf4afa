#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The desktop's shared thumbnail cache ($XDG_CACHE_HOME/thumbnails): PNG files named by the MD5 of
// the file's URI in a folder per size ("normal" 128, "large" 256, "x-large" 512, "xx-large" 1024),
// each carrying the URI and the file's modification time so a stale one is recognised. Reading one
// that a file manager made saves a decode; writing ours lets the file manager skip its own.
class FreedesktopThumbnails
{
public:
    // The cache root; empty uses $XDG_CACHE_HOME/thumbnails (or ~/.cache/thumbnails).
    explicit FreedesktopThumbnails(const QString& root = QString());

    // "file://" + the path's UTF-8 bytes, escaped as the desktop libraries escape them.
    static QString uriOf(const QString& path);
    // The smallest size folder whose thumbnails cover a box; empty when none is large enough.
    static QString flavorFor(const QSize& box);
    static int flavorSize(const QString& flavor);
    QString thumbnailPath(const QString& path, const QString& flavor) const;

    // A valid thumbnail of the file at least as large as the box needs, from the smallest folder
    // that has one; null when there is none or it is stale.
    QImage read(const QString& path, const QSize& box) const;
    // Stores a picture of the file (reduced to the folder's size) in the folder the box needs,
    // when the cache root exists. False when nothing was written.
    bool write(const QString& path, const QImage& picture, const QSize& box) const;

    // Whether the file is inside the cache (its own thumbnails get none).
    bool isInside(const QString& path) const;

private:
    QString root_;
};
