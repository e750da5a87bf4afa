// Folder-mode scan of 100,000 files in 1,000 folders into the folder table through the table's own
// gate, against `find` walking the same tree in the same run (warm cache): plain, and printing
// each file's size and time, which looks every file up as the scan must. Ends with
// scan_x_find_stat=. Run: build/bench/bench_scan
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include "catalogue/FileTables.h"
#include "model/FileTable.h"
#include "model/KivroSettings.h"
#include "catalogue/FolderScan.h"
#include "catalogue/FormatCatalogue.h"
#include "platform/DirectoryListing.h"
#include "model/FileRecord.h"
#include "platform/MessageService.h"

namespace {
constexpr int kTopFolders = 10;
constexpr int kSubFolders = 100; // per top folder: 1,000 folders of files
constexpr int kFilesPerFolder = 100;

double g_findSeconds = 0;
double g_findStatSeconds = 0;
double g_scanSeconds = 0;

QString treePath()
{
    return QDir::tempPath() + "/kivro-bench-scan-tree";
}

// Made once and kept between runs; a marker says it is complete.
bool ensureTree()
{
    const QString root = treePath();
    if (QFile::exists(root + "/.complete")) return true;
    QDir(root).removeRecursively();
    static const char* const exts[] = {"jpg", "JPG", "png", "mp4", "mp3", "txt", "nef", "xyz", "mkv", "gif"};
    for (int t = 0; t < kTopFolders; ++t)
        for (int s = 0; s < kSubFolders; ++s) {
            const QString folder =
                QString("%1/Album %2/Day %3").arg(root).arg(t, 2, 10, QChar('0')).arg(s, 3, 10, QChar('0'));
            if (!QDir().mkpath(folder)) return false;
            for (int f = 0; f < kFilesPerFolder; ++f) {
                QFile file(QString("%1/IMG_%2.%3").arg(folder).arg(f, 4, 10, QChar('0')).arg(exts[f % 10]));
                if (!file.open(QIODevice::WriteOnly) || file.write("0123456789", f % 11) < 0) return false;
            }
        }
    QFile marker(root + "/.complete");
    return marker.open(QIODevice::WriteOnly);
}

struct Catalogue
{
    KivroSettings settings;
    FormatCatalogue catalogue{settings.formats};
    SilentMessages silent;
    FileTables tables{catalogue, settings, silent};
    Catalogue()
    {
        catalogue.setProgramFolder(QCoreApplication::applicationDirPath() + "/../src/");
        catalogue.setMessages(&silent);
        catalogue.setDefaultFormats(false);
        catalogue.setMessages(nullptr);
        settings.formats.SoundOn = settings.formats.TextOn = true;
    }
};

// Plain `find` reads names only; with -printf of size and time it also looks up every file, as
// the scan must (each row holds the file's size and date).
int runFind(bool withStat = false)
{
    QProcess find;
    find.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{treePath()};
    if (withStat)
        args << "-printf"
             << "%s %T@ %p\n";
    find.start("find", args);
    find.waitForFinished(-1);
    return int(find.readAllStandardOutput().count('\n'));
}

// The program's own scan: the folder table emptied, then filled through the table's gate (the
// attribute and ignore rules, then one row per file).
int runScan(Catalogue& c)
{
    c.tables.clearTable(c.tables.folderTable);
    FolderScan scan([&c](const DirEntry& entry, const QString& folder) {
        c.tables.addFoundFile(c.tables.folderTable, entry, true, folder);
    });
    scan.fillFolderTable(treePath(), c.catalogue.getCurrentFilter(), true);
    return c.tables.folderTable.count();
}

void BM_Find(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state)
        lines = runFind();
    state.counters["lines"] = lines;
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FindWithStat(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state)
        lines = runFind(true);
    state.counters["lines"] = lines;
}

void BM_FillFolderTable(benchmark::State& state)
{
    Catalogue c;
    int rows = 0;
    for (auto _ : state)
        rows = runScan(c);
    state.counters["rows"] = rows;
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Where the time goes: the sorted listings alone, and the scan handing entries to a gate that
// does nothing.
int listTree(const QString& folder)
{
    std::vector<DirEntry> entries;
    DirectoryListing::list(folder, entries);
    int n = int(entries.size());
    for (const DirEntry& e : entries)
        if (e.isDir) n += listTree(folder + e.name + '/');
    return n;
}

void BM_ListingOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listTree(treePath() + '/'));
}

void BM_ScanWithoutTable(benchmark::State& state)
{
    const Catalogue c;
    for (auto _ : state) {
        int n = 0;
        FolderScan scan([&n](const DirEntry&, const QString&) { ++n; });
        scan.fillFolderTable(treePath(), c.catalogue.getCurrentFilter(), true);
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(BM_ListingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanWithoutTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FindWithStat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FillFolderTable)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's real time per iteration, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const double seconds = r.GetAdjustedRealTime() / 1e3; // milliseconds
            if (r.benchmark_name().find("BM_FindWithStat") == 0)
                g_findStatSeconds = seconds;
            else if (r.benchmark_name().find("BM_Find") == 0)
                g_findSeconds = seconds;
            else if (r.benchmark_name().find("BM_FillFolderTable") == 0)
                g_scanSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("tree: %s\n", qPrintable(treePath()));
    if (!ensureTree()) {
        std::fprintf(stderr, "cannot make the test tree\n");
        return 1;
    }
    Catalogue warm;
    std::printf("warm-up: find %d lines, scan %d rows\n", runFind(), runScan(warm));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_findSeconds > 0 && g_scanSeconds > 0)
        std::printf("FillFolderTable / find = %.2f\n", g_scanSeconds / g_findSeconds);
    if (g_findStatSeconds > 0 && g_scanSeconds > 0) {
        std::printf("FillFolderTable / find -printf size,time = %.2f (goal <= 1.00)\n",
                    g_scanSeconds / g_findStatSeconds);
        std::printf("scan_x_find_stat=%.2f\n", g_scanSeconds / g_findStatSeconds);
    }
    benchmark::Shutdown();
    return 0;
}
