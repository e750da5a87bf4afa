// Time to draw one transition frame, per effect, in three tables: 1920x1080 on one core,
// 1920x1080 on two cores and 3840x2160 on two cores, each beside a plain full-frame copy
// measured in the same table (counter x_copy: frame time / copy time). The program moves itself
// (every thread) onto the cores of each table and sizes the thread pool to match. It ends with
// one name=value line per goal.
//
//   bench_transitions [--tables=1core-1080p,2core-1080p,2core-2160p] [--first=1 --last=249]
//   bench_transitions --contact-sheet=out/contact.png [--progress=0.5] [--alternative] [--first=1 --last=249]
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QThreadPool>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include "transitions/TransitionCatalogue.h"
#include "transitions/TransitionRenderer.h"

namespace {

// Draws a test frame: a vertical gradient, twelve soft radial blobs, a band over the bottom three
// tenths and a centred letter. warm picks the orange and purple palette with "A", the other the
// blue one with "B", so the from and to frames differ almost everywhere. u is a tenth of the
// height: at 1080 it is 108, so each blob has radius 216 and the band spans y 756 to 1080.
QImage picture(QSize size, bool warm)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, warm ? QColor(255, 150, 60) : QColor(60, 150, 255));
    sky.setColorAt(1, warm ? QColor(90, 40, 130) : QColor(210, 240, 255));
    g.fillRect(img.rect(), sky);
    const qreal u = size.height() / 10.0;
    g.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        // Blob x is (i*7 mod 12)/12 of the width, so the twelve blobs take all twelve columns,
        // because 7 and 12 share no factor. Blob y is ((i*5 mod 9)+1)*u; for i=1 that is x = 7/12
        // of the width and y = 6u.
        QRadialGradient blob(QPointF((i * 7 % 12) * size.width() / 12.0, (i * 5 % 9) * u + u), 2 * u);
        blob.setColorAt(0, warm ? QColor(255, 230, 120) : QColor(255, 255, 255));
        blob.setColorAt(1, Qt::transparent);
        g.setBrush(blob);
        g.drawEllipse(blob.center(), 2 * u, 2 * u);
    }
    g.setBrush(warm ? QColor(50, 25, 70) : QColor(30, 110, 180));
    g.drawRect(QRectF(0, 7 * u, size.width(), 3 * u));
    g.setPen(QPen(warm ? Qt::white : Qt::black, u / 8));
    g.setFont(QFont(QStringLiteral("DejaVu Sans"), int(u * 1.2)));
    g.drawText(img.rect(), Qt::AlignCenter, warm ? QStringLiteral("A") : QStringLiteral("B"));
    return img;
}

struct Pictures
{
    QImage from, to;
};

// Builds both frames on the first request for a size and keeps them. References to std::map values
// stay valid when later sizes are inserted, so callers may hold the returned reference across
// calls.
const Pictures& pictures(QSize size)
{
    static std::map<std::pair<int, int>, Pictures> cache;
    auto key = std::make_pair(size.width(), size.height());
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Pictures{picture(size, true), picture(size, false)}).first;
    return it->second;
}

// The x_copy baseline is the median of 60 timed full-frame memcpys, measured once per size and
// then cached. The source alternates between the two frames so that no two copies in a row read
// the same buffer. With n = 60, nth_element puts the 31st smallest time at index 30, and that
// value is returned with no averaging.
double copySeconds(QSize size)
{
    static std::map<std::pair<int, int>, double> cache;
    auto key = std::make_pair(size.width(), size.height());
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const Pictures& p = pictures(size);
    QImage out(size, QImage::Format_RGB32);
    const int n = 60;
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // Both sources are RGB32 at the same size as out, so the copy lengths match: 1920x1080 at
        // 4 bytes per pixel is 8,294,400 bytes.
        std::memcpy(out.bits(), (i % 2 ? p.to : p.from).constBits(), size_t(out.sizeInBytes()));
        benchmark::DoNotOptimize(out.bits());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + n / 2, times.end());
    return cache[key] = times[size_t(n / 2)];
}

// This is the table's Copy row, the same copy as copySeconds but timed by Google Benchmark.
// ClobberMemory keeps each iteration's writes from being dropped.
void copyFrame(benchmark::State& state, QSize size)
{
    const Pictures& p = pictures(size);
    QImage out(size, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        std::memcpy(out.bits(), (i++ % 2 ? p.to : p.from).constBits(), size_t(out.sizeInBytes()));
        benchmark::DoNotOptimize(out.bits());
        benchmark::ClobberMemory();
    }
}

// begin() runs before the timed loop, so setup cost is left out. Only the render call is summed
// into total. x_copy is the mean render time over the copy median: for example, 6 ms per frame
// against a 1.5 ms copy gives 4.0.
void effectFrame(benchmark::State& state, int effect, QSize size, std::vector<double> points)
{
    const Pictures& p = pictures(size);
    TransitionSetup setup;
    setup.effect = effect;
    setup.seed = 7;
    setup.word.text = QStringLiteral("Kivro");
    setup.word.fontFace = QStringLiteral("DejaVu Sans");
    TransitionRenderer renderer;
    if (!renderer.begin(p.from, p.to, setup)) {
        // A failed start reports the row as an error and sets no x_copy counter.
        state.SkipWithError("effect did not start");
        return;
    }
    QImage out(size, QImage::Format_RGB32);
    size_t i = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Progress cycles through the points; with five points, iteration 7 uses points[2] = 0.5.
        renderer.render(points[i++ % points.size()], out);
        benchmark::DoNotOptimize(out.bits());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // copySeconds is measured on its first call for a size, under whatever core affinity is in
    // force then. Because the cache is keyed by size alone, 2core-1080p reuses the median taken
    // while 1core-1080p ran, when both tables run.
    state.counters["x_copy"] = total / double(state.iterations()) / copySeconds(size);
}

struct Table
{
    std::string name; // also the prefix of its benchmarks' names
    int cores;
    QSize size;
};

const Table kTables[] = {
    {"1core-1080p", 1, QSize(1920, 1080)},
    {"2core-1080p", 2, QSize(1920, 1080)},
    {"2core-2160p", 2, QSize(3840, 2160)},
};

// Registers one Copy row and one row per effect, named "<table>/Copy" and "<table>/Effect/NNN".
// main filters each run by the table prefix, and TableReporter files results by it.
void registerTable(const Table& t, int first, int last)
{
    benchmark::RegisterBenchmark((t.name + "/Copy").c_str(), copyFrame, t.size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.2);
    // The 4K table takes fewer progress points to keep the run short.
    const std::vector<double> points = t.size.width() > 2000 ? std::vector<double>{0.25, 0.5, 0.75}
                                                             : std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.9};
    // The range is inclusive; if first > last, the table gets only its Copy row.
    for (int e = first; e <= last; ++e) {
        char name[64];
        // %03d pads to three digits, for example "2core-1080p/Effect/007". TableReporter reads the
        // number back with stoi.
        std::snprintf(name, sizeof name, "%s/Effect/%03d", t.name.c_str(), e);
        benchmark::RegisterBenchmark(name, effectFrame, e, t.size, points)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.2);
    }
}

// Every thread of the process onto the first `cores` processors it may use, and the thread pool
// (which draws the bands) to as many threads.
int useCores(int cores)
{
    // The allowed set is captured only on the first call, before any narrowing. Later tables
    // therefore choose from the original set, not from the set narrowed for the previous table.
    static cpu_set_t allowed = [] {
        cpu_set_t set;
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int n = 0;
    // Takes the lowest-numbered allowed CPUs. n falls short of cores when fewer are allowed, and
    // the returned n is what the summary prints.
    for (int cpu = 0; cpu < CPU_SETSIZE && n < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++n;
        }
    // On Linux, sched_setaffinity with a thread id changes only that thread, so each task under
    // /proc/self/task is set one by one. Threads created later inherit their creator's mask.
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(pid_t(task.toInt()), sizeof chosen, &chosen);
    QThreadPool::globalInstance()->setMaxThreadCount(n);
    return n;
}

// Console output as usual, and each table's copy and effect times kept for its summary.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double copyMs = 0;
        std::vector<std::pair<int, double>> effectMs; // effect, real milliseconds per frame
    };
    std::map<std::string, Result> results;

    TableReporter() : ConsoleReporter(OO_Tabular) {}

    // Prints first, then files each run under the text before its first '/'. at + 8 skips the
    // eight characters of "/Effect/", so "2core-1080p/Effect/042" records effect 42.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::string table = name.substr(0, name.find('/'));
            // The value is in milliseconds because every row was registered with
            // Unit(kMillisecond).
            const double ms = run.GetAdjustedRealTime(); // the unit is milliseconds
            if (name.find("/Copy") != std::string::npos)
                results[table].copyMs = ms;
            else if (const auto at = name.find("/Effect/"); at != std::string::npos)
                results[table].effectMs.push_back({std::stoi(name.substr(at + 8)), ms});
        }
    }
};

struct Summary
{
    double copyMs = 0, medianMs = 0, worstMs = 0;
    int worstEffect = 0;
    std::vector<int> over;
};

// The worst effect uses a strict >, so on a tie the earliest reported effect is kept. over keeps
// report order. An even count averages the two middle times: 3, 5, 8 and 10 give 6.5. With no
// effect times, the median, the worst and worstEffect all stay 0.
Summary summarise(const TableReporter::Result& r, double budgetMs)
{
    Summary s;
    s.copyMs = r.copyMs;
    std::vector<double> times;
    for (const auto& [effect, ms] : r.effectMs) {
        times.push_back(ms);
        if (ms > s.worstMs) s.worstMs = ms, s.worstEffect = effect;
        if (ms > budgetMs) s.over.push_back(effect);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        s.medianMs = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }
    return s;
}

// When the copy time is 0, the ratio is printed as 0 instead of being divided.
void printSummary(const Table& t, int cores, const Summary& s, double budgetMs)
{
    std::printf(
        "\n%s (%dx%d on %d core%s): copy %.2f ms; effects: median %.2f ms = %.2fx copy, worst %.2f ms "
        "(effect %d); over %.0f ms: %zu",
        t.name.c_str(), t.size.width(), t.size.height(), cores, cores == 1 ? "" : "s", s.copyMs, s.medianMs,
        s.copyMs > 0 ? s.medianMs / s.copyMs : 0.0, s.worstMs, s.worstEffect, budgetMs, s.over.size());
    for (int e : s.over)
        std::printf(" %d", e);
    std::printf("\n\n");
}

// A sheet of labelled frames, one per effect, to look at.
int contactSheet(const QString& path, double progress, bool alternative, int first, int last)
{
    // The sheet has eight cells per row, each 320x180 with a 30-pixel label strip below it, and
    // the row count is rounded up. For 249 effects that is 32 rows, a 2560x6720 sheet. Frames are
    // drawn at 640x360 and scaled down into their cells. The return value is the exit code.
    const QSize cell(320, 180);
    const int cols = 8;
    const int count = last - first + 1;
    const int rows = (count + cols - 1) / cols;
    const int label = 30;
    QImage sheet(cols * cell.width(), rows * (cell.height() + label), QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter g(&sheet);
    g.setPen(Qt::white);
    g.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const Pictures& p = pictures(QSize(640, 360));
    for (int e = first; e <= last; ++e) {
        TransitionSetup setup;
        setup.effect = e;
        setup.alternative = alternative;
        setup.seed = 7;
        setup.word.text = QStringLiteral("Kivro");
        // The result of renderOnce is drawn as returned, without any check.
        const QImage frame = TransitionRenderer::renderOnce(p.from, p.to, setup, progress);
        const int i = e - first;
        // Cell i sits at column i mod 8 and row i / 8; for example, i = 9 goes to (320, 210).
        const QPoint at((i % cols) * cell.width(), (i / cols) * (cell.height() + label));
        g.drawImage(QRect(at, cell), frame);
        g.drawText(QRect(at + QPoint(2, cell.height()), QSize(cell.width() - 4, label)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::number(e) + " " + TransitionCatalogue::name(e));
    }
    // Painting is ended before the save, so the image is complete and no longer held by the
    // painter.
    g.end();
    return sheet.save(path) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform so the program runs without a display, unless
    // QT_QPA_PLATFORM is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    // Qt is given only the program name, so it never sees this program's options. qtArgc lives as
    // long as app does.
    QGuiApplication app(qtArgc, argv);
    QString sheet;
    double progress = 0.5;
    bool alternative = false;
    int first = 1, last = TransitionCatalogue::EffectCount;
    QStringList tables{"1core-1080p", "2core-1080p", "2core-2160p"};
    std::vector<char*> benchmarkArgs{argv[0]}; // the options of Google Benchmark
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Options starting "--benchmark_" are passed on to Google Benchmark. Other unrecognised
        // arguments are silently ignored.
        if (a.startsWith("--benchmark_"))
            benchmarkArgs.push_back(argv[i]);
        else if (a.startsWith("--contact-sheet="))
            sheet = a.section('=', 1);
        else if (a.startsWith("--progress="))
            progress = a.section('=', 1).toDouble();
        else if (a == "--alternative")
            alternative = true;
        else if (a.startsWith("--first="))
            first = a.section('=', 1).toInt();
        else if (a.startsWith("--last="))
            last = a.section('=', 1).toInt();
        else if (a.startsWith("--tables="))
            tables = a.section('=', 1).split(',');
    }
    // Contact-sheet mode returns before anything is registered. Its range is clamped to
    // 1..EffectCount.
    if (!sheet.isEmpty())
        return contactSheet(sheet, progress, alternative, std::max(1, first),
                            std::min(TransitionCatalogue::EffectCount, last));
    first = std::max(1, first);
    last = std::min(TransitionCatalogue::EffectCount, last);
    // Every chosen table is registered up front, but each table is then run on its own with the
    // filter "^<name>/".
    for (const Table& t : kTables)
        if (tables.contains(QString::fromStdString(t.name))) registerTable(t, first, last);
    int benchmarkArgc = int(benchmarkArgs.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArgs.data());
    // Initialize has consumed the flags it knows; anything left over ends the program with status
    // 1.
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArgs.data())) return 1;
    TableReporter reporter;
    std::map<std::string, Summary> summaries;
    for (const Table& t : kTables) {
        if (!tables.contains(QString::fromStdString(t.name))) continue;
        // Affinity and pool size are set before the table's rows run, so every row of the table,
        // including its copy baseline if that is first measured here, runs on those cores.
        const int cores = useCores(t.cores);
        benchmark::RunSpecifiedBenchmarks(&reporter, "^" + t.name + "/");
        // The goals: every frame within 12 ms at 1080p on one core, 16 ms at 4K on two.
        const double budget = t.size.width() > 2000 ? 16 : 12;
        // reporter.results builds up across tables; operator[] yields an empty Result for a table
        // that produced no rows.
        summaries[t.name] = summarise(reporter.results[t.name], budget);
        printSummary(t, cores, summaries[t.name], budget);
    }
    // Prints one goal as name=value with two decimals.
    auto line = [&](const char* table, const char* name, double value) {
        if (summaries.count(table)) std::printf("%s=%.2f\n", name, value);
    };
    line("1core-1080p", "worst_ms_1080p_1core", summaries["1core-1080p"].worstMs);
    const Summary& one = summaries["1core-1080p"];
    // This is the median effect time as a multiple of the copy time, or 0 when no copy time was
    // recorded.
    line("1core-1080p", "median_x_copy_1080p_1core", one.copyMs > 0 ? one.medianMs / one.copyMs : 0);
    line("2core-1080p", "worst_ms_1080p_2core", summaries["2core-1080p"].worstMs);
    line("2core-2160p", "worst_ms_2160p_2core", summaries["2core-2160p"].worstMs);
    benchmark::Shutdown();
    return 0;
}
