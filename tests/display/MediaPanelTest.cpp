/*
 * Tests the media display pieces: VideoLayout placement and zoom, MediaTimeText formats, the
 * PositionWatch stall detector, the timer-driven "Silence~N" track and MediaPanel on a real
 * player. The silence and stall cases set the pace themselves, through ManualSchedulerTimer::fire
 * or plain tick calls, so they run without waiting. The player cases go through PlayerRig, which
 * pumps the Qt event loop until a spied signal arrives, because opening, decoded frames and the
 * end of a track all come later than the call that starts them. Each player case plays a short
 * clip from the test data folder and checks status, geometry, caption and signal counts.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/MediaPanel.h"
#include "display/MediaTimeText.h"
#include "display/PositionWatch.h"
#include "display/VideoLayout.h"

namespace {

// Test data folder, fixed at build time by the KIVRO_TEST_DATA definition; clip names are joined
// to it with a slash.
const QString kData = QStringLiteral(KIVRO_TEST_DATA);

struct LayoutCase
{
    const char* name;
    VideoLayout::Input in;
    QRect rect;
    int zoom;
};

TEST(VideoLayoutTest, PlacesTheVideoByZoomFitAndCentre)
{
    // Worked numbers: 638 / 320 is about 1.99, so the zoom is 199 and the height 240 × 1.99 gives
    // 478. For 1920 x 1080 into 798 the factor is about 0.416, giving zoom 41 and height 449. In
    // the tall case, where the fifth input field is 0, the rect spans the full 600 height: the
    // factor is 600 / 1920, the zoom 31, the width 337.5 becomes 338, and x = (800 - 338) / 2 =
    // 231. A zoom of 20000 is held to the area.
    const LayoutCase cases[] = {
        // The small video on a 640 x 480 panel fills 638 pixels of width, proportions kept.
        {"stretched to the width",
         {{320, 240}, {640, 480}, 100, 100, 1, false, true, false},
         {1, 1, 638, 478},
         199},
        {"shrunk to the width",
         {{1920, 1080}, {800, 600}, 100, 100, 1, false, false, true},
         {1, 1, 798, 449},
         41},
        {"shrunk to the height",
         {{1080, 1920}, {800, 600}, 100, 100, 0, true, false, true},
         {231, 0, 338, 600},
         31},
        {"smaller and centred",
         {{320, 240}, {640, 480}, 100, 100, 1, true, false, true},
         {160, 120, 320, 240},
         100},
        {"smaller, not stretched",
         {{320, 240}, {640, 480}, 100, 100, 1, false, false, true},
         {1, 1, 320, 240},
         100},
        {"zoom without fitting",
         {{320, 240}, {640, 480}, 50, 100, 1, true, false, false},
         {240, 180, 160, 120},
         50},
        {"fitting takes the default zoom",
         {{320, 240}, {640, 480}, 50, 200, 1, true, false, true},
         {1, 1, 638, 478},
         199},
        {"larger and centred stays at the corner",
         {{800, 600}, {640, 480}, 100, 100, 1, true, false, false},
         {1, 1, 800, 600},
         100},
        {"absurd size becomes the area",
         {{320, 240}, {640, 480}, 20000, 100, 1, false, false, false},
         {1, 1, 638, 478},
         199},
    };
    for (const LayoutCase& c : cases) {
        const VideoLayout out = VideoLayout::compute(c.in);
        EXPECT_EQ(out.rect, c.rect) << c.name;
        EXPECT_EQ(out.zoom, c.zoom) << c.name;
    }
}

TEST(MediaTimeTextTest, ShowsTheThreeTimeFormats)
{
    using F = MediaTimeText::Format;
    struct Case
    {
        qint64 position, length;
        F format;
        const char* text;
    } cases[] = {
        {5000, 90000, F::Milliseconds, "0:05 / 1:30"},
        {3599999, 4500000, F::Milliseconds, "59:59 / 75:00"},
        {65, 3725, F::HoursMinutesSeconds, "01:05 / 1:02:05"},
        {12, 250, F::Frames, "12 / 250 frames"},
    };
    // Milliseconds truncates rather than rounds (3599999 shows 59:59) and lets minutes run past 59
    // (4500000 is 75:00). HoursMinutesSeconds takes seconds: 65 shows 01:05 with no hour field,
    // and 3725 shows 1:02:05.
    for (const Case& c : cases)
        EXPECT_EQ(MediaTimeText::span(c.position, c.length, c.format), QString(c.text)) << c.text;
}

TEST(PositionWatchTest, StopsOnlyAfterTheTimeOutOfUnmovedUnpausedTicks)
{
    // With 3, fifteen unmoved, unpaused ticks in a row still report Unmoved, and the sixteenth is
    // the first to report Stuck.
    PositionWatch watch(3); // 15 ticks of 200 ms
    // The first sighting of position 100 counts as a move; only later ticks at the same position
    // are unmoved.
    EXPECT_EQ(watch.tick(100, false), PositionWatch::Verdict::Moved);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(watch.tick(100, true), PositionWatch::Verdict::Unmoved) << "paused ticks do not count";
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(watch.tick(100, false), PositionWatch::Verdict::Unmoved) << i;
    EXPECT_EQ(watch.tick(100, false), PositionWatch::Verdict::Stuck);
    // A change of position, here from 100 to 300, reports Moved even straight after Stuck, and the
    // count restarts from zero.
    EXPECT_EQ(watch.tick(300, false), PositionWatch::Verdict::Moved);
    EXPECT_EQ(watch.tick(300, false), PositionWatch::Verdict::Unmoved) << "a move starts the count again";
}

TEST(MediaPanelTest, SilenceItemsAreNamedByAPositiveNumberOfSeconds)
{
    const struct
    {
        const char* name;
        int seconds;
    } cases[] = {{"Silence~10", 10}, {"silence~3", 3}, {"/some/folder/SILENCE~7", 7},
                 {"Silence~", 0},    {"Silence~0", 0}, {"Silence~ab", 0},
                 {"Silence~10s", 0}, {"Silence10", 0}};
    // value_or(0) folds a refused name and a zero into the same 0. The cases therefore check that
    // the prefix matches in any case, that a folder path before it is allowed, and that only a
    // bare positive count of digits after the tilde gives seconds.
    for (const auto& c : cases)
        EXPECT_EQ(MediaPanel::silenceSeconds(c.name).value_or(0), c.seconds) << c.name;
}

TEST(MediaPanelTest, SilencePlaysForItsLengthOnItsTimer)
{
    // The silence track runs on this timer, and the case ends it by calling fire() rather than by
    // waiting.
    ManualSchedulerTimer timer;
    MediaPanel panel(timer, {QStringLiteral("null"), false});
    QSignalSpy ended(&panel, &MediaPanel::trackEnded);
    panel.play("Silence~10");
    EXPECT_EQ(panel.status(), MediaPanel::Status::Playing);
    EXPECT_EQ(panel.caption(), QString("Silence"));
    EXPECT_EQ(panel.length(), 10000);
    EXPECT_EQ(panel.naturalSize(), QSize(0, 0));
    // The timer is set for the whole 10 s length as one interval, so the single fire() below ends
    // the track.
    EXPECT_EQ(timer.interval(), 10000);
    QString error;
    EXPECT_FALSE(panel.seek(1000, &error));
    EXPECT_EQ(error, QString("Unsupported function for silence"));
    // pause() toggles: the first call disables the timer and the second enables it again.
    panel.pause();
    EXPECT_FALSE(timer.isEnabled());
    panel.pause();
    EXPECT_TRUE(timer.isEnabled());
    // The timer firing is the end of the silence: trackEnded is emitted once and the panel returns
    // to Closed.
    timer.fire();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(panel.status(), MediaPanel::Status::Closed);
}

// A panel on a real player with no sound output, and the 200 ms timer running.
struct PlayerRig
{
    QtSchedulerTimer timer;
    MediaPanel panel{timer, {QStringLiteral("null"), true}};
    QSignalSpy opened{&panel, &MediaPanel::opened};
    QSignalSpy ended{&panel, &MediaPanel::trackEnded};
    QSignalSpy errors{&panel, &MediaPanel::loadError};
    QSignalSpy moved{&panel, &MediaPanel::positionChanged};

    // Pumps events until the spy has recorded at least one signal or ms milliseconds pass, and
    // returns whether a signal came.
    bool waitFor(QSignalSpy& spy, int ms = 8000)
    {
        return waitUntil([&] { return !spy.isEmpty(); }, ms);
    }
    bool waitForFrame()
    {
        // A null frame means no picture has been decoded yet; this waits up to 5 s for the first
        // one.
        return waitUntil([this] { return !panel.frame().isNull(); }, 5000);
    }
    // Polls done and lets the event loop run for up to 20 ms between polls. The final call to done
    // lets a condition met right at the deadline still count. With a condition that is always
    // false, it acts as a sleep that keeps signals flowing.
    static bool waitUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

TEST(MediaPanelTest, PlaysAVideoIntoItsPanelToTheEnd)
{
    PlayerRig rig;
    rig.panel.setPanelSize({640, 480});
    rig.panel.setStretchToFit(true);
    rig.panel.play(kData + "/red-320x240-1s.mp4");
    // Opening is asynchronous: right after play the status is Opening, and the opened signal comes
    // later with true for success.
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Opening);
    ASSERT_TRUE(rig.waitFor(rig.opened));
    EXPECT_TRUE(rig.opened.first().at(0).toBool());
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Playing);
    ASSERT_TRUE(rig.waitForFrame());
    EXPECT_EQ(rig.panel.naturalSize(), QSize(320, 240));
    // This is the same placement as the "stretched to the width" layout case, and the frame is
    // scaled to that rect rather than left at 320 x 240.
    EXPECT_EQ(rig.panel.videoRect(), QRect(1, 1, 638, 478));
    EXPECT_EQ(rig.panel.frame().size(), QSize(638, 478));
    // The spy is created only after the first frame, so only changes signalled during playback are
    // counted.
    QSignalSpy repaints(&rig.panel, &MediaPanel::changed);
    ASSERT_TRUE(rig.waitFor(rig.ended));
    ASSERT_FALSE(repaints.isEmpty());
    EXPECT_GE(rig.moved.count(), 1) << "the timer follows the position";
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Closed);
    // After the end, the caption lists the file name, the natural size and the length in minutes
    // and seconds on three lines.
    EXPECT_EQ(rig.panel.caption(), QString("red-320x240-1s.mp4\n320 x 240\n0:01"));
}

TEST(MediaPanelTest, DrawsTheVideoFramesAtTheirPlace)
{
    PlayerRig rig;
    rig.panel.setPanelSize({400, 300});
    rig.panel.setCenter(true);
    rig.panel.play(kData + "/red-320x240-1s.mp4");
    ASSERT_TRUE(rig.waitFor(rig.opened));
    ASSERT_TRUE(rig.waitForFrame());
    EXPECT_EQ(rig.panel.frame().size(), QSize(320, 240));
    // Centred without stretching gives ((400 - 320) / 2, (300 - 240) / 2) = (40, 30), and the
    // frame keeps the video's own size.
    EXPECT_EQ(rig.panel.videoRect().topLeft(), QPoint(40, 30));
    const QColor c = rig.panel.frame().pixelColor(160, 120);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
}

TEST(MediaPanelTest, PausesAndResumesASound)
{
    PlayerRig rig;
    rig.panel.play(kData + "/tone-1s.mp3");
    ASSERT_TRUE(rig.waitFor(rig.opened));
    EXPECT_EQ(rig.panel.naturalSize(), QSize(0, 0));
    EXPECT_TRUE(rig.panel.videoRect().isEmpty());
    rig.panel.pause();
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Paused);
    // The 300 ms wait lets a position report still under way after the pause land before the
    // position is sampled. For the next 600 ms the position must not change.
    PlayerRig::waitUntil([] { return false; }, 300); // the player's last word on the position
    const qint64 at = rig.panel.position();
    PlayerRig::waitUntil([] { return false; }, 600);
    EXPECT_EQ(rig.panel.position(), at);
    EXPECT_TRUE(rig.ended.isEmpty());
    rig.panel.play(kData + "/tone-1s.mp3"); // the same file, paused: it resumes
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Playing);
    ASSERT_TRUE(rig.waitFor(rig.ended));
}

TEST(MediaPanelTest, ReportsFilesItCannotPlay)
{
    const struct
    {
        const char* file;
        const char* reason;
    } cases[] = {
        {"text-with-mp4-extension.mp4", "This does not appear to be a valid MP4 file"},
        {"stream-without-decoder.mkv", "No decoder for this file type is installed"},
    };
    for (const auto& c : cases) {
        // Each file gets a fresh rig, so the signal spies and the beep counter start at zero.
        PlayerRig rig;
        int beeps = 0;
        // beep is a replaceable hook; counting its calls checks that one load error beeps exactly
        // once.
        rig.panel.beep = [&] { ++beeps; };
        rig.panel.play(kData + "/" + c.file);
        ASSERT_TRUE(rig.waitFor(rig.opened)) << c.file;
        EXPECT_FALSE(rig.opened.first().at(0).toBool()) << c.file;
        // The error text is "Error Loading " with the bare file name, a blank line, then the
        // reason. The same text is expected from loadError and from the caption.
        const QString text = QString("Error Loading ") + c.file + ":\n\n" + c.reason;
        ASSERT_EQ(rig.errors.count(), 1) << c.file;
        EXPECT_EQ(rig.errors.first().at(0).toString(), text);
        EXPECT_EQ(rig.panel.caption(), text);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Closed);
    }
}

} // namespace
