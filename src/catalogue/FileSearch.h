#pragma once

#include <atomic>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "catalogue/FileSortOrder.h"

class QThread;

// The add-files wizard's search: a folder (and its sub-folders) scanned on a worker thread for the
// files whose extension is in a mask list, then sorted. The thread that starts it stays free; it
// hears of the progress now and then and of the end once, both through its event loop.
class FileSearch : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString folder;
        bool recurse = true;
        QString masks; // "*.jpg;*.png;..."
        FileSortKey order = FileSortKey::filename;
        bool ascending = true;
    };

    explicit FileSearch(QObject* parent = nullptr);
    ~FileSearch() override; // stops and waits for a search still running

    // False while a search runs.
    bool start(const Request& request);
    // The scan stops at the next file it finds; what was found is dropped.
    void stop();
    bool isRunning() const;
    // Waits for the worker to end; true when it has.
    bool wait(int ms = -1);

Q_SIGNALS:
    // At most a few times a second: the folder being scanned, the count of files found so far and
    // the file just looked at.
    void progress(const QString& folder, int found, const QString& file);
    // The search ended: the files found in the order asked for, or stopped (nothing found).
    void finished(const QStringList& files, bool stopped);

private:
    QThread* thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_;
};
