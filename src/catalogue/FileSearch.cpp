#include "FileSearch.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "catalogue/DiskScan.h"
#include "catalogue/ExtensionList.h"

FileSearch::FileSearch(QObject* parent) : QObject(parent) {}

FileSearch::~FileSearch()
{
    stop();
    wait();
}

bool FileSearch::isRunning() const
{
    return thread_ && thread_->isRunning();
}

void FileSearch::stop()
{
    if (stop_) *stop_ = true;
}

bool FileSearch::wait(int ms)
{
    if (!thread_) return true;
    return ms < 0 ? thread_->wait() : thread_->wait(QDeadlineTimer(ms));
}

bool FileSearch::start(const Request& request)
{
    if (isRunning()) {
        if (!done_ || !*done_) return false;
        thread_->wait(); // only its last instructions are left
    }
    if (thread_) thread_->deleteLater();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    done_ = done;
    // Runs on the worker: only the request, the stop flag and its own scanner and lists.
    thread_ = QThread::create([this, request, stop, done] {
        DiskScan scan;
        scan.setStartDirectory(request.folder);
        scan.RecurseDirectories = request.recurse;
        scan.FileMask = QStringLiteral("*.*");
        const ExtensionList masks(request.masks);
        QStringList found;
        QElapsedTimer sinceReport;
        sinceReport.start();
        QObject::connect(
            &scan, &DiskScan::onFileFound, &scan,
            [&](DiskScan* sender, const QString& file) {
                if (*stop) {
                    sender->Stop();
                    return;
                }
                if (masks.contains(file)) found << file;
                if (sinceReport.elapsed() >= 100) {
                    sinceReport.restart();
                    const QString folder = QFileInfo(file).path();
                    const int count = int(found.size());
                    QMetaObject::invokeMethod(
                        this, [this, folder, count, file] { Q_EMIT progress(folder, count, file); },
                        Qt::QueuedConnection);
                }
            },
            Qt::DirectConnection);
        scan.Execute();
        if (!*stop) FileSortOrder::sort(found, request.order, request.ascending);
        const bool stopped = *stop;
        *done = true;
        // Heard in the starting thread's events, so that no listener, however connected, can hear
        // it before it waits for it or on the worker.
        const QStringList result = stopped ? QStringList() : found;
        QMetaObject::invokeMethod(
            this, [this, result, stopped] { Q_EMIT finished(result, stopped); }, Qt::QueuedConnection);
    });
    thread_->setParent(this); // freed with the search, after the destructor has waited for it
    thread_->start();
    return true;
}
