// Time to draw one transition frame, per effect, at 1920x1080 and 3840x2160, next to a plain
// full-frame copy measured in the same run (counter x_copy: frame time / copy time).
//
//   bench_transitions --benchmark_filter=1920x1080 --benchmark_out=t.json --benchmark_out_format=json
//   bench_transitions --contact-sheet=out/contact.png [--progress=0.5] [--alternative] [--first=1 --last=249]
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

const Pictures& pictures(QSize size)
{
    static std::map<std::pair<int, int>, Pictures> cache;
    auto key = std::make_pair(size.width(), size.height());
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Pictures{picture(size, true), picture(size, false)}).first;
    return it->second;
}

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
        std::memcpy(out.bits(), (i % 2 ? p.to : p.from).constBits(), size_t(out.sizeInBytes()));
        benchmark::DoNotOptimize(out.bits());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + n / 2, times.end());
    return cache[key] = times[size_t(n / 2)];
}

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
        state.SkipWithError("effect did not start");
        return;
    }
    QImage out(size, QImage::Format_RGB32);
    size_t i = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.render(points[i++ % points.size()], out);
        benchmark::DoNotOptimize(out.bits());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["x_copy"] = total / double(state.iterations()) / copySeconds(size);
}

void registerAll()
{
    const QSize sizes[2] = {QSize(1920, 1080), QSize(3840, 2160)};
    for (QSize size : sizes) {
        const std::string tag = std::to_string(size.width()) + "x" + std::to_string(size.height());
        benchmark::RegisterBenchmark(("Copy/" + tag).c_str(), copyFrame, size)->Unit(benchmark::kMillisecond);
        // The 4K set takes fewer progress points to keep the run short.
        const std::vector<double> points = size.width() > 2000 ? std::vector<double>{0.25, 0.5, 0.75}
                                                               : std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.9};
        for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
            char name[64];
            std::snprintf(name, sizeof name, "Effect/%03d/%s", e, tag.c_str());
            benchmark::RegisterBenchmark(name, effectFrame, e, size, points)->Unit(benchmark::kMillisecond);
        }
    }
}

// A sheet of labelled frames, one per effect, to look at.
int contactSheet(const QString& path, double progress, bool alternative, int first, int last)
{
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
        const QImage frame = TransitionRenderer::renderOnce(p.from, p.to, setup, progress);
        const int i = e - first;
        const QPoint at((i % cols) * cell.width(), (i / cols) * (cell.height() + label));
        g.drawImage(QRect(at, cell), frame);
        g.drawText(QRect(at + QPoint(2, cell.height()), QSize(cell.width() - 4, label)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::number(e) + " " + TransitionCatalogue::name(e));
    }
    g.end();
    return sheet.save(path) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QString sheet;
    double progress = 0.5;
    bool alternative = false;
    int first = 1, last = TransitionCatalogue::EffectCount;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--contact-sheet="))
            sheet = a.section('=', 1);
        else if (a.startsWith("--progress="))
            progress = a.section('=', 1).toDouble();
        else if (a == "--alternative")
            alternative = true;
        else if (a.startsWith("--first="))
            first = a.section('=', 1).toInt();
        else if (a.startsWith("--last="))
            last = a.section('=', 1).toInt();
    }
    if (!sheet.isEmpty())
        return contactSheet(sheet, progress, alternative, std::max(1, first),
                            std::min(TransitionCatalogue::EffectCount, last));
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
