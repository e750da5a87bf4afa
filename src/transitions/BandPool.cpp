#include "BandPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <QThread>
#include <QThreadPool>

#include "platform/ThreadHandoff.h"

namespace {

// Shared by the helpers; a helper that starts late finds every band taken and leaves.
struct Job
{
    BandPool::Drawer draw;
    int height = 0;
    int bands = 0;
    std::atomic<int> next{0};
    std::atomic<int> unfinished{0};
    std::mutex mutex;
    std::condition_variable done;

    void drain()
    {
        for (int i = next.fetch_add(1); i < bands; i = next.fetch_add(1)) {
            draw(BandPool::band(height, bands, i));
            if (unfinished.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> lock(mutex);
                done.notify_all();
            }
        }
    }
};

} // namespace

int BandPool::threads()
{
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

Band BandPool::band(int height, int bands, int index)
{
    const auto edge = [&](int i) { return int(qint64(height) * i / bands); };
    return Band{edge(index), edge(index + 1)};
}

void BandPool::run(int height, int bands, const Drawer& draw)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // Several bands per thread when there is more than one: a thread slowed by other work on the
    // machine leaves its remaining bands to the others instead of holding up the frame.
    if (bands <= 0) bands = threads() == 1 ? 1 : std::max(threads(), height / 256);
    bands = std::clamp(bands, 1, std::max(1, height));
    auto serially = [&] {
        for (int i = 0; i < bands; ++i)
            draw(band(height, bands, i));
    };
    if (pool->contains(QThread::currentThread())) return serially();
    auto job = std::make_shared<Job>();
    job->draw = draw;
    job->height = height;
    job->bands = bands;
    job->unfinished = bands;
    // Reserved threads start at once, even while the pool's own threads are all busy (loading
    // pictures) or are still on their way back from the previous frame.
    for (int i = 0; i < std::min(bands, threads()); ++i) {
        pool->reserveThread();
        std::function<void()> task = [job] {
            ThreadHandoff::takeOver();
            job->drain();
        };
        ThreadHandoff::handOff();
        pool->startOnReservedThread(std::move(task));
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    job->done.wait(lock, [&] { return job->unfinished.load() == 0; });
}
