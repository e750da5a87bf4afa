/*
 * Composes one memory-wall picture: a random frame from the catalogue, a canvas tiled with the
 * wallpaper texture or filled with the background colours, and the photo placed on it by
 * PhotoComposer. The screen size, output file, cached texture and tiler state sit behind one
 * mutex, each copied out under it before the long composing work. The tiler state is saved before
 * a canvas is started and restored when composing fails.
 */
#include "MemoryWall.h"

#include "display/CanvasBackground.h"
#include "display/FrameCatalogue.h"
#include "platform/DirectoryListing.h"
#include "model/KivroSettings.h"

MemoryWall::MemoryWall(const KivroSettings& settings, const FrameCatalogue& frames,
                       PhotoComposer::Random random)
    : settings_(settings), frames_(frames), random_(std::move(random))
{
}

void MemoryWall::setScreenSize(const QSize& size)
{
    std::lock_guard lock(mutex_);
    screen_ = size;
}

void MemoryWall::setOutputFile(const QString& file)
{
    std::lock_guard lock(mutex_);
    output_ = file;
}

int MemoryWall::random(int n)
{
    // Guards the injected generator against a zero or negative bound.
    return n <= 0 ? 0 : random_(n);
}

void MemoryWall::resetTileState()
{
    std::lock_guard lock(mutex_);
    tiler_.reset();
}

WallpaperTiler::State MemoryWall::tileState() const
{
    std::lock_guard lock(mutex_);
    return tiler_.state();
}

void MemoryWall::setTileState(const WallpaperTiler::State& state)
{
    std::lock_guard lock(mutex_);
    tiler_.setState(state);
}

int MemoryWall::pushEffect(int r)
{
    // Maps a draw of 0 to 3 onto its push effect number; any other value gives 0.
    static const int effects[] = {19, 23, 17, 21};
    return r >= 0 && r < 4 ? effects[r] : 0;
}

int MemoryWall::percentOf(int length, int percent)
{
    const qint64 v = qint64(length) * percent;
    qint64 q = v / 100;
    const qint64 rest = v % 100;
    // Rounds half to even: 103 at 50% gives 5150, q 51 is odd, so 52; 101 at 50% gives 5050, q 50
    // is even, so it stays 50.
    if (rest > 50 || (rest == 50 && (q & 1))) ++q;
    return int(q);
}

QSize MemoryWall::largestSize(const QSize& area, int percent, int border, bool* framed)
{
    const int w = percentOf(area.width(), percent);
    const int h = percentOf(area.height(), percent);
    // A frame that would leave the photo no room at all is not used either.
    const bool fits = border > 0 && 2 * border < w && 2 * border < h;
    if (framed) *framed = fits;
    // A 1000x800 area at 80% is 800x640; a 40-pixel border fits and leaves the photo 720x560.
    return fits ? QSize(w - 2 * border, h - 2 * border) : QSize(w, h);
}

Fallible<MemoryWall::Shown> MemoryWall::showPhoto(const QString& photo, const QSize& view, bool byContent)
{
    const int r = random(4);
    QString output;
    {
        std::lock_guard lock(mutex_);
        output = output_;
    }
    // One draw sets both the tiling direction r+1, from 1 to 4, and the matching push effect.
    Fallible<Shown> shown = wallPicture(photo, output, view.width(), view.height(), r + 1, byContent);
    if (shown) shown.value.pushEffect = pushEffect(r);
    return shown;
}

bool MemoryWall::wallpaper(QImage& texture)
{
    const QString file = settings_.MemoryWallBGFile;
    if (file.isEmpty()) return false;
    DirEntry entry;
    // The stamp mixes modification time and size so a replaced file reloads; -1 marks a file that
    // cannot be read and never hits the cache.
    const qint64 stamp = DirectoryListing::stat(file, entry) ? entry.mtimeMs ^ (entry.size << 20) : -1;
    {
        std::lock_guard lock(mutex_);
        if (stamp != -1 && file == textureFile_ && stamp == textureStamp_ && !texture_.isNull()) {
            texture = texture_;
            return true;
        }
    }
    // The texture is loaded without holding the lock and stored as the cached one only afterwards.
    if (!CanvasBackground::loadTexture(file, texture)) return false;
    std::lock_guard lock(mutex_);
    textureFile_ = file;
    textureStamp_ = stamp;
    texture_ = texture;
    return true;
}

QImage MemoryWall::startCanvas(const QSize& size, int direction)
{
    QImage texture;
    if (wallpaper(texture)) {
        QImage canvas(size, QImage::Format_RGB32); // the tiling covers all of it
        std::lock_guard lock(mutex_);
        tiler_.tile(canvas, texture, direction);
        return canvas;
    }
    // No texture, or one that will not load: the user's background colours.
    return CanvasBackground::coloured(size, settings_.BackgroundColour, settings_.BackgroundColour2);
}

Fallible<MemoryWall::Shown> MemoryWall::wallPicture(const QString& photo, const QString& output, int width,
                                                    int height, int direction, bool byContent)
{
    using Result = Fallible<Shown>;
    if (width <= 0 || height <= 0) return Result::failure(QStringLiteral("No canvas"));
    const QStringList inUse = frames_.framesInUse();
    if (inUse.isEmpty()) return Result::failure(QStringLiteral("No frames"));
    // Each call picks any frame in use at random, so the same frame may come twice in a row.
    const QString name = inUse.at(random(int(inUse.size())));
    bool readable = false;
    const int border = FrameCatalogue::borderWidth(name, &readable);
    if (!readable) return Result::failure(QStringLiteral("No border width in the frame name ") + name);
    // A wall that is never shown must not move the wallpaper on.
    const WallpaperTiler::State before = tileState();
    bool framed = false;
    const QSize largest = largestSize(QSize(width, height), settings_.MemoryWallImageSize, border, &framed);
    QImage canvas = startCanvas(QSize(width, height), direction);
    const int bw = settings_.MemoryWallMaxBAndW;
    // A MemoryWallMaxBAndW of 0 turns black and white off; otherwise a draw from random(100) is
    // compared with it.
    const bool blackAndWhite = bw > 0 && random(100) <= bw;

    QSize screen;
    {
        std::lock_guard lock(mutex_);
        screen = screen_;
    }
    PhotoComposer composer([this](int n) { return random(n); });
    PhotoComposer::Params params;
    params.photo = photo;
    params.byContent = byContent;
    params.autoOrient = settings_.AutoAdjustOrientation;
    params.placement = PhotoComposer::Placement::Centred;
    params.largest = largest;
    // Only a frame that leaves the photo room is passed as the border image; its width is passed
    // either way.
    params.border = framed ? frames_.framesFolder() + name : QString();
    params.frameBorder = border;
    params.blackAndWhite = blackAndWhite;
    params.angle = 0;
    params.shadowRadius = 4;
    params.shadowOffset = 3;
    params.screen = screen;
    params.output = output;
    const Fallible<PhotoComposer::Composition> composed = composer.compose(canvas, params);
    if (!composed) {
        // The tiling done by startCanvas is undone, since this wall will not be shown.
        setTileState(before);
        return Result::failure(composed.error);
    }
    Shown shown;
    shown.image = composed.value.canvas;
    shown.placed = composed.value.placed;
    shown.frame = framed ? name : QString();
    shown.direction = direction;
    return Result::success(shown);
}
