#include <map>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "display/SlideshowScheduler.h"

namespace {
// Records what the scheduler asks for; the file display is simulated by the test.
struct FakeHost : SchedulerHost
{
    bool files = true;
    int nexts = 0, previouses = 0, loads = 0, starts = 0, posts = 0, beeps = 0, wallpapers = 0;
    ViewKind view = ViewKind::Picture;
    bool busy = false;
    bool endReached = false;
    QList<int> gifDelays;
    int gifShown = -1;

    bool hasFiles() override { return files; }
    void startPlayOrder() override { ++starts; }
    void clearGrouping() override {}
    bool playNext() override
    {
        ++nexts;
        return endReached;
    }
    bool playPrevious() override
    {
        ++previouses;
        return endReached;
    }
    bool loadFile(const QString&, LoadMode mode) override
    {
        loads += mode == LoadMode::Show;
        return true;
    }
    bool isBusy() override { return busy; }
    ViewKind viewKind() override { return view; }
    void requestAbortLoad() override {}
    void postStepMessage() override { ++posts; }
    RunMode runMode() const override { return RunMode::ScreenSaver; }
    void beep() override { ++beeps; }
    void changeWallpaper() override { ++wallpapers; }
    int gifFrameDelay(int i) override { return i < gifDelays.size() ? gifDelays[i] : -1; }
    bool showGifFrame(int i) override
    {
        gifShown = i;
        return true;
    }
};

struct Session
{
    KivroSettings settings;
    SlideshowState state;
    FakeHost host;
    ManualSchedulerTimer step, gif;
    std::mt19937 gen{42};
    SlideshowScheduler scheduler{
        settings, state, host,
        step,     gif,   [this](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(gen)); }};

    explicit Session(const char* modes = "1000") { settings.SlideshowMode = modes; }
    // What the file display does at the end of every display.
    void displayFinished() { state.loadingEnded(); }
};
} // namespace

TEST(Scheduler, DelayTrackPositionsGiveSeconds)
{
    const int expected[][2] = {{0, 0}, {1, 1}, {10, 10}, {11, 15}, {12, 20}, {20, 60}, {25, 60}, {-3, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(SlideshowScheduler::delaySeconds(e[0]), e[1]) << e[0];
    Session s;
    s.scheduler.setDelayTrack(11);
    EXPECT_EQ(s.scheduler.lblDelay(), "15 sec");
}

TEST(Scheduler, StepIntervalFollowsModeTransitionAndFailures)
{
    struct Case
    {
        const char* modes;
        int position;
        bool trans;
        int shown;
        bool fast;
        int interval;
    };
    const Case cases[] = {
        // The timer is armed after the transition, so it never adds the transition's length.
        {"1000", 2, true, 0, false, 2000}, {"1000", 0, true, 0, false, 100}, // below 1 ms becomes 100
        {"1000", 0, false, 0, false, 100}, {"1000", 2, false, 0, false, 2000},
        {"0100", 0, true, 0, false, 100},  {"0010", 3, true, 0, false, 3000},
        {"0001", 0, true, 1, false, 1}, // the wall: at least 1
        {"0001", 0, true, 2, false, 1},    {"0001", 2, true, 5, false, 2000},
        {"1000", 20, true, 0, true, 100}, // a failed file moves on after 100 ms
    };
    for (const Case& c : cases) {
        Session s(c.modes);
        s.settings.SlideshowDelay = c.position;
        s.settings.TransEnabled = c.trans;
        s.scheduler.shownCount = c.shown;
        if (c.fast) s.state.displayFailed();
        s.scheduler.setSlideshowDelay();
        EXPECT_EQ(s.step.interval(), c.interval) << c.modes << " p=" << c.position << " shown=" << c.shown;
    }
}

// A virtual clock runs a slideshow whose every display ends with a transition (or the wall's pan)
// of the set length: each picture must then stay fully visible for exactly the delay.
TEST(Scheduler, APictureStaysVisibleForTheDelayAfterItsTransition)
{
    struct Case
    {
        const char* modes;
        int position;
        int transition;
    };
    const Case cases[] = {{"1000", 3, 1500}, {"1000", 12, 4000}, {"0001", 3, 3000}, {"0001", 1, 6000}};
    for (const Case& c : cases) {
        Session s(c.modes);
        s.settings.SlideshowDelay = c.position;
        s.settings.TransEnabled = true;
        s.settings.TransDuration = c.transition;
        s.settings.MemoryWallTransDuration = c.transition;
        qint64 now = 0;
        QList<qint64> stepTimes;
        int loadsSeen = 0;
        s.scheduler.activateSlideshow(true);
        while (stepTimes.size() < 4) {
            ASSERT_EQ(s.host.loads, loadsSeen + 1) << c.modes;
            loadsSeen = s.host.loads;
            stepTimes << now;
            s.scheduler.shownCount = int(stepTimes.size()); // the wall pans from its second picture on
            now += c.transition;                            // the transition runs to its end
            s.displayFinished();
            s.scheduler.onIdle();
            ASSERT_TRUE(s.step.isEnabled());
            const qint64 visibleSince = now;
            now += s.step.interval();
            s.step.fire();
            EXPECT_EQ(now - visibleSince, SlideshowScheduler::delaySeconds(c.position) * 1000)
                << c.modes << " step " << stepTimes.size();
        }
        EXPECT_EQ(stepTimes[3] - stepTimes[2],
                  c.transition + SlideshowScheduler::delaySeconds(c.position) * 1000);
    }
}

TEST(Scheduler, DisplayModeIsDrawnAmongEnabledOnesAndKeptForTheSession)
{
    const std::pair<const char*, DisplayMode> only[] = {{"1000", DisplayMode::FullScreen},
                                                        {"0100", DisplayMode::PhotoGrid},
                                                        {"0010", DisplayMode::PhotoPile},
                                                        {"0001", DisplayMode::MemoryWall}};
    for (const auto& [modes, expected] : only) {
        Session s(modes);
        for (int i = 0; i < 20; ++i) {
            s.scheduler.resetDisplayMode();
            EXPECT_EQ(s.scheduler.currentDisplayMode(), expected);
        }
    }
    Session none("0000");
    EXPECT_EQ(none.scheduler.currentDisplayMode(), std::nullopt);
    Session tooShort("10"); // counts as all four
    std::map<DisplayMode, int> seen;
    for (int i = 0; i < 400; ++i) {
        tooShort.scheduler.resetDisplayMode();
        const std::optional<DisplayMode> drawn = tooShort.scheduler.currentDisplayMode();
        ASSERT_TRUE(drawn.has_value());
        ++seen[*drawn];
    }
    for (DisplayMode m : allDisplayModes)
        EXPECT_GT(seen[m], 60) << displayModeNumber(m);
    const std::optional<DisplayMode> chosen = tooShort.scheduler.currentDisplayMode();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tooShort.scheduler.currentDisplayMode(), chosen);
}

TEST(Scheduler, DelayCountsFromTheEndOfEachDisplay)
{
    Session s;
    s.scheduler.activateSlideshow(true);
    EXPECT_EQ(s.host.starts, 1);
    EXPECT_EQ(s.host.nexts, 1); // the first step is taken at once
    EXPECT_EQ(s.host.loads, 1);
    EXPECT_FALSE(s.step.isEnabled()); // not armed while the display runs

    s.scheduler.onIdle();
    EXPECT_FALSE(s.step.isEnabled());
    s.displayFinished();
    s.scheduler.onIdle();
    EXPECT_TRUE(s.step.isEnabled());
    s.step.fire();
    EXPECT_EQ(s.host.nexts, 2);
    EXPECT_FALSE(s.step.isEnabled());

    // A video plays to its end: the idle handler leaves the timer to the media panel.
    s.host.view = ViewKind::Media;
    s.displayFinished();
    s.scheduler.onIdle();
    EXPECT_FALSE(s.step.isEnabled());
    s.state.displayFailed(); // ...unless it could not be played
    s.displayFinished();
    s.scheduler.onIdle();
    EXPECT_TRUE(s.step.isEnabled());
}

TEST(Scheduler, NoFilesNoSlideshow)
{
    Session s;
    s.host.files = false;
    s.scheduler.activateSlideshow(true);
    EXPECT_FALSE(s.state.playing());
    EXPECT_EQ(s.host.loads, 0);
}

TEST(Scheduler, PauseSwallowsTheNextTickAndPlayResumes)
{
    Session s;
    s.state.beginDisplay(); // activation while a display runs takes no step
    s.scheduler.activateSlideshow(true);
    EXPECT_EQ(s.host.nexts, 0);
    s.state.requestPause(); // P pressed while loading
    s.displayFinished();
    s.scheduler.onIdle();
    s.step.fire();
    EXPECT_EQ(s.host.nexts, 0);
    EXPECT_FALSE(s.step.isEnabled()); // paused
    s.scheduler.onSlideshowTimer();   // play takes a step at once
    EXPECT_EQ(s.host.nexts, 1);
}

TEST(Scheduler, RequestsDuringATransitionStepWithoutTransition)
{
    Session s;
    s.scheduler.activateSlideshow(true);
    s.state.transitionStarted();
    s.scheduler.userStep(true);
    EXPECT_EQ(s.state.stepRequested(), SlideshowState::Step::Previous);
    EXPECT_EQ(s.host.previouses, 0);
    s.state.transitionEnded();
    s.displayFinished();
    s.scheduler.onIdle();
    EXPECT_EQ(s.host.posts, 1); // message 2044
    s.scheduler.triggerStepMessage();
    EXPECT_EQ(s.host.previouses, 1);
    EXPECT_TRUE(s.state.nextTransitionSkipped());
    EXPECT_EQ(s.state.stepRequested(), SlideshowState::Step::None);

    // Next while the timer is armed takes a normal step at once; at the end of the order it beeps.
    s.displayFinished();
    s.scheduler.onIdle();
    ASSERT_TRUE(s.step.isEnabled());
    s.scheduler.userStep(false);
    EXPECT_EQ(s.host.nexts, 2);
    s.host.endReached = true;
    s.scheduler.userStep(true);
    EXPECT_EQ(s.host.beeps, 1);
}

TEST(Scheduler, OlderPacingArmsWheneverIdle)
{
    Session s;
    s.state.setStepsAfterDisplay(false);
    s.scheduler.activateSlideshow(true);
    s.host.busy = true;
    s.scheduler.onIdle();
    EXPECT_FALSE(s.step.isEnabled());
    s.host.busy = false;
    s.scheduler.onIdle();
    EXPECT_TRUE(s.step.isEnabled());
}

TEST(Scheduler, WallpaperChangesOnceAfterTheFirstDisplay)
{
    Session s;
    s.settings.RandomWallpaper = true;
    s.scheduler.activateSlideshow(true);
    EXPECT_EQ(s.host.wallpapers, 0); // nothing shown yet
    s.state.displayEnded();
    s.scheduler.onSlideshowTimer();
    EXPECT_EQ(s.host.wallpapers, 1);
}

TEST(Scheduler, GifStopsAnimatingOnceItsFramesOutlastTheDelay)
{
    Session s;
    s.settings.SlideshowDelay = 2; // a 2000 ms step
    s.scheduler.activateSlideshow(true);
    s.scheduler.setSlideshowDelay();
    s.host.gifDelays = {50, 50, 50}; // 500 ms a frame
    s.scheduler.startGifAnimation(3);
    EXPECT_TRUE(s.gif.isEnabled());
    EXPECT_EQ(s.gif.interval(), 500);
    int frames = 0;
    while (s.gif.isEnabled() && frames < 20) {
        s.gif.fire();
        ++frames;
    }
    EXPECT_EQ(frames, 6); // five frames shown; at the sixth tick 5 x 500 ms passes the 2000 ms step
    EXPECT_TRUE(s.state.displayDone());

    Session still;
    still.scheduler.startGifAnimation(3); // unreadable delay: stays on its frame
    EXPECT_EQ(still.scheduler.gifFrameCount, 1);
    EXPECT_FALSE(still.gif.isEnabled());
}

TEST(Scheduler, ResumePositionRules)
{
    struct Case
    {
        int position;
        RunMode runMode;
        PlayOrder::Method method;
        int index;
    };
    constexpr RunMode run = RunMode::ScreenSaver;
    constexpr auto inOrder = PlayOrder::Method::DisplayOrder;
    const Case cases[] = {{999, run, inOrder, 999},
                          {1000, run, inOrder, -1},
                          {5, run, PlayOrder::Method::Random, -1},
                          {5, RunMode::Configure, inOrder, -1},
                          {0, run, inOrder, -1},
                          {-1, run, inOrder, -1},
                          {1, run, PlayOrder::Method::ReverseDisplayOrder, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(SlideshowScheduler::resumeIndex(c.position, c.runMode, c.method), c.index) << c.position;
}
