#pragma once

// Pieces the benchmark programs share: a photo-like test picture and a reporter that prints a
// ratio of two benchmarks measured in the same run.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace bench {

// Smooth gradients with sensor-like noise, which JPEG cannot compress away; saved at quality 90.
inline QString makePhoto(const QTemporaryDir& dir, const QSize& size, const QString& name = "photo.jpg")
{
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = 40 + 160 * x / size.width() + noise(random);
            const int g = 60 + 140 * y / size.height() + noise(random);
            const int b = 200 - 120 * (x + y) / (size.width() + size.height()) + noise(random);
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    const QString file = dir.filePath(name);
    image.save(file, "JPEG", 90);
    return file;
}

// Prints subject / baseline, by wall clock and by CPU time (on a shared machine the wall clock
// also counts other people's work).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter(std::string baseline, std::string subject, std::string label)
        : baseline_(std::move(baseline)), subject_(std::move(subject)), label_(std::move(label))
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (name.find(baseline_) != std::string::npos)
                base_ = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            else if (name.find(subject_) != std::string::npos)
                subj_ = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (base_.first > 0 && base_.second > 0)
            std::printf("%s: %.3f wall, %.3f CPU\n", label_.c_str(), subj_.first / base_.first,
                        subj_.second / base_.second);
    }

private:
    std::string baseline_, subject_, label_;
    std::pair<double, double> base_{0, 0}, subj_{0, 0};
};

} // namespace bench
