/*
 * Tests TransitionEngine driven by an injected clock and then by real event-loop timers. It also
 * tests SlideshowTransitions, which feeds settings, requests, the display mode and the
 * screen-saver window into the engine, and the per-effect icons. The required order is prepare()
 * with the start picture, then run() with effect, duration and target. Each step() then turns
 * elapsed clock time into progress and a frame.
 */
#include <QImage>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "display/SlideshowTransitions.h"
#include "transitions/TransitionEngine.h"
#include "transitions/TransitionIcons.h"
#include "transitions/TransitionRequests.h"
#include "transitions/TransitionView.h"
#include "model/KivroSettings.h"

namespace {

QImage solid(QColor c)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A view that holds one picture and records the repaint switch.
class PictureView : public TransitionView
{
public:
    TransitionEngine engine;
    // Tests replace this picture between prepareTransition and runTransition, so the pictures
    // before and after differ.
    QImage picture = solid(Qt::red);
    QList<bool> suspensions;
    TransitionEngine& transitionEngine() override { return engine; }
    QImage shownImage() const override { return picture; }
    // Each call is appended in order; a full run is expected to record true then false.
    void setRepaintSuspended(bool s) override { suspensions.append(s); }
};

struct Clocked : ::testing::Test
{
    // Tests move this by hand before each step(), so progress is an exact ratio of elapsed time to
    // duration.
    qint64 now = 1000;
    PictureView view;
    void SetUp() override
    {
        view.engine.setClock([this] { return now; });
    }
};

} // namespace

TEST_F(Clocked, RunsByTheClockReportingProgressAndEnd)
{
    TransitionEngine& e = view.engine;
    QList<double> progress;
    int ended = 0;
    QObject::connect(&e, &TransitionEngine::progressed, [&](double p, bool*) { progress.append(p); });
    QObject::connect(&e, &TransitionEngine::finished, [&] { ++ended; });
    e.prepare(solid(Qt::red));
    ASSERT_TRUE(e.run(5, 1000, solid(Qt::blue)));
    EXPECT_TRUE(e.isRunning());
    // Right after run() the frame still shows the start picture.
    EXPECT_EQ(e.frame().pixel(60, 10), QColor(Qt::red).rgb());
    now += 500;
    e.step();
    ASSERT_EQ(progress.size(), 1);
    EXPECT_DOUBLE_EQ(progress.at(0), 0.5);
    // At 500 of 1000 ms, column 10 of the 64-wide picture already shows the target while column 60
    // does not.
    EXPECT_EQ(e.frame().pixel(10, 10), QColor(Qt::blue).rgb()); // wiped from the left half-way
    EXPECT_EQ(e.frame().pixel(60, 10), QColor(Qt::red).rgb());
    EXPECT_EQ(ended, 0);
    now += 600;
    // 1100 ms is past the 1000 ms duration, so this step ends the run and shows the target in
    // full.
    e.step();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(e.isRunning());
    EXPECT_EQ(e.frame(), solid(Qt::blue));
    e.step(); // nothing more after the end
    EXPECT_EQ(ended, 1);
}

TEST_F(Clocked, AbortEndsOnTheTarget)
{
    TransitionEngine& e = view.engine;
    int ended = 0;
    QObject::connect(&e, &TransitionEngine::finished, [&] { ++ended; });
    // The abort is set on the first progress report, so the 5000 ms run ends after only 10 ms.
    QObject::connect(&e, &TransitionEngine::progressed, [](double, bool* abort) { *abort = true; });
    e.prepare(solid(Qt::red));
    e.run(1, 5000, solid(Qt::blue));
    now += 10;
    e.step();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(e.frame(), solid(Qt::blue));
}

TEST_F(Clocked, ABadEffectShowsTheTargetWithoutAnimation)
{
    view.engine.prepare(solid(Qt::red));
    // Effect 0 is refused: run() returns false and the frame is already the target.
    EXPECT_FALSE(view.engine.run(0, 1000, solid(Qt::blue)));
    EXPECT_FALSE(view.engine.isRunning());
    EXPECT_EQ(view.engine.frame(), solid(Qt::blue));
}

TEST_F(Clocked, RunsOnTheEventLoopAtTheFrameInterval)
{
    view.engine.setClock({}); // keep the real clock
    TransitionEngine real;
    // A 5 ms interval over 120 ms leaves room for about 24 frames; the test asks for more than 3.
    real.setFrameInterval(5);
    int frames = 0;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&real, &TransitionEngine::frameChanged, [&] { ++frames; });
    QObject::connect(&real, &TransitionEngine::finished, [&] {
        ended = true;
        loop.quit();
    });
    // If finished never fires, this quits the loop after 3 s, so the test fails instead of
    // hanging.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    real.prepare(solid(Qt::red));
    real.run(117, 120, solid(Qt::blue));
    loop.exec();
    EXPECT_TRUE(ended);
    EXPECT_GT(frames, 3);
}

struct Layer : Clocked
{
    KivroSettings settings;
    TransitionRequests requests;
    std::vector<int> draws;
    std::optional<DisplayMode> mode = DisplayMode::FullScreen;
    int closes = 0;
    bool visible = true;
    // Each requested range n is recorded; a range of 249 answers 6 and any other range answers 0.
    SlideshowTransitions layer{settings, requests,
                               [this](int n) {
                                   draws.push_back(n);
                                   return n == 249 ? 6 : 0; // every effect draw gives 7
                               },
                               [this] { return mode; }};
    void SetUp() override
    {
        Clocked::SetUp();
        // The window reports itself visible through `visible`, and closing it only counts in
        // `closes`.
        layer.setScreenSaverWindow([this] { return visible; }, [this] { ++closes; });
        layer.attach(view);
    }
};

TEST_F(Layer, PrepareCapturesAndRunStartsTheChosenEffectWithTheSettings)
{
    settings.TransSelection = TransitionChoice::selectionString({7});
    settings.TransDuration = 2000;
    settings.WordTransitionText = "\"Hi\"";
    settings.WordTransitionFont = "DejaVu Serif";
    settings.WordTransitionItalic = true;
    layer.prepareTransition(view);
    view.picture = solid(Qt::blue);
    // Effect 0 leaves the choice to the selection, which holds only effect 7.
    layer.runTransition(view, 0, true);
    EXPECT_EQ(view.suspensions, QList<bool>({true, false}));
    EXPECT_TRUE(view.engine.isRunning());
    EXPECT_EQ(view.engine.effect(), 7);
    EXPECT_TRUE(view.engine.setup().alternative);
    EXPECT_EQ(view.engine.setup().word, (TransitionWord{"\"Hi\"", "DejaVu Serif", true, true, false}));
    now += 1000;
    view.engine.step();
    // The duration comes from TransDuration: 1000 of 2000 ms gives 0.5.
    EXPECT_DOUBLE_EQ(view.engine.progress(), 0.5); // 2000 ms long
}

TEST_F(Layer, MemoryWallUsesItsOwnDuration)
{
    settings.TransDuration = 1000;
    settings.MemoryWallTransDuration = 4000;
    mode = DisplayMode::MemoryWall;
    // In MemoryWall mode the 4000 ms duration applies instead of 1000 ms, so 1000 ms in gives
    // 0.25. The effect number 17 is passed through as given.
    layer.prepareTransition(view);
    layer.runTransition(view, 17, false);
    EXPECT_EQ(view.engine.effect(), 17);
    now += 1000;
    view.engine.step();
    EXPECT_DOUBLE_EQ(view.engine.progress(), 0.25);
}

TEST_F(Layer, RequestsAbortAndACloseRequestClosesTheScreenSaver)
{
    for (int which = 0; which < 3; ++which) {
        // A fresh TransitionRequests each round keeps one round's request from reaching the next.
        requests = TransitionRequests{};
        layer.prepareTransition(view);
        layer.runTransition(view, 5, false);
        now += 10;
        view.engine.step();
        EXPECT_TRUE(view.engine.isRunning());
        // Round 0 asks to close, and rounds 1 and 2 ask to step with true and false. Each request
        // stops the run on the next step().
        if (which == 0)
            requests.requestClose();
        else
            requests.requestStep(which == 1);
        now += 10;
        view.engine.step();
        EXPECT_FALSE(view.engine.isRunning()) << which;
    }
    EXPECT_EQ(closes, 1); // only the close request closes
    visible = false;
    requests.requestClose();
    // With the window hidden, a pending close request at the end of a transition does not close
    // it.
    layer.onTransitionEnd(nullptr);
    EXPECT_EQ(closes, 1); // not when the window is not shown
}

TEST_F(Layer, UseTransitionConsumesSkipTransition)
{
    requests.skipNextTransition();
    // The skip request is used up by this call, so the next call with both flags set uses a
    // transition again.
    EXPECT_FALSE(layer.useTransition(true, true));
    EXPECT_FALSE(requests.nextTransitionSkipped());
    EXPECT_TRUE(layer.useTransition(true, true));
    EXPECT_FALSE(layer.useTransition(false, true));
    EXPECT_FALSE(layer.useTransition(true, false));
    settings.TransEnabled = false;
    EXPECT_FALSE(layer.useTransition(true, true));
}

TEST(TransitionIcons, EveryEffectHasItsOwnIcon)
{
    QImage previous;
    for (int e = 1; e <= 249; ++e) {
        const QImage icon = TransitionIcons::icon(e);
        ASSERT_EQ(icon.size(), QSize(TransitionIcons::Width, TransitionIcons::Height)) << e;
        // Only neighbouring effects are compared, plus 5 against 7 below, so this checks that no
        // icon repeats the one before it.
        EXPECT_NE(icon, previous) << e;
        previous = icon;
    }
    // Effect numbers start at 1, so icon 0 is a null image.
    EXPECT_TRUE(TransitionIcons::icon(0).isNull());
    EXPECT_NE(TransitionIcons::icon(5), TransitionIcons::icon(7));
}
