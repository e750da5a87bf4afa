// Putting a 4000 x 3000 photo into one cell of a 4 x 3 grid on a 1920 x 1080 screen: a load
// reduced to twice the cell (DCT scaling), fitted and given its soft shadow, against a full-size
// decode fitted into the same cell.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "support/BenchSupport.h"
#include "components/ImageIO.h"
#include "display/MultiShow.h"
#include "display/MultiShowCellPicture.h"

namespace {
const QSize kPhoto(4000, 3000);
const MultiShow::Layout kCell = MultiShow::Layout::of(QSize(1920, 1080), 4, 3);

const QString& photo()
{
    static QTemporaryDir dir;
    static const QString file = bench::makePhoto(dir, kPhoto);
    return file;
}

QSize cell()
{
    return QSize(kCell.cellWidth, kCell.cellHeight);
}

void BM_FullDecodeIntoCell(benchmark::State& state)
{
    for (auto _ : state) {
        QImageReader reader(photo());
        QImage image = reader.read();
        QImage fitted = image.scaled(cell(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(fitted.bits());
    }
}

void BM_CellPicture(benchmark::State& state)
{
    ImageIO imageIO;
    for (auto _ : state) {
        const QImage image =
            imageIO.loadFile(photo(), false, true, 2 * cell().width(), 2 * cell().height()).value;
        QImage sprite = MultiShowCellPicture::make(image, cell(), true);
        benchmark::DoNotOptimize(sprite.bits());
    }
    ImageProperties p;
    imageIO.getLoadedProperties(p);
    state.counters["scale"] = p.Scale;
}
// The fit and the shadow alone, from the reduced picture: what the worker adds to the load.
void BM_FitAndShadow(benchmark::State& state)
{
    ImageIO imageIO;
    const QImage image =
        imageIO.loadFile(photo(), false, true, 2 * cell().width(), 2 * cell().height()).value;
    for (auto _ : state) {
        QImage sprite = MultiShowCellPicture::make(image, cell(), true);
        benchmark::DoNotOptimize(sprite.bits());
    }
}
} // namespace

BENCHMARK(BM_FitAndShadow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FullDecodeIntoCell)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CellPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo();
    bench::RatioReporter reporter("FullDecodeIntoCell", "CellPicture",
                                  "ratio cell picture / full decode into the cell (goal <= 0.6)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
