#pragma once

#include <functional>

#include <QImage>
#include <QSize>
#include <QString>

class CommandLine;

// The small animation drawn into a settings dialog's preview window: one picture dissolves
// into another pixel by pixel at random, the number of pixels per frame growing by half a
// percent each frame; every 1501 frames the pictures swap and it dissolves back.
//
// The pictures are "Kivro.res" and "Kivro2.res" in the program folder, plain BMP files scaled
// to the window. A missing one is replaced by a drawn picture (blue with a white "Kivro", green
// with a yellow one); one that exists but cannot be read ends the run.
//
// nextFrame() and frame() run the animation without a window; run() draws it into a foreign
// X11 window until that window is hidden or destroyed.
class PreviewAnimation
{
public:
    // R(n): a uniform integer from 0 to n-1.
    using Random = std::function<int(int n)>;

    enum class Result
    {
        WindowHidden,      // the normal end: the window was unmapped
        WindowGone,        // the window was destroyed
        NoSuchWindow,      // the argument is not a window id, or no window has that id
        NoDisplay,         // no X server to draw on
        UnreadablePicture, // a picture file exists but is not a readable bitmap
    };

    static constexpr int kCycleFrames = 1500; // a cycle lasts this many frames plus one
    static constexpr int kFrameDelayMs = 5;

    explicit PreviewAnimation(QString programFolder, Random random = {});

    // Draws into the window the command line names ("/p 4711", "/p:0x1a2b", "-window-id ...").
    Result run(const CommandLine& commandLine);
    Result run(unsigned long windowId);

    // Starts over for a window of this size: the next frame begins a cycle.
    void reset(QSize size);
    // One frame: false when a picture that should be loaded cannot be read.
    bool nextFrame();
    // What is on screen: the front picture.
    const QImage& frame() const { return FrontBitmap; }

    int frameCounter() const { return FrameCounter; }
    double pixelFactor() const { return PixelFactor; }
    const QString& frontName() const { return FrontName; }
    const QString& backName() const { return BackName; }

    void setFrameDelay(int ms) { frameDelayMs_ = ms; }

    // The drawn stand-ins for missing picture files.
    static QImage fallbackFront(QSize size);
    static QImage fallbackBack(QSize size);

private:
    bool startCycle();
    bool loadPicture(const QString& name, QImage& into, bool front);
    static QImage drawnPicture(QSize size, QColor background, QColor text);

    QString folder_;
    Random random_;
    QSize size_;
    int frameDelayMs_ = kFrameDelayMs;

    QImage FrontBitmap;
    QImage BackBitmap;
    int FrameCounter = 9999999;
    double PixelFactor = 1.0;
    QString FrontName;
    QString BackName;
};
