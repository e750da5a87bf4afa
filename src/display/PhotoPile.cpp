/*
 * Keeps the photo pile as a bitmap in the temporary folder and adds one photo per call. Under the
 * mutex it takes the pile: from memory while the file still matches the last write, otherwise from
 * disk, otherwise a fresh background. It composes the photo outside the lock, then writes the
 * result under the lock unless a clear came in between. The clears_ counter ties the two locked
 * sections together, and count_ restarts the pile once it reaches the configured maximum.
 */
#include "PhotoPile.h"

#include <QFile>

#include "components/ImageIO.h"
#include "components/PictureOperations.h"
#include "display/CanvasBackground.h"
#include "platform/DirectoryListing.h"
#include "model/KivroSettings.h"

PhotoPile::PhotoPile(const KivroSettings& settings, PhotoComposer::Random random)
    : settings_(settings), random_(std::move(random))
{
}

void PhotoPile::setTempFolder(const QString& folder)
{
    std::lock_guard lock(mutex_);
    tempFolder_ = folder;
    // Appending the slash lets the pile path be formed by plain concatenation; an empty folder
    // stays empty, so hasFolder() reports false.
    if (!tempFolder_.isEmpty() && !tempFolder_.endsWith('/')) tempFolder_ += '/';
}

void PhotoPile::setScreenSize(const QSize& size)
{
    std::lock_guard lock(mutex_);
    screen_ = size;
}

QString PhotoPile::pileOfPixFile() const
{
    std::lock_guard lock(mutex_);
    return tempFolder_ + QStringLiteral("~pop.bmp");
}

bool PhotoPile::hasFolder() const
{
    std::lock_guard lock(mutex_);
    return !tempFolder_.isEmpty();
}

int PhotoPile::pileCount() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

int PhotoPile::random(int n)
{
    // Keeps non-positive n away from the supplied generator, so a zero maximum rotation simply
    // draws 0.
    return n <= 0 ? 0 : random_(n);
}

int PhotoPile::photoSize(const QSize& screen, int percent)
{
    // Rounds half to even in 64-bit arithmetic: 1002 × 25 = 25050 gives 250, while 1006 × 25 =
    // 25150 gives 252.
    const qint64 v = qint64(qMin(screen.width(), screen.height())) * percent;
    qint64 q = v / 100;
    const qint64 rest = v % 100;
    if (rest > 50 || (rest == 50 && (q & 1))) ++q;
    return int(q);
}

void PhotoPile::deletePopFile()
{
    std::lock_guard lock(mutex_);
    // Bumping the counter tells a photo being composed on the worker thread not to write over the
    // cleared pile; forgetting written_ stops takePile from reusing it.
    ++clears_;
    written_ = QImage();
    writtenSize_ = writtenTime_ = -1;
    if (!tempFolder_.isEmpty()) QFile::remove(tempFolder_ + QStringLiteral("~pop.bmp"));
}

QImage PhotoPile::startCanvas(int width, int height) const
{
    QImage texture;
    if (!settings_.PileOfPixBGFile.isEmpty() &&
        CanvasBackground::loadTexture(settings_.PileOfPixBGFile, texture)) {
        // The tiling covers all of the canvas.
        const Fallible<QImage> tiled =
            PictureOperations::tileBitmap(QImage(width, height, QImage::Format_RGB32), texture);
        if (tiled) return tiled.value;
    }
    // No texture, or one that will not load: the background colours.
    return CanvasBackground::coloured(QSize(width, height), settings_.BackgroundColour,
                                      settings_.BackgroundColour2);
}

bool PhotoPile::takePile(QImage& canvas)
{
    // The caller holds mutex_, which guards tempFolder_ and the written_ cache read here.
    const QString file = tempFolder_ + QStringLiteral("~pop.bmp");
    DirEntry entry;
    if (!DirectoryListing::stat(file, entry) || entry.isDir) return false;
    // The cached pile is used only while the file's size and modification time match what was read
    // right after our own write.
    if (!written_.isNull() && entry.size == writtenSize_ && entry.mtimeMs == writtenTime_) {
        canvas = written_;
        return true;
    }
    // Changed behind our back: whatever picture is there now is the pile.
    ImageIO imageIO;
    const Fallible<QImage> loaded = imageIO.loadFile(file, false, false);
    if (!loaded || loaded.value.isNull()) return false;
    canvas = loaded.value.convertToFormat(QImage::Format_RGB32);
    return true;
}

Fallible<PhotoComposer::Composition> PhotoPile::createPileOfPixFile(const QString& photo, int width,
                                                                    int height, bool byContent)
{
    using Result = Fallible<PhotoComposer::Composition>;
    if (width <= 0 || height <= 0) return Result::failure(QStringLiteral("No canvas"));
    if (!hasFolder()) return Result::failure(QStringLiteral("No temporary folder"));
    QImage canvas;
    quint64 clears;
    QSize screen;
    QString output;
    {
        std::lock_guard lock(mutex_);
        clears = clears_;
        screen = screen_;
        output = tempFolder_ + QStringLiteral("~pop.bmp");
        // A pile file that is gone or unreadable starts a fresh pile rather than failing forever.
        if (count_ >= settings_.MaximumPileOfPix || !takePile(canvas)) {
            canvas = startCanvas(width, height);
            count_ = 0;
        }
        ++count_;
    }
    const int maxRotate = settings_.PileOfPixMaxRotate;
    // Spreads over -maxRotate .. maxRotate-1: with 15, a draw of 0..29 gives -15..14.
    const int angle = random(2 * maxRotate) - maxRotate;
    // Measured on the screen when one is set, so the print size follows the screen rather than the
    // canvas.
    const int size =
        photoSize(screen.isEmpty() ? QSize(width, height) : screen, settings_.PileOfPixImageSize);
    const int bw = settings_.PileOfPixMaxBAndW;
    const bool blackAndWhite = bw > 0 && random(100) <= bw;

    // Composing runs outside the lock so deletePopFile on the user-interface thread is not kept
    // waiting by the image work.
    PhotoComposer composer([this](int n) { return random(n); });
    PhotoComposer::Params params;
    params.photo = photo;
    params.byContent = byContent;
    params.autoOrient = settings_.AutoAdjustOrientation;
    params.placement = PhotoComposer::Placement::Random;
    params.largest = QSize(size, size);
    params.border = PhotoComposer::PhotoBorder;
    params.blackAndWhite = blackAndWhite;
    params.angle = angle;
    params.shadowRadius = 3;
    params.shadowOffset = 2;
    Result composed = composer.compose(canvas, params);
    if (!composed) return composed;

    std::lock_guard lock(mutex_);
    // Cleared while this photo was being added: it is shown, and the next photo starts afresh.
    if (clears == clears_) {
        if (!PhotoComposer::writeBitmap(composed.value.canvas, output))
            return Result::failure(QStringLiteral("Save Error: ") + output);
        DirEntry entry;
        // The cache is refreshed only when the new file's size and time are known, because
        // takePile compares against them.
        if (DirectoryListing::stat(output, entry)) {
            written_ = composed.value.canvas;
            writtenSize_ = entry.size;
            writtenTime_ = entry.mtimeMs;
        }
    }
    return composed;
}
