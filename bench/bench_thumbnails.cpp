// Thumbnails of 100 photos of 12 megapixels at 100 x 90 with a cold disk cache, made by the grid's
// worker pool (one thread per core), against vipsthumbnail on the same files in the same run, two
// processes at a time as a file manager's thumbnailer runs. Then the warm case (a new grid filling
// a screen of about 60 cells from the disk cache) and the memory of the painted-cell cache and the
// queue at 1080p in every layout.
// Run: build/bench/bench_thumbnails   (the last line reads ratio_vs_vips=<R>)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "components/FileListController.h"
#include "components/ThumbnailPictures.h"
#include "components/ui/ThumbnailGrid.h"
#include "model/FileTable.h"

// posix_spawnp takes the environment explicitly, and this passes on the process's own.
extern char** environ;

namespace {

constexpr int kPhotos = 100;
// The 100 names point at only 4 generated pictures, which saves encoding 100 large JPEGs.
constexpr int kDistinctPhotos = 4;
const QSize kPhotoSize(4000, 3000);
const QSize kBox(100, 90);

QTemporaryDir& workDir()
{
    // The XXXXXX is filled in by QTemporaryDir. As a static, the folder is shared by every
    // benchmark and removed at exit.
    static QTemporaryDir dir(QDir::tempPath() + "/kivro-bench-thumbs-XXXXXX");
    return dir;
}

// A camera-like photo: smooth light over a few soft shapes, with fine sensor noise, at quality 92:
// about 3.5 MB at 12 megapixels, like a phone's picture.
QImage makePhoto(int seed)
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    std::mt19937 random(seed);
    // The per-pixel noise keeps the JPEG from compressing like a flat picture.
    std::uniform_int_distribution<int> noise(-11, 11);
    // The centre of the rings moves with the seed, so each of the four pictures differs.
    const int cx = 1000 + seed * 600, cy = 900 + seed * 300;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The distance from that centre, divided by 12, adds rings to the red channel. For
            // seed 1 at (0,0), the centre is (1600,1200) and d = 2000/12 = 166, so r = 60 + 166 %
            // 160 = 66, g = 80 + 40 = 120 and b = 200, each before noise.
            const int d = int(std::hypot(x - cx, y - cy)) / 12;
            const int r = 60 + (x * 150 / kPhotoSize.width() + d) % 160 + noise(random);
            const int g = 80 + (y * 120 / kPhotoSize.height() + seed * 40) % 140 + noise(random);
            const int b = 200 - (x + y) * 120 / (kPhotoSize.width() + kPhotoSize.height()) + noise(random);
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

// kPhotos names over kDistinctPhotos pictures (hard links: the decoders read every file anyway).
const QStringList& photos()
{
    // The lambda runs once, on the first call, so the photos are made only once per process.
    static const QStringList names = [] {
        QStringList list;
        const QString folder = workDir().filePath("photos");
        QDir().mkpath(folder);
        QStringList originals;
        for (int i = 0; i < kDistinctPhotos; ++i) {
            originals << QString("%1/original%2.jpg").arg(folder).arg(i);
            makePhoto(i + 1).save(originals.last(), "JPEG", 92);
        }
        for (int i = 0; i < kPhotos; ++i) {
            const QString name = QString("%1/IMG_%2.jpg").arg(folder).arg(i, 4, 10, QChar('0'));
            // When the hard link fails, a full copy is written instead.
            if (::link(QFile::encodeName(originals[i % kDistinctPhotos]).constData(),
                       QFile::encodeName(name).constData()) != 0)
                QFile::copy(originals[i % kDistinctPhotos], name);
            list << name;
        }
        // Prints the size of the first original as the size of each file.
        std::printf("photos: %d files of %dx%d, %.1f MB each\n", kPhotos, kPhotoSize.width(),
                    kPhotoSize.height(), QFileInfo(originals[0]).size() / 1048576.0);
        return list;
    }();
    return names;
}

QString cacheFolder()
{
    return workDir().filePath("cache");
}

// These figures are filled in by the reporter below and printed by main.
double g_ours = 0, g_vips = 0, g_warmMs = 0;
int g_warmCells = 0;

// Thumbnails of every photo into a cold disk cache, on the worker pool; false when one is missing.
bool makeAllColdThumbnails()
{
    ThumbnailPictures pictures; // one worker per core
    pictures.disk().setDirectory(cacheFolder());
    pictures.disk().setMaxCount(1000);
    pictures.setDesktopRoot(workDir().filePath("no-desktop-cache"));
    // Marks rows 0 to 99 as wanted, the same range as the requests below.
    pictures.setWanted(0, kPhotos - 1);
    for (int i = 0; i < kPhotos; ++i)
        pictures.pictureFor({i, photos()[i], QFileInfo(photos()[i]).lastModified()}, kBox, false);
    // Blocks until the workers have finished, then handles pending events before the disk count is
    // read.
    pictures.loader().waitForIdle();
    QCoreApplication::processEvents();
    // Gives false if the disk cache holds any number of thumbnails other than 100.
    return pictures.disk().count() == kPhotos;
}

void BM_OursColdCache(benchmark::State& state)
{
    for (auto _ : state) {
        // Emptying the cache is not timed, so each iteration starts cold and measures only the
        // thumbnailing.
        state.PauseTiming();
        QDir(cacheFolder()).removeRecursively();
        state.ResumeTiming();
        // On a missing thumbnail the run stops at once instead of timing a partial pass.
        if (!makeAllColdThumbnails()) {
            state.SkipWithError("not every thumbnail was made");
            return;
        }
    }
    // kIsIterationInvariantRate multiplies the 100 by the iterations and divides by the time,
    // which gives thumbnails per second.
    state.counters["thumbs_per_s"] =
        benchmark::Counter(kPhotos, benchmark::Counter::kIsIterationInvariantRate);
}

// vipsthumbnail, one process per file, two at a time.
bool runVips(const QStringList& files, const QString& out)
{
    std::vector<pid_t> running;
    bool ok = true;
    // Waits for any child and drops its pid. ok stays true only while every child exits normally
    // with status 0.
    auto reap = [&] {
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        running.erase(std::remove(running.begin(), running.end(), done), running.end());
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // vipsthumbnail replaces %s with the input file's name, so each output lands in out under its
    // own name.
    const QByteArray output = QFile::encodeName(out + "/%s.jpg");
    for (const QString& file : files) {
        // With two children running, the loop waits for one to end before it spawns the third, so
        // at most two run at once.
        if (running.size() >= 2) reap();
        const QByteArray input = QFile::encodeName(file);
        const char* argv[] = {
            "vipsthumbnail", input.constData(), "--size", "100x90", "-o", output.constData(), nullptr};
        pid_t pid = 0;
        // A failed spawn makes the run return false.
        if (::posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return false;
        running.push_back(pid);
    }
    // Waits for the last children, so the timing covers every file.
    while (!running.empty())
        reap();
    return ok;
}

void BM_VipsColdCache(benchmark::State& state)
{
    const QString out = workDir().filePath("vips");
    for (auto _ : state) {
        state.PauseTiming();
        // The output folder is remade empty, untimed, for each pass.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        state.ResumeTiming();
        if (!runVips(photos(), out)) state.SkipWithError("vipsthumbnail failed (install libvips-tools)");
    }
    state.counters["thumbs_per_s"] =
        benchmark::Counter(kPhotos, benchmark::Counter::kIsIterationInvariantRate);
}

// The grid of the configuration window on a table of the photos.
struct GridOnPhotos
{
    FileTable table{"folderTable"};
    FileListController controller;
    std::unique_ptr<ThumbnailGrid> grid;

    explicit GridOnPhotos(const QStringList& files, const QSize& size)
    {
        for (const QString& file : files) {
            FileRow r;
            r.filename = QFileInfo(file).fileName();
            r.path = QFileInfo(file).path();
            r.FileDate = QFileInfo(file).lastModified();
            // The size is stored as qint32, which holds these files of a few megabytes.
            r.FileSize = qint32(QFileInfo(file).size());
            table.append(r);
        }
        controller.model()->setTable(&table);
        grid = std::make_unique<ThumbnailGrid>(controller);
        grid->setThumbnailSize(kBox.width(), kBox.height());
        grid->setSpacing(3, 4, 3);
        grid->pictures().disk().setDirectory(cacheFolder());
        grid->pictures().disk().setMaxCount(1000);
        grid->pictures().setDesktopRoot(workDir().filePath("no-desktop-cache"));
        controller.setAttachedThumbnailGrid(grid.get());
        // The grid is sized, switched to thumbnails, put on the first file and shown. Pending
        // events are handled before the caller's timing resumes.
        grid->endUpdate(false);
        grid->resize(size);
        controller.setFileDisplayMode(ThumbnailPreset::Thumbnails);
        controller.firstFile(true);
        grid->show();
        QApplication::processEvents();
    }
};

void BM_WarmCacheScreenFill(benchmark::State& state)
{
    // If the cache's index file is absent, for example when only this benchmark is run, the cold
    // pass fills the cache first. If that fails, the run is skipped.
    if (!QFileInfo::exists(cacheFolder() + "/~cche.idx") && !makeAllColdThumbnails()) {
        state.SkipWithError("the disk cache could not be filled");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A new start: nothing in memory, the index read from disk.
        GridOnPhotos on(photos(), QSize(1000, 1050)); // 8 x 8 cells
        // Clears the painted-cell cache, so the repaint cannot reuse cells from the construction.
        on.grid->cellCache().clear();
        state.ResumeTiming();
        // Only this synchronous repaint is timed.
        on.grid->viewport()->repaint();
        state.PauseTiming();
        // Columns times visible rows gives the number of cells the repaint filled, for the summary
        // line.
        g_warmCells = on.grid->gridShape().colCount * on.grid->gridShape().rowsVisible;
        // A busy picture loader after the paint means a cell was not served from the disk cache,
        // which voids the warm figure.
        const bool decoded = on.grid->pictures().isBusy();
        state.ResumeTiming();
        if (decoded) {
            state.SkipWithError("a cell had to be decoded");
            return;
        }
    }
}

// Every layout at 1080p, scrolled through enough files to fill the painted-cell cache.
void reportMemory()
{
    QStringList files = photos();
    const QString small = workDir().filePath("small");
    QDir().mkpath(small);
    for (int i = 0; i < 100; ++i) {
        const QString name = QString("%1/S_%2.jpg").arg(small).arg(i, 3, 10, QChar('0'));
        // The 100 small 400 x 300 pictures are made only if absent, so a second call reuses them.
        if (!QFileInfo::exists(name)) makePhoto(i).scaled(400, 300).save(name, "JPEG", 85);
        files << name;
    }
    GridOnPhotos on(files, QSize(1920, 1080));
    on.grid->pictures().threaded = false;
    const struct
    {
        const char* name;
        ThumbnailPreset preset;
    } layouts[] = {{"thumbnails", ThumbnailPreset::Thumbnails},
                   {"small_thumbs", ThumbnailPreset::SmallThumbs},
                   {"big_thumbs", ThumbnailPreset::BigThumbs},
                   {"film_strip", ThumbnailPreset::FilmStrip},
                   {"file_names", ThumbnailPreset::FileNames}};
    double worst = 0;
    for (const auto& l : layouts) {
        on.grid->setDisplayMode(l.preset);
        QScrollBar* bar = on.grid->verticalScrollBar();
        // Steps the scroll bar through every value and repaints each, so every file's cell passes
        // through the caches.
        for (int v = 0; v <= bar->maximum(); ++v) {
            bar->setValue(v);
            on.grid->viewport()->repaint();
        }
        // Adds the painted-cell bytes, the picture memory and each pending job counted as
        // sizeof(ThumbnailJob) plus 512 bytes. For example, 20 MiB of cells and 10 MiB of pictures
        // with nothing pending give 30.0.
        const double mb = (on.grid->cellCache().bytes() + on.grid->pictures().memoryBytes() +
                           on.grid->pictures().loader().pending() * qint64(sizeof(ThumbnailJob) + 512)) /
                          1048576.0;
        // Keeps the largest figure over the five layouts, which is checked against the 60 MB goal.
        worst = std::max(worst, mb);
        std::printf("memory_%s_mb=%.1f (%d cells)\n", l.name, mb, on.grid->cellCache().count());
    }
    std::printf("memory_worst_mb=%.1f (goal < 60)\n", worst);
}

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // ReportAggregatesOnly means repeated runs arrive as aggregates. Skipping those other
            // than the median keeps the mean or deviation from overwriting it.
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
            // For example, a median of 2000 ms gives 100 / 2.0 = 50 thumbnails per second.
            const double seconds = run.GetAdjustedRealTime() / 1e3; // reported in ms
            const std::string name = run.benchmark_name();
            if (name.find("Ours") != std::string::npos) g_ours = kPhotos / seconds;
            if (name.find("Vips") != std::string::npos) g_vips = kPhotos / seconds;
            if (name.find("Warm") != std::string::npos) g_warmMs = run.GetAdjustedRealTime();
        }
    }
};

} // namespace

// Each repetition is one full cold pass, and the median of three is what the reporter keeps.
BENCHMARK(BM_OursColdCache)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VipsColdCache)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WarmCacheScreenFill)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The offscreen platform lets the grid widget be built and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Makes the photos first, so their encoding falls outside every timing and ahead of the first
    // benchmark.
    photos(); // made once, outside the timings
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The memory figures are printed after the benchmarks, so their scrolling does not disturb the
    // timings.
    reportMemory();
    std::printf("cold_ours_thumbs_per_s=%.1f\ncold_vips_thumbs_per_s=%.1f\n", g_ours, g_vips);
    std::printf("warm_fill_ms=%.1f for %d cells (goal < 100)\n", g_warmMs, g_warmCells);
    // Gives 0 when vipsthumbnail produced no figure, which avoids a division by zero.
    std::printf("ratio_vs_vips=%.2f\n", g_vips > 0 ? g_ours / g_vips : 0.0);
    return 0;
}
