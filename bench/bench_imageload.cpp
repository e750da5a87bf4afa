// Showing a 6000 x 4000 photo on a 1920 x 1080 screen: a load reduced to the screen (DCT
// scaling), turned by its orientation and fitted, against a full-size decode of the same file.
#include <random>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "components/TIEFunctions.h"

namespace {
const QSize kPhoto(6000, 4000);
const QSize kScreen(1920, 1080);

// A photo-like picture: smooth gradients with sensor-like noise, which JPEG cannot compress away.
QString makePhoto(const QTemporaryDir& dir)
{
    QImage image(kPhoto, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = 40 + 160 * x / kPhoto.width() + noise(random);
            const int g = 60 + 140 * y / kPhoto.height() + noise(random);
            const int b = 200 - 120 * (x + y) / (kPhoto.width() + kPhoto.height()) + noise(random);
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    const QString file = dir.filePath("photo.jpg");
    image.save(file, "JPEG", 90);
    return file;
}

const QString& photo()
{
    static QTemporaryDir dir;
    static const QString file = makePhoto(dir);
    return file;
}

void BM_FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        QImageReader reader(photo());
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_ShowOnScreen(benchmark::State& state)
{
    TIEFunctions ie;
    for (auto _ : state) {
        QImage image;
        ie.LoadFile(image, photo(), false, true, kScreen.width(), kScreen.height());
        // What the view then does at "Normal" zoom quality: a linear fit into the screen.
        QImage shown = image.scaled(kScreen, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(shown.bits());
    }
    TImageProperties p;
    ie.GetLoadedProperties(p);
    state.counters["scale"] = p.Scale;
}
} // namespace

BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowOnScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reports the ratio of the two in the same run; the goal is at most 0.6.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.benchmark_name().find("FullDecode") != std::string::npos)
                full_ = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            else if (run.benchmark_name().find("ShowOnScreen") != std::string::npos)
                shown_ = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // CPU time as well: on a shared machine the wall clock also counts other people's work.
        if (full_.first > 0 && full_.second > 0)
            std::printf("ratio show-on-screen / full decode: %.3f wall, %.3f CPU (goal <= 0.6)\n",
                        shown_.first / full_.first, shown_.second / full_.second);
    }

private:
    std::pair<double, double> full_{0, 0}; // wall, CPU
    std::pair<double, double> shown_{0, 0};
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo(); // made once, outside the timings
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
