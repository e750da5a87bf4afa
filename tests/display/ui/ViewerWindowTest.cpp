/*
 * Opens viewer windows through ViewerWindows over a display engine in configure mode and checks
 * how they share state. Reopening a file raises its existing window, and a new window takes the
 * size of the last one closed. A loading window refuses to close, and each file kind enables its
 * own actions. Playback moves from the engine's media panel to the viewer's, and a file that
 * cannot be loaded closes its window after a warning. Pictures load on a worker thread, so the
 * tests poll with waitUntil before checking the finished state.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/DisplayEngine.h"
#include "display/ui/ViewerWindows.h"

namespace {

struct ViewerRig : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    RandomSource random{1};
    std::unique_ptr<DisplayEngine> engine;
    std::unique_ptr<ViewerWindows> viewers;

    void SetUp() override
    {
        engine = std::make_unique<DisplayEngine>(RunMode::Configure, random, messages);
        viewers =
            std::make_unique<ViewerWindows>(*engine, MediaPlayer::Options{QStringLiteral("null"), true});
        // The remembered size is static and the size test changes it by closing a window, so it is
        // reset before each test.
        ViewerWindow::rememberedSize = QSize(600, 520);
    }
    void TearDown() override
    {
        // Windows still open are deleted here, since TearDown runs before the fixture's unique
        // pointers release the viewer set and the engine.
        for (ViewerWindow* w : viewers->windows())
            delete w;
    }
    static FileRecord record(const QString& file, FileKind kind)
    {
        FileRecord r;
        r.fullFilename = testDataPath(file);
        r.filename = file;
        r.fileKind = kind;
        return r;
    }
    // Processes events in slices of at most 20 ms until done holds or ms milliseconds have passed.
    // It then checks done once more, so a success right at the deadline still counts.
    static bool waitUntil(const std::function<bool()>& done, int ms = 8000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

TEST_F(ViewerRig, OpeningTheSameFileTwiceBringsTheFirstViewerBack)
{
    ViewerWindow* first = viewers->open(record("gray.png", FileKind::Image));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitUntil([first] { return !first->isLoading(); }));
    EXPECT_EQ(first->windowTitle(), "Kivro - gray.png");
    first->showMinimized();
    FileRecord same = record("gray.png", FileKind::Image);
    // Only the file name is upper-cased, since the folder prefix is put back in its real case.
    // This gives GRAY.PNG in the same folder, so open must match the name without regard to case.
    same.fullFilename = same.fullFilename.toUpper().replace(testDataPath("").toUpper(), testDataPath(""));
    EXPECT_EQ(viewers->open(same), first);
    // Opening the file again restores the minimized window and adds no new one.
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(viewers->windows().size(), 1);
    ViewerWindow* second = viewers->open(record("rgba.png", FileKind::Image));
    EXPECT_NE(second, first);
    EXPECT_EQ(viewers->windows().size(), 2);
}

TEST_F(ViewerRig, ASecondViewerTakesTheSizeOfTheLastOneClosed)
{
    ViewerWindow* first = viewers->open(record("gray.png", FileKind::Image));
    ASSERT_TRUE(waitUntil([first] { return !first->isLoading(); }));
    EXPECT_EQ(first->size(), QSize(600, 520));
    first->resize(700, 400);
    // Closing records this window's size for the next window opened.
    first->close();
    ViewerWindow* second = viewers->open(record("rgba.png", FileKind::Image));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->size(), QSize(700, 400));
}

TEST_F(ViewerRig, ClosingIsRefusedWhileThePictureLoads)
{
    ViewerWindow* viewer = viewers->open(record("gray.png", FileKind::Image));
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isLoading()) << "the picture arrives from a worker thread";
    // While loading, the title shows progress starting at 0%, and close returns false with the
    // window left visible.
    EXPECT_EQ(viewer->windowTitle(), "Loading: 0%");
    EXPECT_FALSE(viewer->close());
    EXPECT_TRUE(viewer->isVisible());
    ASSERT_TRUE(waitUntil([viewer] { return !viewer->isLoading(); }));
    EXPECT_EQ(viewer->windowTitle(), "Kivro - gray.png");
    EXPECT_TRUE(viewer->close());
}

TEST_F(ViewerRig, EachKindGetsItsControls)
{
    const struct
    {
        const char* file;
        FileKind kind;
        bool zoom, media, wrap;
    } cases[] = {
        {"gray.png", FileKind::Image, true, false, false},
        {"red-320x240-1s.mp4", FileKind::Video, true, true, false},
        {"tone-1s.mp3", FileKind::Sound, false, true, false},
        {"wordpad-style.rtf", FileKind::Text, false, false, true},
    };
    // Each row opens its own window. All of them stay open and are deleted in TearDown.
    for (const auto& c : cases) {
        ViewerWindow* viewer = viewers->open(record(c.file, c.kind));
        ASSERT_NE(viewer, nullptr) << c.file;
        EXPECT_EQ(viewer->actZoomIn->isEnabled(), c.zoom) << c.file;
        EXPECT_EQ(viewer->actPlay->isEnabled(), c.media) << c.file;
        EXPECT_EQ(viewer->actLoop->isEnabled(), c.media) << c.file;
        EXPECT_EQ(viewer->trkmm->isVisible(), c.media) << c.file;
        EXPECT_EQ(viewer->actWrapText->isEnabled(), c.wrap) << c.file;
        EXPECT_TRUE(viewer->actBookmark->isVisible());
    }
    engine->settings.Mode = SourceMode::Favorites;
    ViewerWindow* viewer = viewers->open(record("rgb.tif", FileKind::Image));
    EXPECT_FALSE(viewer->actBookmark->isVisible()) << "no favorites button over a Favorites List";
}

TEST_F(ViewerRig, PlayTakesTheVideoOverFromTheMainWindow)
{
    const FileRecord video = record("red-320x240-1s.mp4", FileKind::Video);
    // The engine's panel is already playing the video before the viewer opens on the same file.
    engine->mediaPanel.play(video.fullFilename);
    ASSERT_TRUE(waitUntil([this] { return engine->mediaPanel.status() == MediaPanel::Status::Playing; }));
    ViewerWindow* viewer = viewers->open(video);
    ASSERT_NE(viewer, nullptr);
    // The viewer starts its own playback once it is open.
    ASSERT_TRUE(waitUntil([viewer] { return viewer->mediaPanel().status() == MediaPanel::Status::Playing; }));
    viewer->actStop->trigger();
    EXPECT_EQ(viewer->mediaPanel().status(), MediaPanel::Status::Stopped);
    EXPECT_TRUE(viewer->actStop->isChecked());
    engine->mediaPanel.play(video.fullFilename);
    ASSERT_TRUE(waitUntil([this] { return engine->mediaPanel.status() == MediaPanel::Status::Playing; }));
    // Play in the viewer closes the engine's playback rather than letting both run, and no message
    // is shown for it.
    viewer->actPlay->trigger();
    EXPECT_EQ(engine->mediaPanel.status(), MediaPanel::Status::Closed) << "the main playback stopped";
    EXPECT_EQ(viewer->mediaPanel().status(), MediaPanel::Status::Playing);
    EXPECT_TRUE(viewer->actPlay->isChecked());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ViewerRig, AFileThatCannotBeShownClosesItsViewerWithAWarning)
{
    ViewerWindow* viewer = viewers->open(record("not-an-image.jpg", FileKind::Image));
    ASSERT_NE(viewer, nullptr);
    // The warning arrives only after the worker fails, so the test waits for it and then waits
    // again for the window to leave the set.
    ASSERT_TRUE(waitUntil([this] { return !messages.shown.isEmpty(); }));
    EXPECT_EQ(messages.texts(), QStringList({"Error loading file into new window."}));
    EXPECT_TRUE(waitUntil([this] { return viewers->windows().isEmpty(); }));
}

} // namespace
