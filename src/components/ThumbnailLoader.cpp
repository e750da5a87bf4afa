/*
 * Runs thumbnail jobs on a pool of worker threads that is started by the first enqueue and shares
 * one mutex-guarded queue. enqueue stamps each job with the current generation and records its
 * cell so a cell is queued once. Each worker loops in take, which skips jobs from an older
 * generation or outside the wanted range, then makes the picture with its own ThumbnailMaker and
 * posts the result back to deliver on the loader's thread, which emits ready. newGeneration
 * empties the queue, and running_ with idle_ lets waitForIdle block until nothing is queued or
 * running.
 */
#include "ThumbnailLoader.h"

#include <algorithm>

#include <QThread>

// A positive count is used as given; otherwise std::max keeps the per-core count at one or more.
ThumbnailLoader::ThumbnailLoader(ThumbnailDiskCache* disk, const FreedesktopThumbnails* desktop, int threads,
                                 QObject* parent)
    : QObject(parent), disk_(disk), desktop_(desktop),
      threadCount_(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()))
{
    // Registration lets both types travel through queued signal connections, such as ones made to
    // ready.
    qRegisterMetaType<ThumbnailJob>();
    qRegisterMetaType<ThumbnailResult>();
}

// stopping_ is set and the queue emptied under the lock before the wake-up, so every waiting
// worker leaves take with false; join then waits for jobs already running to finish.
ThumbnailLoader::~ThumbnailLoader()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void ThumbnailLoader::setOptions(const ThumbnailOptions& options)
{
    std::lock_guard lock(mutex_);
    options_ = options;
}

void ThumbnailLoader::start()
{
    // The makers are built here, on the owner's thread: their decoders touch Qt's plug-in list.
    for (int i = 0; i < threadCount_; ++i)
        makers_.push_back(std::make_unique<ThumbnailMaker>(disk_, desktop_));
    // Each thread gets the maker at its own index, so no two threads share a decoder.
    for (int i = 0; i < threadCount_; ++i)
        threads_.emplace_back([this, maker = makers_[size_t(i)].get()] { work(*maker); });
}

bool ThumbnailLoader::enqueue(ThumbnailJob job)
{
    if (threads_.empty()) start();
    {
        std::lock_guard lock(mutex_);
        // Only cells of zero or more are deduplicated; while cell 7 is queued, running or
        // undelivered, a second job for 7 returns false.
        if (job.cell >= 0 && queuedCells_.contains(job.cell)) return false;
        job.generation = generation_;
        if (job.cell >= 0) queuedCells_.insert(job.cell);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

bool ThumbnailLoader::isQueued(int cell) const
{
    std::lock_guard lock(mutex_);
    return queuedCells_.contains(cell);
}

void ThumbnailLoader::setWanted(int first, int last)
{
    std::lock_guard lock(mutex_);
    wantedFirst_ = first;
    wantedLast_ = last;
}

quint64 ThumbnailLoader::newGeneration()
{
    std::lock_guard lock(mutex_);
    // Queued jobs count as dropped; jobs already running go on, and deliver discards their results
    // by generation.
    dropped_ += int(queue_.size());
    queue_.clear();
    queuedCells_.clear();
    idle_.notify_all();
    return ++generation_;
}

quint64 ThumbnailLoader::generation() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

int ThumbnailLoader::pending() const
{
    std::lock_guard lock(mutex_);
    return int(queue_.size()) + running_;
}

int ThumbnailLoader::droppedCount() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

void ThumbnailLoader::waitForIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

bool ThumbnailLoader::take(ThumbnailJob& job, ThumbnailOptions& options)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return false;
        job = std::move(queue_.front());
        queue_.pop_front();
        // Example: with the range 10..20, a job for cell 25 is dropped unless it is a precache
        // job; the initial 0..-1 is empty, so every cell is wanted, and negative cells always are.
        const bool wanted = wantedLast_ < wantedFirst_ || job.cell < 0 || job.precache ||
                            (job.cell >= wantedFirst_ && job.cell <= wantedLast_);
        if (job.generation == generation_ && wanted) {
            ++running_;
            options = options_;
            return true;
        }
        // Scrolled away or superseded: the cell asks again when it is painted again.
        if (job.generation == generation_) queuedCells_.remove(job.cell);
        ++dropped_;
        // Dropping alone can empty the queue with no worker running, so idle waiters are woken
        // here too.
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
}

void ThumbnailLoader::work(ThumbnailMaker& maker)
{
    ThumbnailJob job;
    ThumbnailOptions options;
    while (take(job, options)) {
        const ThumbnailResult result = maker.make(job, options);
        // running_ falls only after the result is posted, so when waitForIdle returns every result
        // has been posted, though not yet delivered.
        QMetaObject::invokeMethod(
            this, [this, job, result] { deliver(job, result); }, Qt::QueuedConnection);
        std::lock_guard lock(mutex_);
        --running_;
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
}

void ThumbnailLoader::deliver(const ThumbnailJob& job, const ThumbnailResult& result)
{
    {
        std::lock_guard lock(mutex_);
        // A stale result emits nothing; its cell entry was already cleared by newGeneration.
        if (job.generation != generation_) return;
        queuedCells_.remove(job.cell);
    }
    Q_EMIT ready(job, result);
}
