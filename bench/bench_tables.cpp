// Loading and merging large Favorites Lists: the per-row cost must stay flat (the duplicate
// check of a merge is hashed). Each load is also reported as a ratio to only reading the
// list's lines from the same file, measured in the same run.
#include <chrono>
#include <map>

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "catalogue/FormatCatalogue.h"
#include "catalogue/FileTables.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "model/KivroSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

// A list of `rows` lines: every tenth names one of 1,000 real files, the rest files on a missing
// drive, spread over 100 folders.
class ListFixture
{
public:
    static const QString& listOf(int rows)
    {
        // Static, so every list and the real files share one folder that lives until the program
        // exits.
        static QTemporaryDir dir;
        static std::map<int, QString> lists;
        auto it = lists.find(rows);
        if (it != lists.end()) return it->second;
        QDir().mkpath(dir.path() + "/real");
        QStringList lines;
        lines.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            if (i % 10 == 0) {
                const QString real = dir.path() + QString("/real/p%1.jpg").arg((i / 10) % 1000);
                // Only the first 1,000 real lines write a file, and they cover p0 to p999, so the
                // bigger list reuses files already on disk.
                if (i < 10000) TextFile::writeAtomically(real, "x");
                lines << real;
            } else {
                // Each missing path is distinct by i and falls in one of 100 folders by i % 100.
                lines << QString("/media/none/dir%1/photo%2.jpg").arg(i % 100).arg(i);
            }
        }
        // The row count in the name keeps the two lists from overwriting each other.
        const QString file = dir.path() + QString("/list%1.fvt").arg(rows);
        TextFile::writeLines(file, lines);
        return lists.emplace(rows, file).first->second;
    }
};

// The members' declaration order matters: each later member is built from the earlier ones.
struct Engine
{
    Engine()
    {
        settings.formats.ImageFormat = "*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.tif;*.tiff;*.webp;";
        settings.formats.VideoFormat = "*.mp4;*.mkv;*.avi;*.mov;";
        settings.formats.SoundFormat = "*.mp3;*.ogg;*.flac;*.wav;";
        formats.setFalseExtensions(FormatCatalogue::builtInFalseExtensions());
    }
    KivroSettings settings;
    FormatCatalogue formats{settings.formats};
    SilentMessages messages;
    FileTables tables{formats, settings, messages};
};

// Takes the fastest of three reads, which gives the baseline that the x_read_lines counter divides
// by.
double secondsToReadLines(const QString& file)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        QStringList lines;
        TextFile::readLines(file, lines);
        benchmark::DoNotOptimize(lines);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// seconds is the sum over all iterations. For example, 0.5 s over 5 iterations of 10,000 rows
// gives 0.1 s per iteration and 10,000 ns per row, and with a 0.02 s baseline x_read_lines is 5.
// SetComplexityN lets the oN fit compare the two sizes.
void reportRows(benchmark::State& state, int rows, double seconds, double baseline)
{
    const double perIteration = seconds / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["ns_per_row"] = perIteration * 1e9 / rows;
    state.counters["x_read_lines"] = perIteration / baseline;
    state.SetComplexityN(rows);
}

void BM_LoadFavoritesList(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString& file = ListFixture::listOf(rows);
    const double baseline = secondsToReadLines(file);
    // One Engine serves every iteration. The count check after the loop expects exactly rows, so a
    // plain load has to leave the table at the list's own length and keep its repeated real paths.
    Engine e;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!e.tables.loadFavoritesFile(file, false)) state.SkipWithError("list not read");
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    if (e.tables.favoritesTable.count() != rows) state.SkipWithError("rows lost");
    reportRows(state, rows, seconds, baseline);
}

// Every merged line is already listed: the whole cost is the duplicate check.
void BM_MergeListIntoItself(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString& file = ListFixture::listOf(rows);
    const double baseline = secondsToReadLines(file);
    Engine e;
    // This first load is not timed, so every timed merge meets only lines that are already in the
    // table.
    e.tables.loadFavoritesFile(file, false);
    const int before = e.tables.favoritesTable.count();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.tables.loadFavoritesFile(file, true);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    if (e.tables.favoritesTable.count() != before) state.SkipWithError("merge added duplicates");
    reportRows(state, rows, seconds, baseline);
}

void BM_RemoveMissingFavorites(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString& file = ListFixture::listOf(rows);
    const double baseline = secondsToReadLines(file);
    Engine e;
    // The drive test is replaced by one that answers false for every path.
    e.tables.isOnRemovableDrive = [](const QString&) { return false; };
    double seconds = 0;
    for (auto _ : state) {
        // Removal empties the table of its missing rows, so the list is reloaded before each timed
        // call. The own clock then covers only the removal.
        state.PauseTiming();
        e.tables.loadFavoritesFile(file, false);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        e.tables.removeMissingFavorites();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // Only the real-file lines remain, repeats included: 10,000 rows leave 1,000, and 100,000
    // leave 10,000.
    if (e.tables.favoritesTable.count() != rows / 10) state.SkipWithError("wrong rows removed");
    reportRows(state, rows, seconds, baseline);
}

} // namespace

// The two sizes are ten times apart, so a flat per-row cost shows as an oN fit with equal
// ns_per_row.
BENCHMARK(BM_LoadFavoritesList)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MergeListIntoItself)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RemoveMissingFavorites)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
