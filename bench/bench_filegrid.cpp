// The Files page's grid over a folder of 100,000 pictures: the time from choosing the folder until
// the grid has painted its first screen, scrolled to the end and re-sorted (sizes, dates, types
// and dimensions are worked out for the rows on screen only); a sort by each column; the memory the
// grid and its model add per row beyond the file table. Baseline: listing the same folder with
// every entry's attributes, in the same run (warm cache). Run: build/bench/bench_filegrid
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "components/FileIcons.h"
#include "components/FileListController.h"
#include "components/ui/FileGridView.h"
#include "display/FileGridColumns.h"
#include "display/DisplayEngine.h"
#include "platform/DirectoryListing.h"
#include "platform/MessageService.h"
#include "platform/RandomSource.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFiles = 100000;

QString folderPath()
{
    return QDir::tempPath() + "/kivro-bench-filegrid";
}

// 100,000 names of a real 640x480 JPEG (hard links, 10,000 to a copy: file systems limit the links
// of one file), made once and kept between runs.
bool ensureFolder()
{
    const QString root = folderPath();
    if (QFile::exists(root + "/.complete")) return true;
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray source;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QString("%1/IMG_%2.jpg").arg(root).arg(i, 6, 10, QChar('0'));
        if (i % 10000 == 0) {
            if (!picture.save(name, "JPEG", 80)) return false;
            source = QFile::encodeName(name);
        } else if (::link(source.constData(), QFile::encodeName(name).constData()) != 0) {
            return false;
        }
    }
    QFile marker(root + "/.complete");
    return marker.open(QIODevice::WriteOnly);
}

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double listingSeconds()
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        std::vector<DirEntry> entries;
        DirectoryListing::list(folderPath(), entries);
        benchmark::DoNotOptimize(entries);
        best = std::min(best, seconds(t0));
    }
    return best;
}

// The page's parts that matter here: the engine with its controller and the grid over it.
struct Page
{
    Page()
    {
        engine.settings.LastDir.clear();
        engine.settings.formats.ImageFormat = "*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.tif;*.tiff;*.webp;";
        engine.settings.formats.ImageOn = true;
        engine.descriptions.createFile(data.path()); // sorting by description reads the real file
        engine.setMode(SourceMode::Folder);
        grid.setIconProvider([this](const FileRow& r) { return engine.gridColumns.icon(r); });
        engine.controller.setAttachedDataGrid(&grid);
        engine.controller.setFileDisplayMode(ThumbnailPreset::Details);
        grid.resize(900, 700);
        grid.show();
        QApplication::processEvents();
    }
    ~Page() { engine.controller.setAttachedDataGrid(nullptr); }
    void paint()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.grab());
    }

    QTemporaryDir data;
    SilentMessages messages;
    RandomSource random{1};
    DisplayEngine engine{RunMode::Configure, random, messages};
    FileGridView grid{engine.controller};
};

std::unique_ptr<Page> thePage;

// Made on first use and gone before the application: its widgets must not outlive it.
Page& page()
{
    if (!thePage) thePage = std::make_unique<Page>();
    return *thePage;
}

void BM_OpenFolderUntilInteractive(benchmark::State& state)
{
    if (!ensureFolder()) return state.SkipWithError("the folder could not be made");
    const double baseline = listingSeconds();
    Page& p = page();
    double total = 0, toFirstScreen = 0, filling = 0;
    for (auto _ : state) {
        p.engine.setDirectory(QString()); // another folder before
        p.paint();
        const auto t0 = Clock::now();
        p.engine.setDirectory(folderPath());
        filling += seconds(t0);
        p.paint(); // the first screen, with its texts worked out
        toFirstScreen += seconds(t0);
        p.grid.scrollToBottom();
        p.paint();
        p.grid.header()->sectionClicked(FileTableModel::FileSizeColumn); // sorted by size
        p.paint();
        total += seconds(t0);
    }
    if (p.engine.controller.recordCount() != kFiles) state.SkipWithError("rows lost");
    const double n = double(state.iterations());
    state.counters["s_interactive"] = total / n;
    state.counters["s_first_screen"] = toFirstScreen / n;
    state.counters["s_scan_and_fill"] = filling / n;
    state.counters["x_listing"] = total / n / baseline;
    std::printf(
        "open %d files: scan and fill %.3f s, first screen %.3f s, scrolled to the end and sorted %.3f s "
        "(goal 1 s), %.1fx listing the folder (%.3f s)\n",
        kFiles, filling / n, toFirstScreen / n, total / n, total / n / baseline, baseline);
}

void BM_SortByColumn(benchmark::State& state)
{
    if (!ensureFolder()) return state.SkipWithError("the folder could not be made");
    Page& p = page();
    if (p.engine.controller.recordCount() != kFiles) p.engine.setDirectory(folderPath());
    FileTableModel& model = *p.engine.controller.model();
    const int column = int(state.range(0));
    const QString caption =
        model.caption(column).isEmpty() ? model.columnName(column) : model.caption(column);
    state.SetLabel(caption.toStdString());
    if (!model.isSortable(column)) return state.SkipWithError("not sortable");
    bool up = true;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        model.sort(column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        p.paint();
        total += seconds(t0);
        up = !up;
    }
    model.sort(-1);
    state.counters["s_per_sort"] = total / double(state.iterations());
    std::printf("sort %d rows by %s: %.3f s (goal 0.5 s)\n", kFiles, qPrintable(caption),
                total / double(state.iterations()));
}

// A second controller, model, grid and column texts over a copy of the folder table, measured from
// before they exist until the grid has painted its first and last screens, sorted by name.
void BM_MemoryPerRow(benchmark::State& state)
{
    if (!ensureFolder()) return state.SkipWithError("the folder could not be made");
    Page& p = page();
    if (p.engine.controller.recordCount() != kFiles) p.engine.setDirectory(folderPath());
    const FileTable& folder = p.engine.tables.folderTable;
    FileTable table("copy");
    for (int i = 0; i < folder.count(); ++i)
        table.append(folder.at(i));
    double perRow = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const auto used = [] { return double(mallinfo2().uordblks + mallinfo2().hblkhd); }; // heap and mapped
        const double before = used();
        {
            FileListController controller;
            FileIcons icons;
            FileGridColumns columns(*controller.model(), icons,
                                    {[](const FileRow& r) { return r.path + "/" + r.filename; }, {}, {}, {}});
            controller.model()->setTable(&table);
            controller.model()->sort(FileTableModel::FilenameColumn, Qt::DescendingOrder);
            FileGridView grid(controller);
            grid.setIconProvider([&](const FileRow& r) { return columns.icon(r); });
            controller.setAttachedDataGrid(&grid);
            controller.setFileDisplayMode(ThumbnailPreset::Details);
            controller.firstFile(true);
            grid.resize(900, 700);
            grid.show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(grid.grab());
            grid.scrollToBottom();
            benchmark::DoNotOptimize(grid.grab());
            perRow = (used() - before) / table.count();
            controller.setAttachedDataGrid(nullptr);
        }
    }
    state.counters["bytes_per_row"] = perRow;
    std::printf("memory beyond the file table: %.0f bytes per row (goal 300)\n", perRow);
}

void sortableColumns(benchmark::internal::Benchmark* b)
{
    // The table's fields and the worked-out columns, by their model numbers.
    for (int column = FileTableModel::FileIDColumn; column < FileTableModel::TableColumnCount + 5; ++column)
        if (column != FileTableModel::StorageMethodColumn && column != FileTableModel::PathIDColumn)
            b->Arg(column);
}
} // namespace

BENCHMARK(BM_OpenFolderUntilInteractive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByColumn)->Apply(sortableColumns)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    thePage.reset();
    return 0;
}
