// The file display controller over a large folder: refilling the table and rebuilding the model,
// shuffling the play order, and playing through every file. Each result carries rows per second
// and its ratio to a baseline measured in the same run on the same number of rows:
//   refill and model rebuild  vs  copying the same rows into a plain vector,
//   shuffle vs  std::shuffle of the same keys,
//   walk    vs  one hash look-up per key.
// Equal rows/second at 10,000 and 100,000 rows shows that the per-row cost is flat.
#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include "model/FileTable.h"
#include "components/FileListController.h"

namespace {

using Clock = std::chrono::steady_clock;
// Seconds per iteration of each baseline, keyed by Kind and row count. Baselines write it and the
// matching measured benchmarks read it, so a ratio appears only when the baseline for the same
// Kind and row count ran earlier in the same process.
std::map<std::pair<int, int>, double> g_baseline; // (kind, rows) -> seconds per iteration

// Chooses which baseline a result is compared with. Refill is shared by BM_Refill and
// BM_ModelRebuild, so both are divided by the plain vector copy.
enum Kind
{
    Refill,
    Shuffle,
    Walk
};

// Gives every row a distinct name, date and size. For example, i = 42 gives IMG_000042.JPG with a
// date 42 seconds after the base. The path changes every 500 rows (i / 500), so rows 0 to 499
// share one folder and rows 500 to 999 the next.
std::vector<FileRow> makeRows(int n)
{
    std::vector<FileRow> rows(static_cast<size_t>(n));
    const QDateTime date(QDate(2024, 1, 1), QTime(12, 0));
    for (int i = 0; i < n; ++i) {
        FileRow& r = rows[size_t(i)];
        r.filename = QString("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        r.path = QString("/home/kim/Pictures/%1").arg(i / 500);
        r.originalExtension = ".JPG";
        r.FRNFileType = 1;
        r.FileDate = date.addSecs(i);
        r.FileSize = 100000 + i;
    }
    return rows;
}

// Uses the hand-timed seconds, not the framework's own clock. Example: 100,000 rows at 0.05 s per
// iteration gives 2,000,000 rows/s. If the baseline took 0.025 s, x_baseline is 2.0, meaning twice
// as slow as the baseline.
void report(benchmark::State& state, Kind kind, double seconds, bool isBaseline)
{
    const int n = int(state.range(0));
    const double perIteration = seconds / double(state.iterations());
    state.counters["rows/s"] = double(n) / perIteration;
    if (isBaseline) {
        g_baseline[{kind, n}] = perIteration;
    } else if (const auto it = g_baseline.find({kind, n}); it != g_baseline.end()) {
        state.counters["x_baseline"] = perIteration / it->second;
    }
    // The framework's items-per-second uses its own timing of the whole loop body, so work kept
    // outside t0 counts there but not in rows/s.
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

// A controller over n rows in Details mode, focused on the first file, with a random play order
// started. Its generator is seeded, so every run shuffles the same way.
struct Session
{
    explicit Session(int n)
    {
        for (const FileRow& r : makeRows(n))
            table.append(r);
        controller.model()->setTable(&table);
        controller.setFileDisplayMode(ThumbnailPreset::Details);
        controller.firstFile(true);
        std::mt19937 engine(1);
        controller.setRandomGenerator(
            [engine](int k) mutable { return std::uniform_int_distribution<int>(0, k - 1)(engine); });
        controller.setSlideshowMethod(PlayOrder::Method::Random);
        controller.startPlayOrder();
    }
    // Declared before the controller, so it is built first and destroyed after the controller,
    // whose model holds a pointer to it.
    FileTable table{"memMode3"};
    FileListController controller;
};

void BM_RefillBaseline(benchmark::State& state)
{
    const std::vector<FileRow> rows = makeRows(int(state.range(0)));
    std::vector<FileRow> copy;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // clear keeps the vector's capacity, so after the first iteration the baseline times
        // copying rows, not growing the buffer.
        copy.clear();
        for (const FileRow& r : rows)
            copy.push_back(r);
        benchmark::DoNotOptimize(copy.data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Refill, seconds, true);
}

void BM_Refill(benchmark::State& state)
{
    const std::vector<FileRow> rows = makeRows(int(state.range(0)));
    FileTable table("memMode3");
    FileListController controller;
    controller.model()->setTable(&table);
    controller.setFileDisplayMode(ThumbnailPreset::Details);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Each iteration clears and refills from the same rows, so every iteration does the same
        // amount of work.
        controller.beginUpdate();
        table.clear();
        for (const FileRow& r : rows)
            table.append(r);
        controller.endUpdate(); // one model rebuild, focus on the first file
        benchmark::DoNotOptimize(controller.recordCount());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Refill, seconds, false);
}

// The model's share of a refill: filter, order, index the rows by key.
void BM_ModelRebuild(benchmark::State& state)
{
    Session s(int(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Only the model's rebuild is timed. The table and controller stay as the session left
        // them.
        s.controller.model()->invalidate();
        benchmark::DoNotOptimize(s.controller.model()->rowsCount());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Refill, seconds, false);
}

void BM_ShuffleBaseline(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<int> keys(static_cast<size_t>(n));
    std::mt19937 engine(1);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Resets the keys to 1..n before each shuffle. The engine is not reseeded, so each
        // iteration shuffles the same input into a different order.
        std::iota(keys.begin(), keys.end(), 1);
        std::shuffle(keys.begin(), keys.end(), engine);
        benchmark::DoNotOptimize(keys.data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Shuffle, seconds, true);
}

void BM_Shuffle(benchmark::State& state)
{
    Session s(int(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Only the rebuild of the play order is timed, driven by the session's seeded generator.
        s.controller.buildPlayOrder(false, 2);
        benchmark::DoNotOptimize(s.controller.playOrderKeys().data());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Shuffle, seconds, false);
}

void BM_WalkBaseline(benchmark::State& state)
{
    const int n = int(state.range(0));
    QHash<int, int> index;
    // Keys 1..n map to 0..n-1, the same key range the walk steps through. The sum keeps the
    // look-ups from being optimised away.
    for (int i = 0; i < n; ++i)
        index.insert(i + 1, i);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int sum = 0;
        for (int k = 1; k <= n; ++k)
            sum += index.value(k);
        benchmark::DoNotOptimize(sum);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Walk, seconds, true);
}

void BM_PlayNextWalk(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n);
    double seconds = 0;
    for (auto _ : state) {
        // Rebuilt before t0, so each iteration walks n steps through a fresh order without timing
        // the rebuild.
        s.controller.buildPlayOrder(false, 2);
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i)
            s.controller.playNext();
        benchmark::DoNotOptimize(s.controller.focusedKeyId());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    report(state, Walk, seconds, false);
}

} // namespace

// Each baseline is registered before the benchmarks compared with it, and benchmarks run in
// registration order, so g_baseline is filled when they report.
BENCHMARK(BM_RefillBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShuffleBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shuffle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayNextWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Created before any benchmark runs and kept until main returns, so the controller and model
    // live inside a Qt application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
