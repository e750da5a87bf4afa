// Adding a 6000 x 4000 photo to a 1920 x 1080 photo pile, and building one memory-wall picture,
// against decoding the same photo at the reduced size each of them loads it at. The goal: each
// costs at most 40 ms beyond that decode.
#include <random>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "support/BenchSupport.h"
#include "components/ImageIO.h"
#include "display/FrameCatalogue.h"
#include "display/MemoryWall.h"
#include "display/PhotoPile.h"
#include "model/KivroSettings.h"
#include "platform/RandomSource.h"

namespace {
const QSize kPhoto(6000, 4000);
const QSize kScreen(1920, 1080);

// One temporary directory for the whole run, made on first call and removed at exit. It holds the
// photo and the wall's output file.
QTemporaryDir& work()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& photo()
{
    // Made on the first call. main calls photo() before the benchmarks so that its making is not
    // timed.
    static const QString file = bench::makePhoto(work(), kPhoto);
    return file;
}

// The shipped frames and textures, beside the program in the build tree.
QString programFolder()
{
    // Resolved from the executable's own directory, so it works only when run from inside the
    // build tree.
    return QCoreApplication::applicationDirPath() + "/../src/";
}

KivroSettings& settings()
{
    // Built once and shared by the pile, the wall and the box helpers, so each decode baseline
    // asks for the same size its composition loads at.
    static KivroSettings s = [] {
        KivroSettings k;
        k.MaximumPileOfPix = 1000000; // the pile keeps growing: every add loads the pile
        k.PileOfPixBGFile = programFolder() + "Wallpaper/Light Wood.jpg";
        k.MemoryWallBGFile = programFolder() + "Wallpaper/Yellow Shaded Stripes.jpg";
        return k;
    }();
    return s;
}

// The sizes each display mode asks the decoder for.
QSize pileBox()
{
    // A square box whose side is the pile's photo size for this screen.
    const int s = PhotoPile::photoSize(kScreen, settings().PileOfPixImageSize);
    return {s, s};
}

QSize wallBox()
{
    // framed is required by the call and not read here.
    bool framed = false;
    return MemoryWall::largestSize(kScreen, settings().MemoryWallImageSize, 40, &framed);
}

// The same loadFile call the compositions make, reduced to box. This is the share that the
// reporter subtracts from each composition.
void decodeAt(benchmark::State& state, const QSize& box)
{
    ImageIO imageIO;
    for (auto _ : state) {
        const QImage image = imageIO.loadFile(photo(), false, true, box.width(), box.height()).value;
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_DecodeForPile(benchmark::State& state)
{
    decodeAt(state, pileBox());
}
void BM_DecodeForWall(benchmark::State& state)
{
    decodeAt(state, wallBox());
}

// One pile is kept across iterations, so every add lands on a pile that already holds the earlier
// adds.
void BM_AddToPile(benchmark::State& state)
{
    RandomSource random(1);
    PhotoPile pile(settings(), random.function());
    pile.setTempFolder(work().path());
    pile.setScreenSize(kScreen);
    for (auto _ : state) {
        const auto shown = pile.createPileOfPixFile(photo(), kScreen.width(), kScreen.height());
        if (!shown) state.SkipWithError(shown.error.toUtf8().constData());
        benchmark::DoNotOptimize(shown.value.canvas.bits());
    }
}

void BM_WallPicture(benchmark::State& state)
{
    FrameCatalogue frames;
    frames.setFramesFolder(programFolder() + "Frames/");
    frames.setFramesInUse({"Oak - 40.jpg"});
    RandomSource random(1);
    MemoryWall wall(settings(), frames, random.function());
    wall.setScreenSize(kScreen);
    const QString output = work().filePath("~pop.bmp");
    int direction = 0;
    for (auto _ : state) {
        const auto shown =
            wall.wallPicture(photo(), output, kScreen.width(), kScreen.height(), direction % 4 + 1);
        if (!shown) state.SkipWithError(shown.error.toUtf8().constData());
        ++direction;
        benchmark::DoNotOptimize(shown.value.image.bits());
    }
}
} // namespace

BENCHMARK(BM_DecodeForPile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AddToPile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeForWall)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WallPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reports what each composition costs beyond its decode, measured in the same run.
class ExtraReporter : public benchmark::ConsoleReporter
{
public:
    // Prints as usual, then keeps the real and CPU time of each run whose name contains one of the
    // four names. These times are already in the display unit, milliseconds here.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::pair<double, double> t{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (name.find("DecodeForPile") != std::string::npos)
                pileDecode_ = t;
            else if (name.find("AddToPile") != std::string::npos)
                pile_ = t;
            else if (name.find("DecodeForWall") != std::string::npos)
                wallDecode_ = t;
            else if (name.find("WallPicture") != std::string::npos)
                wall_ = t;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto line = [](const char* what, std::pair<double, double> work, std::pair<double, double> decode) {
            // Prints only when the decode was recorded. Example: 120 ms work over a 90 ms decode
            // prints 30.0 ms beyond and ratio 1.33.
            if (decode.first > 0)
                std::printf("%s: %.1f ms beyond the decode (%.1f CPU), ratio to the decode %.2f wall, "
                            "%.2f CPU (goal: at most 40 ms beyond)\n",
                            what, work.first - decode.first, work.second - decode.second,
                            work.first / decode.first, work.second / decode.second);
        };
        line("add to pile", pile_, pileDecode_);
        line("wall picture", wall_, wallDecode_);
    }

private:
    // Real and CPU times, left at zero until the matching run is reported.
    std::pair<double, double> pileDecode_{0, 0}, pile_{0, 0}, wallDecode_{0, 0}, wall_{0, 0};
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo(); // made once, outside the timings
    ExtraReporter reporter;
    // The runs reach ReportRuns as they finish, and Finalize prints the comparison lines after the
    // last one.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
