/*
 * Plays the preview animation in another program's X window: the front picture turns into the back
 * one as randomly chosen pixels are copied from back to front, a few more each frame. run opens
 * the window, waits until it is viewable, sizes the pictures to it, then repeats nextFrame, draw
 * and a sleep until the window is gone or hidden or a picture cannot be read. Each cycle swaps
 * which of two picture files is in front, loading both from the program folder, or drawing a plain
 * fallback when a file is missing.
 */
#include "PreviewAnimation.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QThread>

#include "platform/RandomSource.h"
#include "platform/X11PreviewWindow.h"
#include "session/CommandLine.h"

namespace {

const QString kFirstPicture = QStringLiteral("Kivro.res");
const QString kSecondPicture = QStringLiteral("Kivro2.res");
const int kMapPollMs = 20;

} // namespace

PreviewAnimation::PreviewAnimation(QString programFolder, Random random)
    : folder_(std::move(programFolder)), random_(random ? std::move(random) : RandomSource::standalone())
{
}

void PreviewAnimation::reset(QSize size)
{
    size_ = size;
    // A counter above kCycleFrames makes the first nextFrame() start a cycle, and the cleared
    // FrontName makes that cycle put kFirstPicture in front.
    FrameCounter = 9999999;
    PixelFactor = 1.0;
    FrontName.clear();
    BackName.clear();
    FrontBitmap = QImage();
    BackBitmap = QImage();
}

QImage PreviewAnimation::drawnPicture(QSize size, QColor background, QColor text)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    // Arial, or the metric-compatible face the font configuration puts in its place.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(28);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(QRect(15, 30, qMax(0, size.width() - 15), qMax(0, size.height() - 30)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QStringLiteral("Kivro"));
    return picture;
}

QImage PreviewAnimation::fallbackFront(QSize size)
{
    return drawnPicture(size, QColor(0, 0, 255), Qt::white);
}

QImage PreviewAnimation::fallbackBack(QSize size)
{
    return drawnPicture(size, QColor(0x00, 0x80, 0x00), QColor(255, 255, 0));
}

bool PreviewAnimation::loadPicture(const QString& name, QImage& into, bool front)
{
    const QString path = QDir(folder_).filePath(name);
    // A missing file is not an error; only a file that exists but does not load as a BMP fails the
    // run.
    if (!QFileInfo(path).isFile()) {
        into = front ? fallbackFront(size_) : fallbackBack(size_);
        return true;
    }
    QImage picture;
    if (!picture.load(path, "BMP")) return false;
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // An empty size_ (a window reported as 0 by 0) keeps the picture's own size.
    if (picture.size() != size_ && !size_.isEmpty())
        picture = picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    into = picture;
    return true;
}

bool PreviewAnimation::startCycle()
{
    FrameCounter = 0;
    PixelFactor = 1.0;
    if (FrontName != kFirstPicture) {
        FrontName = kFirstPicture;
        BackName = kSecondPicture;
    } else {
        FrontName = kSecondPicture;
        BackName = kFirstPicture;
    }
    // Both are read afresh, so each cycle starts from a clean copy.
    return loadPicture(FrontName, FrontBitmap, true) && loadPicture(BackName, BackBitmap, false);
}

bool PreviewAnimation::nextFrame()
{
    // startCycle runs only once the counter passes kCycleFrames; its failure ends the animation.
    if (FrameCounter > kCycleFrames && !startCycle()) return false;
    ++FrameCounter;
    const int width = FrontBitmap.width();
    const int height = FrontBitmap.height();
    // Truncated, so 1.0 gives one pixel per frame; growing by 0.5% a frame it reaches 2 after
    // about 139 frames, since 1.005^139 is about 2.
    const long pixels = static_cast<long>(PixelFactor);
    if (width > 0 && height > 0) {
        for (long i = 0; i < pixels; ++i) {
            const int y = random_(height);
            const int x = random_(width);
            reinterpret_cast<QRgb*>(FrontBitmap.scanLine(y))[x] =
                reinterpret_cast<const QRgb*>(BackBitmap.constScanLine(y))[x];
        }
    }
    PixelFactor *= 1.005;
    return true;
}

PreviewAnimation::Result PreviewAnimation::run(const CommandLine& commandLine)
{
    const auto id = commandLine.windowId();
    if (!id) return Result::NoSuchWindow;
    return run(*id);
}

PreviewAnimation::Result PreviewAnimation::run(unsigned long windowId)
{
    X11PreviewWindow window;
    switch (window.open(windowId)) {
    case X11PreviewWindow::OpenResult::NoDisplay:
        return Result::NoDisplay;
    case X11PreviewWindow::OpenResult::NoSuchWindow:
        return Result::NoSuchWindow;
    case X11PreviewWindow::OpenResult::Opened:
        break;
    }

    // Waits for the dialog to show its preview area, without spinning.
    X11PreviewWindow::State state;
    // A preview area that is never shown keeps this loop polling every 20 ms.
    while ((state = window.state()) == X11PreviewWindow::State::NotViewable)
        QThread::msleep(kMapPollMs);
    if (state == X11PreviewWindow::State::Gone) return Result::WindowGone;

    // The size was refreshed by the state() call that found the window viewable.
    reset(window.size());
    for (;;) {
        if (!nextFrame()) return Result::UnreadablePicture;
        if (!window.draw(FrontBitmap)) return Result::WindowGone;
        QThread::msleep(static_cast<unsigned long>(frameDelayMs_));
        state = window.state();
        if (state == X11PreviewWindow::State::Gone) return Result::WindowGone;
        // A hidden window ends the run rather than waiting for it to be shown again.
        if (state == X11PreviewWindow::State::NotViewable) return Result::WindowHidden;
    }
}
