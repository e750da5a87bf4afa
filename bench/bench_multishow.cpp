// Putting a 4000 x 3000 photo into one cell of a 4 x 3 grid on a 1920 x 1080 screen: a load
// reduced to twice the cell (DCT scaling), fitted and given its soft shadow, against a full-size
// decode fitted into the same cell.
#include <random>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "components/TIEFunctions.h"
#include "display/MultiShow.h"
#include "display/MultiShowCellPicture.h"

namespace {
const QSize kPhoto(4000, 3000);
const MultiShow::Layout kCell = MultiShow::Layout::of(QSize(1920, 1080), 4, 3);

QString makePhoto(const QTemporaryDir& dir)
{
    QImage image(kPhoto, QImage::Format_RGB32);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = 50 + 150 * x / kPhoto.width() + noise(random);
            const int g = 40 + 160 * y / kPhoto.height() + noise(random);
            const int b = 190 - 110 * (x + y) / (kPhoto.width() + kPhoto.height()) + noise(random);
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
    TIEFunctions ie;
    for (auto _ : state) {
        QImage image;
        ie.LoadFile(image, photo(), false, true, 2 * cell().width(), 2 * cell().height());
        QImage sprite = MultiShowCellPicture::make(image, cell(), true);
        benchmark::DoNotOptimize(sprite.bits());
    }
    TImageProperties p;
    ie.GetLoadedProperties(p);
    state.counters["scale"] = p.Scale;
}
// The fit and the shadow alone, from the reduced picture: what the worker adds to the load.
void BM_FitAndShadow(benchmark::State& state)
{
    TIEFunctions ie;
    QImage image;
    ie.LoadFile(image, photo(), false, true, 2 * cell().width(), 2 * cell().height());
    for (auto _ : state) {
        QImage sprite = MultiShowCellPicture::make(image, cell(), true);
        benchmark::DoNotOptimize(sprite.bits());
    }
}
} // namespace

BENCHMARK(BM_FitAndShadow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FullDecodeIntoCell)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CellPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reports the ratio of the two in the same run; the goal is at most 0.6 (entropy decoding
// of the whole file stays whatever the reduction).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.benchmark_name().find("FullDecodeIntoCell") != std::string::npos)
                full_ = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            else if (run.benchmark_name().find("CellPicture") != std::string::npos)
                cell_ = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (full_.first > 0 && full_.second > 0)
            std::printf("ratio cell picture / full decode into the cell: %.3f wall, %.3f CPU (goal <= 0.6)\n",
                        cell_.first / full_.first, cell_.second / full_.second);
    }

private:
    std::pair<double, double> full_{0, 0}; // wall, CPU
    std::pair<double, double> cell_{0, 0};
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
