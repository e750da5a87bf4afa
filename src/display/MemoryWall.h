#pragma once

#include <mutex>

#include <QImage>
#include <QSize>
#include <QString>

#include "display/PhotoComposer.h"
#include "display/WallpaperTiler.h"

class FrameCatalogue;
struct KivroSettings;

// DisplayMode::MemoryWall: each photo hangs framed and centred on a papered wall; the next wall pushes in
// from one of four sides with the wallpaper running on across the seam. The wall picture is
// written to the pile file. Composed on a worker thread, one at a time; the tile state is reset
// from the user-interface thread when a slideshow starts.
class MemoryWall
{
public:
    // R(n) for the pan direction, frame, black-and-white and placement draws, made on the worker
    // thread that composes (tests replay a sequence).
    MemoryWall(const KivroSettings& settings, const FrameCatalogue& frames, PhotoComposer::Random random);

    // A wall picture as written, where the photo landed on it, the frame that was used (empty
    // when none) and the pan that brings it in.
    struct Shown
    {
        QImage image;
        QRect placed;
        QString frame;
        int direction = 0;
        int pushEffect = 0;
    };

    void setScreenSize(const QSize& size);
    void setOutputFile(const QString& file);

    // One photo on the wall: the pan direction drawn, the wall picture composed for the view.
    Fallible<Shown> showPhoto(const QString& photo, const QSize& view, bool byContent = false);
    // The wall picture for a direction (1 right, 2 bottom, 3 left, 4 top) written to output; it
    // has no pan. A failure writes nothing and leaves the wallpaper where it was.
    Fallible<Shown> wallPicture(const QString& photo, const QString& output, int width, int height,
                                int direction, bool byContent = false);

    void resetTileState();
    WallpaperTiler::State tileState() const;
    void setTileState(const WallpaperTiler::State& state);

    // R(4) = 0, 1, 2, 3 pans with "Push Right to Left", "Push Bottom to Top", "Push Left to Right",
    // "Push Top to Bottom".
    static int pushEffect(int r);
    // The photo's largest size on an area; framed false when the frame does not fit (or has no
    // border), and then the size is not reduced by it.
    static QSize largestSize(const QSize& area, int percent, int border, bool* framed);
    static int percentOf(int length, int percent); // halves to even

private:
    int random(int n);
    QImage startCanvas(const QSize& size, int direction);
    bool wallpaper(QImage& texture);

    const KivroSettings& settings_;
    const FrameCatalogue& frames_;
    mutable std::mutex mutex_;
    const PhotoComposer::Random random_;
    QSize screen_;
    QString output_;
    WallpaperTiler tiler_;
    // The wallpaper as last loaded, reused while its file is unchanged.
    QString textureFile_;
    qint64 textureStamp_ = -1;
    QImage texture_;
};
