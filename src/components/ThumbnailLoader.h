#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QObject>
#include <QSet>

#include "components/ThumbnailMaker.h"

class FreedesktopThumbnails;
class ThumbnailDiskCache;

// Makes thumbnails on a pool of worker threads (one per core, at least one). Jobs are taken in
// the order they came; a job whose cell has left the wanted range, or that belongs to an earlier
// generation, is dropped before it starts. Each result comes back through `ready` on the thread
// that owns the loader, so the grid redraws its cell there.
class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    // threads 0: one per core.
    ThumbnailLoader(ThumbnailDiskCache* disk, const FreedesktopThumbnails* desktop, int threads = 0,
                    QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    void setOptions(const ThumbnailOptions& options);
    int threadCount() const { return threadCount_; }

    // False when the cell is already queued (or being made).
    bool enqueue(ThumbnailJob job);
    bool isQueued(int cell) const;
    // Cells outside first..last are no longer wanted.
    void setWanted(int first, int last);
    // Forgets every queued job; results of jobs already running are dropped when they arrive.
    quint64 newGeneration();
    quint64 generation() const;
    // Jobs queued or running.
    int pending() const;
    bool isBusy() const { return pending() > 0; }
    // Jobs dropped unstarted since the loader was made.
    int droppedCount() const;
    // Blocks until nothing is queued or running (tests and benchmarks).
    void waitForIdle();

Q_SIGNALS:
    void ready(const ThumbnailJob& job, const ThumbnailResult& result);

private:
    void start();
    void work(ThumbnailMaker& maker);
    bool take(ThumbnailJob& job, ThumbnailOptions& options);
    void deliver(const ThumbnailJob& job, const ThumbnailResult& result);

    ThumbnailDiskCache* disk_;
    const FreedesktopThumbnails* desktop_;
    int threadCount_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<ThumbnailJob> queue_;
    QSet<int> queuedCells_; // queued, running, or delivered but not yet handed to the grid
    ThumbnailOptions options_;
    quint64 generation_ = 1;
    int wantedFirst_ = 0;
    int wantedLast_ = -1; // an empty range wants every cell
    int running_ = 0;
    int dropped_ = 0;
    bool stopping_ = false;

    std::vector<std::unique_ptr<ThumbnailMaker>> makers_;
    std::vector<std::thread> threads_;
};
