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
    if (isRunning()) return false;
    if (thread_) thread_->deleteLater();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    // Runs on the worker: only the request, the stop flag and its own scanner and lists.
    thread_ = QThread::create([this, request, stop] {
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
                    Q_EMIT progress(QFileInfo(file).path(), int(found.size()), file);
                }
            },
            Qt::DirectConnection);
        scan.Execute();
        if (!*stop) FileSortOrder::sort(found, request.order, request.ascending);
        const bool stopped = *stop;
        Q_EMIT finished(stopped ? QStringList() : found, stopped);
    });
    thread_->start();
    return true;
}
