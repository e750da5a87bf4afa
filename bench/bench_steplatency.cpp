// From a step of a screen-saver session to the next picture on screen: 6000x4000 JPEGs shown on a
// 1920x1080 screen in Full Screen Display through the program's own scheduler, file display and
// picture load. The step timer is injected: the benchmark lets the delay's work finish (the read
// ahead of the next picture), then fires the timer itself, so no real seconds are waited. The time
// runs from the timer firing to the first frame of the transition to the new picture.
//
// Without reading ahead, the next picture is read after its step (the baseline); with it, during
// the previous delay. Ends with step_to_screen_ms=. Run: build/bench/bench_steplatency
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "components/FileListController.h"
#include "display/DisplayEngine.h"
#include "display/FileDisplay.h"
#include "display/PictureTarget.h"
#include "display/SlideshowScheduler.h"
#include "display/SlideshowTransitions.h"
#include "model/FileTable.h"
#include "support/BenchSupport.h"
#include "transitions/TransitionEngine.h"
#include "transitions/TransitionRequests.h"
#include "transitions/TransitionView.h"

namespace {

using Clock = std::chrono::steady_clock;
const QSize kScreen(1920, 1080);
constexpr int kPhotos = 120; // names of one photo: a play order long enough for every step timed

// The screen-saver window's view as the engine sees it: it shows a picture fitted onto the
// screen, and a transition's first frame is drawn from it at once. The transition's clock is
// injected and stands still, so the first frame is all that is drawn; the time is read then.
struct ScreenTarget : PictureTarget, TransitionView
{
    TransitionEngine engine;
    SlideshowTransitions* transitions = nullptr;
    QImage picture;
    PictureFit fit;
    Clock::time_point started{};
    bool arrived = false;

    ScreenTarget()
    {
        engine.setClock([] { return qint64(0); });
    }
    TransitionEngine& transitionEngine() override { return engine; }
    QImage shownImage() const override
    {
        QImage out(kScreen, QImage::Format_RGB32);
        out.fill(Qt::black);
        if (!picture.isNull()) {
            QPainter g(&out);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            g.drawImage(fit.placement(picture.size(), kScreen), picture);
        }
        return out;
    }
    void setRepaintSuspended(bool) override {}

    QSize viewSize() const override { return kScreen; }
    QSize screenSize() const override { return kScreen; }
    void showPicture(const QImage& p, const PictureFit& f) override
    {
        picture = p;
        fit = f;
    }
    void clearPicture() override { picture = QImage(); }
    void prepareTransition() override { transitions->prepareTransition(*this); }
    void runTransition(int effect, bool alternative, std::function<void()> done) override
    {
        transitions->runTransition(*this, qint16(effect), alternative);
        started = Clock::now();
        arrived = true;
        engine.stop();
        done();
    }
    void abandonTransition() override { arrived = true; }
    void showCaptions(const QString&, const QString&) override {}
    void hideWarningAndCaptions() override {}
    void showWarning(const QString&) override {}
    void afterDisplay(bool) override {}
    void showMediaPanel(MediaPanel&) override {}
    void showText(const TextPage&) override {}
    void showWebPage(const QString&, std::function<void(bool)>) override {}
    void hideFrame() override {}
};

// A session of the program's engine parts, without windows.
struct Session : SchedulerHost
{
    KivroSettings settings;
    SlideshowState state;
    FileTable table{"folderTable"};
    FileListController controller;
    ManualSchedulerTimer step, gif;
    SlideshowScheduler scheduler{settings, state, *this, step, gif, [](int) { return 0; }};
    FileDisplay display{settings, state, controller, scheduler, &DisplayEngine::loadPicture};
    TransitionRequests requests;
    SlideshowTransitions transitions{settings, requests, [](int) { return 0; },
                                     [this] { return scheduler.currentDisplayMode(); }};
    ScreenTarget screen;

    Session(const QString& folder, bool readAhead)
    {
        settings.SlideshowMode = "1000";
        settings.TransEnabled = true;
        table.open();
        for (int i = 0; i < kPhotos; ++i) {
            FileRow row;
            row.filename = QString("photo%1.jpg").arg(i, 3, 10, QChar('0'));
            row.path = folder;
            row.FRNFileType = fileKindToFrnType(FileKind::Image);
            table.append(row);
        }
        controller.model()->setTable(&table);
        controller.firstFile(true);
        display.chooseTransition = [this] { return transitions.useTransition(state.playing(), true); };
        display.chooseAlternative = [this] { return transitions.chooseAlternative(); };
        display.preloadCache().setCachingEnabled(readAhead);
        screen.transitions = &transitions;
        display.setTarget(&screen);
        state.setSessionRunning(true);
        scheduler.activateSlideshow(true); // the first step
        settle();
    }
    ~Session() override { scheduler.activateSlideshow(false); }

    // The display and the delay's work done: the idle handler has armed the step timer.
    void settle()
    {
        QElapsedTimer t;
        t.start();
        while ((state.loading() || display.preloadCache().isLoading()) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        scheduler.onIdle();
    }
    // One step: milliseconds from the timer firing to the picture on screen.
    double stepToScreen()
    {
        screen.arrived = false;
        const Clock::time_point fired = Clock::now();
        step.fire();
        while (!screen.arrived)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return std::chrono::duration<double, std::milli>(screen.started - fired).count();
    }

    // SchedulerHost
    bool hasFiles() override { return controller.hasFiles(); }
    void startPlayOrder() override { controller.startPlayOrder(); }
    void clearGrouping() override {}
    bool playNext() override { return controller.playNext(); }
    bool playPrevious() override { return controller.playPrevious(); }
    bool loadFile(const QString& name, LoadMode mode) override { return display.loadFile(name, mode); }
    bool isBusy() override { return display.isBusy(); }
    ViewKind viewKind() override { return display.viewKind(); }
    void requestAbortLoad() override { display.requestAbortLoad(); }
    void postStepMessage() override {}
    RunMode runMode() const override { return RunMode::ScreenSaver; }
};

QString photoFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        const QString photo = bench::makePhoto(dir, QSize(6000, 4000), "photo000.jpg");
        for (int i = 1; i < kPhotos; ++i)
            if (::link(QFile::encodeName(photo).constData(),
                       QFile::encodeName(dir.filePath(QString("photo%1.jpg").arg(i, 3, 10, QChar('0'))))
                           .constData()) != 0)
                return false;
        return true;
    }();
    return made ? dir.path() : QString();
}

void stepLatency(benchmark::State& state, bool readAhead)
{
    Session session(photoFolder(), readAhead);
    for (auto _ : state) {
        const double ms = session.stepToScreen();
        state.SetIterationTime(ms / 1000);
        session.settle(); // the delay, not timed
    }
}

// The console as usual, then the two figures, their ratio and the goal line.
class StepReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.benchmark_name().find("ReadAfterStep") != std::string::npos)
                after_ = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("ReadDuringDelay") != std::string::npos)
                during_ = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (after_ > 0) std::printf("read after the step: %.1f ms\n", after_);
        if (during_ > 0) std::printf("read during the delay: %.1f ms (goal <= 16)\n", during_);
        if (during_ > 0) std::printf("step_to_screen_ms=%.1f\n", during_);
    }

private:
    double after_ = 0, during_ = 0; // milliseconds
};

} // namespace

BENCHMARK_CAPTURE(stepLatency, ReadAfterStep, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(stepLatency, ReadDuringDelay, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (photoFolder().isEmpty()) {
        std::fprintf(stderr, "cannot make the photos\n");
        return 1;
    }
    StepReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
