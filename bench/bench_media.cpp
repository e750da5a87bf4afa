// Videos in the slideshow, 1080p H.264 shown on a 1920x1080 screen:
//   StepToFirstFrame: from asking the media panel to play the file until its first frame has been
//     drawn at its place, against DecodeFirstFrame, opening the same file with FFmpeg and decoding
//     its first picture (goal: at most 300 ms);
//   Play30s: thirty seconds of 1080p30 played and drawn at screen size; counters give the share of
//     one core used and the frames the player dropped (goal: at most 1 core, no dropped frame).
// The clip is made with ffmpeg at the start (outside the timings).
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "display/MediaPanel.h"
#include "support/BenchSupport.h"

namespace {

const QSize kScreen(1920, 1080);

const QString& clip()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath("clip-1080p30.mp4");
        QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc2=size=1920x1080:rate=30", "-t", "32", "-c:v", "libx264",
                                     "-preset", "veryfast", "-pix_fmt", "yuv420p", path});
        return path;
    }();
    return file;
}

double cpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

bool decodeFirstFrame(const QString& file)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.toUtf8().constData(), nullptr, nullptr) < 0) return false;
    bool ok = false;
    const AVCodec* codec = nullptr;
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
                           ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)
                           : -1;
    AVCodecContext* decoder = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (!ok && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
                ok = avcodec_receive_frame(decoder, frame) >= 0;
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return ok;
}

void BM_DecodeFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
        if (!decodeFirstFrame(clip())) state.SkipWithError("the clip cannot be decoded");
}

// Plays until the panel has drawn a frame; false when none came within the time.
bool waitForFrame(MediaPanel& panel, int ms)
{
    QElapsedTimer t;
    t.start();
    while (panel.frame().isNull() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return !panel.frame().isNull();
}

void BM_StepToFirstFrame(benchmark::State& state)
{
    QtSchedulerTimer timer;
    MediaPanel panel(timer, {QStringLiteral("null"), true});
    panel.setPanelSize(kScreen);
    panel.setShrinkToFit(true);
    for (auto _ : state) {
        panel.play(clip());
        if (!waitForFrame(panel, 5000)) state.SkipWithError("no frame");
        state.PauseTiming();
        panel.close();
        state.ResumeTiming();
    }
}

void BM_Play30s(benchmark::State& state)
{
    QtSchedulerTimer timer;
    MediaPanel panel(timer, {QStringLiteral("null"), true});
    panel.setPanelSize(kScreen);
    panel.setShrinkToFit(true);
    panel.setStretchToFit(true);
    for (auto _ : state) {
        int frames = 0;
        QObject::connect(&panel, &MediaPanel::changed, [&frames] { ++frames; });
        panel.play(clip());
        waitForFrame(panel, 5000);
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        state.counters["cores"] = (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
        state.counters["dropped"] = double(panel.droppedFrames());
        state.counters["frames_drawn"] = frames;
        panel.close();
    }
}

} // namespace

BENCHMARK(BM_DecodeFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StepToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Play30s)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    clip(); // made once, outside the timings
    bench::RatioReporter reporter("DecodeFirstFrame", "StepToFirstFrame",
                                  "ratio step-to-first-frame / first-frame decode");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
