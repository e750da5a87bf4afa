/*
 * Tests PreviewAnimation, which dissolves a front picture into a back one by copying random
 * pixels: first in memory, then drawn into a foreign X window named on a preview command line. The
 * in-memory tests inject a recording random function, so each frame's draws can be counted and
 * mapped back to the pixels taken. A cycle lasts 1501 frames, after which the two pictures swap
 * and are read again from the program folder. Missing pictures fall back to drawn ones, while
 * unreadable ones end the run. The window tests start a private X server through PreviewHost, run
 * the animation on a thread through PreviewRun, and read the window back to see what was drawn and
 * which Result ended the run.
 */
#include <atomic>
#include <future>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <QDeadlineTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "PrivateXServer.h"
#include "TestSupport.h"
#include "session/CommandLine.h"
#include "session/PreviewAnimation.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A seeded generator that remembers every draw, so a test can see which pixels were taken.
struct RecordingRandom
{
    // A fixed seed makes every run repeat the same pixel choices.
    std::mt19937 engine{4711};
    std::vector<std::pair<int, int>> draws; // (n, value)

    // The lambda captures this, so the RecordingRandom must outlive any PreviewAnimation holding
    // it. Each call draws uniformly from 0 to n - 1 and logs the draw together with its bound n.
    PreviewAnimation::Random function()
    {
        return [this](int n) {
            const int value = std::uniform_int_distribution<int>(0, n - 1)(engine);
            draws.emplace_back(n, value);
            return value;
        };
    }
};

// BMP is the format the animation reads under the .res names; a PNG under the same name ends the
// run.
void writeSolidPicture(const QString& path, QSize size, QRgb colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path, "BMP"));
}

// A program folder whose two pictures are one solid colour each: red first, blue second.
struct SolidPictures
{
    QTemporaryDir dir;
    explicit SolidPictures(QSize size = {40, 30})
    {
        writeSolidPicture(dir.filePath("Kivro.res"), size, kRed);
        writeSolidPicture(dir.filePath("Kivro2.res"), size, kBlue);
    }
    QString path() const { return dir.path(); }
};

// Compares only the RGB bits, so the alpha byte of either the image or the colour never changes
// the count.
int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

} // namespace

TEST(PreviewAnimation, DissolvesRandomPixelsAtAGrowingRate)
{
    SolidPictures pictures;
    RecordingRandom random;
    PreviewAnimation preview(pictures.path(), random.function());
    preview.reset({40, 30});

    // factor mirrors the animation's pixel factor: it starts at 1.0, is multiplied by 1.005 after
    // each frame, and is truncated to give that frame's copied pixels. So frame 1 copies one
    // pixel, and frame 140 (1.005^139 ≈ 2.0003) is the first to copy two.
    double factor = 1.0;
    std::set<std::pair<int, int>> taken; // (x, y)
    for (int frame = 1; frame <= 400; ++frame) {
        random.draws.clear();
        ASSERT_TRUE(preview.nextFrame());
        ASSERT_EQ(preview.frameCounter(), frame);
        const int pixels = static_cast<int>(factor);
        // Each copied pixel costs two draws: first y, bounded by the height 30, then x, bounded by
        // the width 40.
        ASSERT_EQ(random.draws.size(), static_cast<size_t>(2 * pixels)) << "frame " << frame;
        for (size_t i = 0; i < random.draws.size(); i += 2) {
            ASSERT_EQ(random.draws[i].first, 30);     // y first, below the height
            ASSERT_EQ(random.draws[i + 1].first, 40); // then x, below the width
            taken.insert({random.draws[i + 1].second, random.draws[i].second});
        }
        factor *= 1.005;
        EXPECT_DOUBLE_EQ(preview.pixelFactor(), factor);
    }
    EXPECT_EQ(preview.frontName(), "Kivro.res");
    EXPECT_EQ(preview.backName(), "Kivro2.res");
    const QImage& frame = preview.frame();
    ASSERT_EQ(frame.size(), QSize(40, 30));
    // Over 400 frames some positions are drawn twice, so the test checks the exact set taken
    // rather than a count: every taken (x, y) is blue and every other pixel is still red.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(frame.pixel(x, y), taken.count({x, y}) ? kBlue : kRed) << x << "," << y;
}

TEST(PreviewAnimation, CyclesOf1501FramesSwapThePicturesAndReloadThem)
{
    SolidPictures pictures({20, 15}); // smaller than the window: scaled to cover it
    RecordingRandom random;
    PreviewAnimation preview(pictures.path(), random.function());
    preview.reset({40, 30});
    // Right after reset the counter holds a value past any cycle, so the first nextFrame starts a
    // new cycle and loads the pictures.
    EXPECT_EQ(preview.frameCounter(), 9999999);

    for (int i = 0; i < 1501; ++i)
        ASSERT_TRUE(preview.nextFrame());
    EXPECT_EQ(preview.frameCounter(), 1501);
    // The 20x15 pictures are scaled to the 40x30 frame, so the whole frame can be counted.
    EXPECT_EQ(countColour(preview.frame(), kBlue), 40 * 30) << "the first cycle ends on the second picture";
    // pixelFactor has already been multiplied for the next frame, so dividing by 1.005 gives the
    // last frame's factor, 1.005^1500 ≈ 1774.6, which truncates to 1774.
    const double lastFactor = preview.pixelFactor() / 1.005;
    EXPECT_EQ(static_cast<int>(lastFactor), 1774);

    // A changed file is read at the swap.
    writeSolidPicture(pictures.dir.filePath("Kivro.res"), {20, 15}, qRgb(255, 255, 0));
    // At the swap the factor restarts, so the first frame of the new cycle makes a single draw
    // pair and one pixel of the reread yellow picture shows through.
    random.draws.clear();
    ASSERT_TRUE(preview.nextFrame());
    EXPECT_EQ(preview.frameCounter(), 1);
    EXPECT_EQ(preview.frontName(), "Kivro2.res");
    EXPECT_EQ(preview.backName(), "Kivro.res");
    EXPECT_EQ(random.draws.size(), 2u);
    EXPECT_EQ(countColour(preview.frame(), kBlue), 40 * 30 - 1);
    EXPECT_EQ(countColour(preview.frame(), qRgb(255, 255, 0)), 1);

    // The first 1500 of these calls finish the cycle, and the last one swaps again. That leaves
    // the yellow picture in front with one blue pixel copied in.
    for (int i = 0; i < 1501; ++i)
        ASSERT_TRUE(preview.nextFrame());
    EXPECT_EQ(preview.frameCounter(), 1);
    EXPECT_EQ(preview.frontName(), "Kivro.res");
    EXPECT_EQ(countColour(preview.frame(), qRgb(255, 255, 0)), 40 * 30 - 1);
}

TEST(PreviewAnimation, MissingPicturesAreDrawnBlueAndGreen)
{
    // An empty folder has neither picture, so both come from fallbackFront and fallbackBack.
    QTemporaryDir empty;
    PreviewAnimation preview(empty.path());
    preview.reset({152, 112});
    ASSERT_TRUE(preview.nextFrame());
    const QImage front = PreviewAnimation::fallbackFront({152, 112});
    const QImage back = PreviewAnimation::fallbackBack({152, 112});

    // "Kivro" in white (yellow) from (15, 30) on, about 37 pixels high; the rest is plain.
    const QRect text(15, 30, 137, 45);
    // The front picture is blue with white text and the back one green with yellow text. Outside
    // the text rectangle each must be its plain background, and more than 150 ink pixels show the
    // text was drawn.
    const struct
    {
        const QImage& image;
        QRgb background;
        QRgb ink;
    } pictures[] = {{front, qRgb(0, 0, 255), qRgb(255, 255, 255)},
                    {back, qRgb(0, 0x80, 0), qRgb(255, 255, 0)}};
    for (const auto& p : pictures) {
        int ink = 0;
        for (int y = 0; y < 112; ++y)
            for (int x = 0; x < 152; ++x) {
                const QRgb c = p.image.pixel(x, y) & 0xffffff;
                if (!text.contains(x, y)) {
                    ASSERT_EQ(c, p.background & 0xffffff) << x << "," << y;
                }
                ink += c == (p.ink & 0xffffff);
            }
        EXPECT_GT(ink, 150) << "no text drawn";
    }
    EXPECT_EQ(preview.frontName(), "Kivro.res");
    // One frame has copied one pixel of the back picture, so at most one blue pixel is lost.
    EXPECT_GE(countColour(preview.frame(), qRgb(0, 0, 255)), countColour(front, qRgb(0, 0, 255)) - 1);

    // Only the second picture present: the first is drawn, the second read.
    writeSolidPicture(empty.filePath("Kivro2.res"), {152, 112}, kBlue);
    preview.reset({152, 112});
    for (int i = 0; i < 1501; ++i)
        ASSERT_TRUE(preview.nextFrame());
    // After a full cycle the blue picture read from the file covers the frame, and the next frame
    // brings it to the front.
    EXPECT_EQ(countColour(preview.frame(), kBlue), 152 * 112);
    ASSERT_TRUE(preview.nextFrame());
    EXPECT_EQ(preview.frontName(), "Kivro2.res");
    EXPECT_GE(countColour(preview.frame(), kBlue), 152 * 112 - 1);
}

TEST(PreviewAnimation, APictureThatCannotBeReadEndsTheRun)
{
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"Kivro.res", "not a bitmap"},
        {"Kivro2.res", "BM\x10\x00"},
        {"Kivro.res", QByteArray()},
    };
    // Each case spoils one picture of an otherwise good pair, with plain text, four stray bytes or
    // an empty file. The first frame must then return false.
    for (const auto& c : cases) {
        SolidPictures pictures;
        ASSERT_TRUE(writeFile(pictures.dir.filePath(c.name), c.content));
        PreviewAnimation preview(pictures.path());
        preview.reset({40, 30});
        EXPECT_FALSE(preview.nextFrame()) << c.name;
    }
    // Any other picture format under the name is not a bitmap either.
    SolidPictures pictures;
    QImage png(10, 10, QImage::Format_RGB32);
    png.fill(kRed);
    ASSERT_TRUE(png.save(pictures.dir.filePath("Kivro.res"), "PNG"));
    PreviewAnimation preview(pictures.path());
    preview.reset({40, 30});
    EXPECT_FALSE(preview.nextFrame());
}

TEST(PreviewAnimation, ShippedPicturesAreTwoDifferentBitmaps)
{
    // Loads the two pictures built into the build folder's src subfolder, checks they are the same
    // size but differ, then makes one frame at the preview size from them.
    const QString folder = QStringLiteral(KIVRO_BUILD_DIR) + "/src";
    QImage first, second;
    ASSERT_TRUE(first.load(folder + "/Kivro.res", "BMP"));
    ASSERT_TRUE(second.load(folder + "/Kivro2.res", "BMP"));
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);

    PreviewAnimation preview(folder);
    preview.reset({152, 112});
    ASSERT_TRUE(preview.nextFrame());
    EXPECT_EQ(preview.frame().size(), QSize(152, 112));
}

namespace {

// A window of a test's own on a private X server, standing in for a settings dialog's
// preview area.
class PreviewHost
{
public:
    // If the private server did not start, display_ stays null and ok() returns false, so the
    // tests can skip.
    PreviewHost()
    {
        if (!server_.ok()) return;
        display_ = XOpenDisplay(server_.display().constData());
    }
    ~PreviewHost()
    {
        if (display_) XCloseDisplay(display_);
    }

    bool ok() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    const QByteArray& name() const { return server_.display(); }

    // XSync makes sure the window exists, and is mapped when asked, on the server before its id is
    // handed to the animation's own connection.
    Window createWindow(int x, int y, int width, int height, unsigned long background, bool mapped = true)
    {
        const Window w =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, background);
        if (mapped) XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }

    // A failed XGetImage leaves the result black. Each XGetPixel value is used as the RGB of the
    // result pixel, with alpha forced to opaque.
    QImage grab(Window w, int width, int height) const
    {
        XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        QImage out(width, height, QImage::Format_RGB32);
        out.fill(Qt::black);
        if (!image) return out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.setPixel(x, y, 0xff000000 | static_cast<QRgb>(XGetPixel(image, x, y)));
        XDestroyImage(image);
        return out;
    }

private:
    PrivateXServer server_;
    Display* display_ = nullptr;
};

// Runs the preview on its own thread, as the preview process would.
class PreviewRun
{
public:
    // display_ is built in the initializer list, before the thread starts, so DISPLAY already
    // names the given server when the animation opens its connection.
    PreviewRun(const QString& folder, const QString& windowArgument, const QByteArray& display)
        : display_("DISPLAY", display)
    {
        // The packaged task delivers the Result to the future. Folder and argument are captured by
        // copy because the thread runs on after the constructor returns.
        std::packaged_task<PreviewAnimation::Result()> task([folder, windowArgument] {
            // The preview process reads its window from the command line.
            return PreviewAnimation(folder).run(CommandLine::parse({"/p", windowArgument}));
        });
        result_ = task.get_future();
        thread_ = std::thread(std::move(task));
    }
    // Joins only if result() has not already done so.
    ~PreviewRun()
    {
        if (thread_.joinable()) thread_.join();
    }

    bool endsWithin(int ms)
    {
        return result_.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
    }
    // get() blocks until the Result is ready; joining here leaves the thread no longer joinable
    // for the destructor.
    PreviewAnimation::Result result()
    {
        const auto r = result_.get();
        thread_.join();
        return r;
    }

private:
    ScopedVariable display_;
    std::future<PreviewAnimation::Result> result_;
    std::thread thread_;
};

} // namespace

TEST(PreviewAnimation, DrawsIntoTheForeignWindowUntilItIsHidden)
{
    PreviewHost host;
    if (!host.ok()) GTEST_SKIP() << "Xvfb is not available";
    SolidPictures pictures({160, 120});
    const Window preview = host.createWindow(10, 10, 160, 120, 0x000000);
    const Window neighbour = host.createWindow(200, 10, 80, 60, 0x00ff00);

    // Here the window id is passed in decimal and in the next test in hex, so both forms are
    // parsed.
    PreviewRun run(pictures.path(), QString::number(preview), host.name());

    // First the front picture, then more and more of the back one, nothing else.
    QDeadlineTimer shown(5000);
    // Waits until at least half the window is red, which means the front picture is up; blue
    // pixels may already be copied by then.
    while (countColour(host.grab(preview, 160, 120), kRed) < 160 * 120 / 2 && !shown.hasExpired())
        QThread::msleep(10);
    ASSERT_FALSE(shown.hasExpired()) << "the front picture never appeared";
    int previousBlue = -1;
    // Four samples, 400 ms apart: every pixel is red or blue, and the blue count keeps growing.
    for (int sample = 0; sample < 4; ++sample) {
        const QImage shot = host.grab(preview, 160, 120);
        const int red = countColour(shot, kRed);
        const int blue = countColour(shot, kBlue);
        EXPECT_EQ(red + blue, 160 * 120) << "a pixel of neither picture";
        EXPECT_GT(blue, previousBlue) << "sample " << sample;
        previousBlue = blue;
        QThread::msleep(400);
    }
    EXPECT_GT(previousBlue, 0);
    EXPECT_EQ(countColour(host.grab(neighbour, 80, 60), qRgb(0, 255, 0)), 80 * 60)
        << "another window was touched";

    // Unmapping the window must end the run within a second, with WindowHidden.
    XUnmapWindow(host.display(), preview);
    XSync(host.display(), False);
    ASSERT_TRUE(run.endsWithin(1000));
    EXPECT_EQ(run.result(), PreviewAnimation::Result::WindowHidden);
}

TEST(PreviewAnimation, WaitsForTheWindowToShowAndEndsWhenItIsDestroyed)
{
    PreviewHost host;
    if (!host.ok()) GTEST_SKIP() << "Xvfb is not available";
    SolidPictures pictures({120, 90});
    const Window preview = host.createWindow(0, 0, 120, 90, 0x000000, false);

    PreviewRun run(pictures.path(), QString("0x%1").arg(preview, 0, 16), host.name());
    // While the window is unmapped, the run waits instead of ending.
    EXPECT_FALSE(run.endsWithin(300)) << "an unmapped window ends the wait";
    XMapWindow(host.display(), preview);
    XSync(host.display(), False);
    QDeadlineTimer shown(5000);
    while (countColour(host.grab(preview, 120, 90), kRed) < 120 * 90 / 2 && !shown.hasExpired())
        QThread::msleep(10);
    EXPECT_FALSE(shown.hasExpired()) << "nothing drawn after the window was mapped";

    // Destroying the window gives WindowGone, which is distinct from being hidden.
    XDestroyWindow(host.display(), preview);
    XSync(host.display(), False);
    ASSERT_TRUE(run.endsWithin(1000));
    EXPECT_EQ(run.result(), PreviewAnimation::Result::WindowGone);
}

TEST(PreviewAnimation, AWrongWindowIdEndsWithoutDrawing)
{
    PreviewHost host;
    if (!host.ok()) GTEST_SKIP() << "Xvfb is not available";
    SolidPictures pictures;
    const Window gone = host.createWindow(0, 0, 40, 30, 0x000000);
    XDestroyWindow(host.display(), gone);
    XSync(host.display(), False);

    // A destroyed window's id, an empty argument, a non-number and a negative number each give
    // NoSuchWindow.
    for (const QString& argument : {QString::number(gone), QString(), QString("window"), QString("-1")}) {
        PreviewRun run(pictures.path(), argument, host.name());
        ASSERT_TRUE(run.endsWithin(2000)) << argument.toStdString();
        EXPECT_EQ(run.result(), PreviewAnimation::Result::NoSuchWindow) << argument.toStdString();
    }
    {
        // A display name with no server behind it gives NoDisplay.
        PreviewRun noServer(pictures.path(), "4711", ":4095");
        ASSERT_TRUE(noServer.endsWithin(5000));
        EXPECT_EQ(noServer.result(), PreviewAnimation::Result::NoDisplay);
    }
}

TEST(PreviewAnimation, AnUnreadablePictureEndsTheRunInTheWindow)
{
    PreviewHost host;
    if (!host.ok()) GTEST_SKIP() << "Xvfb is not available";
    SolidPictures pictures;
    ASSERT_TRUE(writeFile(pictures.dir.filePath("Kivro2.res"), "garbage"));
    const Window preview = host.createWindow(0, 0, 40, 30, 0x000000);
    PreviewRun run(pictures.path(), QString::number(preview), host.name());
    ASSERT_TRUE(run.endsWithin(2000));
    EXPECT_EQ(run.result(), PreviewAnimation::Result::UnreadablePicture);
    // The run ends before drawing anything, so the window keeps its black background.
    EXPECT_EQ(countColour(host.grab(preview, 40, 30), qRgb(0, 0, 0)), 40 * 30);
}
