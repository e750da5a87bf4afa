// Showing a 6000 x 4000 photo on a 1920 x 1080 screen: a load reduced to the screen (DCT
// scaling), turned by its orientation and fitted, against a full-size decode of the same file.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "components/ImageIO.h"
#include "support/BenchSupport.h"

namespace {
const QSize kPhoto(6000, 4000);
const QSize kScreen(1920, 1080);

// A photo-like picture: smooth gradients with sensor-like noise, which JPEG cannot compress away.

const QString& photo()
{
    static QTemporaryDir dir;
    static const QString file = bench::makePhoto(dir, kPhoto);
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
    ImageIO imageIO;
    for (auto _ : state) {
        const QImage image = imageIO.loadFile(photo(), false, true, kScreen.width(), kScreen.height()).value;
        // What the view then does at "Normal" zoom quality: a linear fit into the screen.
        QImage shown = image.scaled(kScreen, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(shown.bits());
    }
    ImageProperties p;
    imageIO.getLoadedProperties(p);
    state.counters["scale"] = p.Scale;
}
} // namespace

BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowOnScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo(); // made once, outside the timings
    bench::RatioReporter reporter("FullDecode", "ShowOnScreen",
                                  "ratio show-on-screen / full decode (goal <= 0.6)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
