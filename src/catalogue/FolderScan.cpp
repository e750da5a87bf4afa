#include "FolderScan.h"

#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QStringList>

#include "catalogue/FormatCatalogue.h"
#include "platform/FolderListing.h"
#include "platform/MessageService.h"

namespace {
QString withTrailingSlash(QString folder)
{
    if (!folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
    return folder;
}

class WaitCursor
{
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            active_ = true;
        }
    }
    ~WaitCursor()
    {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }

private:
    bool active_ = false;
};
} // namespace

// Lists the folders a scan with the mask "*.*" enters, in the order it enters them, ahead of it
// on two threads of its own: one walks the tree (each folder once, sub-folders depth first where
// they are listed, none once a folder listed more than the limit before one) reading the names,
// the other looks the entries up. The scan takes the listings in turn and checks that each is of
// the folder it is entering (the same device and inode). At the first that is not (a folder
// removed or replaced meanwhile, or a folder's record of an entry's type gone stale) it stops the
// threads and lists for itself, as it would without them.
class FolderScan::Prefetch
{
public:
    Prefetch(const QString& root, bool includeSubFolders) : includeSubFolders_(includeSubFolders)
    {
        walker_ = std::thread([this, root] {
            walk(root);
            std::lock_guard<std::mutex> lock(mutex_);
            walked_ = true;
            changed_.notify_all();
        });
        looker_ = std::thread([this] { lookUpAll(); });
    }
    ~Prefetch()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        walker_.join();
        looker_.join();
    }

    // The next listing, when it is of `folder` as it is now; false when it is not, or when the
    // walk ended before it.
    bool take(const QString& folder, const std::optional<FolderId>& id, bool& listed,
              std::vector<DirEntry>& entries)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] {
            return (!ready_.empty() && ready_.front()->lookedUp) || (ready_.empty() && walked_);
        });
        if (ready_.empty()) return false;
        const std::shared_ptr<Item> item = ready_.front();
        ready_.pop_front();
        changed_.notify_all();
        if (item->folder != folder || item->id != id) return false;
        listed = item->listed;
        entries = item->listing.takeEntries();
        return true;
    }

private:
    struct Item
    {
        QString folder;
        std::optional<FolderId> id;
        bool listed = false;
        bool lookedUp = false;
        FolderListing listing;
    };
    static constexpr size_t kAhead = 64; // listings kept ready at most

    // FolderScan::scanFolder's walk, without handing anything over.
    void walk(const QString& folder)
    {
        const std::optional<FolderId> id = folderId(folder);
        if (id) {
            if (entered_.contains(*id)) return;
            entered_.insert(*id);
        }
        auto item = std::make_shared<Item>();
        item->folder = folder;
        item->id = id;
        item->listed = item->listing.open(folder);
        item->lookedUp = !item->listed;
        const std::vector<DirEntry> entries = item->listing.entries(); // names are shared, not copied
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return ready_.size() < kAhead || stop_; });
            if (stop_) return;
            ready_.push_back(item);
            if (item->listed) toLookUp_.push_back(item);
            changed_.notify_all();
        }
        int count = 0;
        for (const DirEntry& entry : entries) {
            if (entry.isDir && includeSubFolders_) {
                if (count > kMaxEntriesBeforeSubFolder) {
                    includeSubFolders_ = false;
                    break;
                }
                if (!entry.name.isEmpty() && entry.name != "." && entry.name != "..") {
                    walk(folder + entry.name + '/');
                    if (stopping()) return;
                }
            }
            ++count;
        }
    }

    void lookUpAll()
    {
        for (;;) {
            std::shared_ptr<Item> item;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return !toLookUp_.empty() || walked_ || stop_; });
                if (stop_ || toLookUp_.empty()) return;
                item = toLookUp_.front();
                toLookUp_.pop_front();
            }
            item->listing.lookUp();
            std::lock_guard<std::mutex> lock(mutex_);
            item->lookedUp = true;
            changed_.notify_all();
        }
    }

    bool stopping()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    bool includeSubFolders_;
    QSet<FolderId> entered_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Item>> ready_;    // in the scan's order
    std::deque<std::shared_ptr<Item>> toLookUp_; // the same, not yet looked up
    bool walked_ = false;
    bool stop_ = false;
    std::thread walker_;
    std::thread looker_;
};

FolderScan::FolderScan(AddFoundFileFn addFoundFile, MessageService* messages)
    : addFoundFile_(std::move(addFoundFile)), messages_(messages)
{
}

FolderScan::~FolderScan() = default;

MessageService& FolderScan::messages() const
{
    return messages_ ? *messages_ : MessageService::instance();
}

void FolderScan::fillFolderTable(const QString& folder, const QString& filter, bool includeSubFolders)
{
    const QString normalised = withTrailingSlash(normalisePath ? normalisePath(folder) : folder.trimmed());
    filter_ = ExtensionList(filter);
    includeSubFolders_ = includeSubFolders;
    entered_.clear();
    {
        WaitCursor busy;
        prefetch_ = std::make_unique<Prefetch>(normalised, includeSubFolders);
        scanFolder(normalised, QStringLiteral("*.*"));
        prefetch_.reset();
    }
    QCoreApplication::processEvents();
}

std::optional<FolderScan::FolderId> FolderScan::folderId(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return std::nullopt;
    return FolderId(quint64(st.st_dev), quint64(st.st_ino));
}

bool FolderScan::listFolder(const QString& folder, const std::optional<FolderId>& id,
                            std::vector<DirEntry>& entries)
{
    if (prefetch_) {
        bool listed = false;
        if (prefetch_->take(folder, id, listed, entries)) return listed;
        prefetch_.reset();
    }
    return DirectoryListing::list(folder, entries);
}

// The process's current directory is left alone: it is shared by every part of the program (and
// by the libraries it loads), so the scan works with full paths instead of changing into folders.
// A folder reached a second time through a symbolic link is not scanned again, so a link that
// points back up the tree cannot make the scan run forever. One that cannot be looked up goes on
// to the listing, which reports it as not accessible.
void FolderScan::scanFolder(const QString& folder, const QString& mask)
{
    const std::optional<FolderId> id = folderId(folder);
    if (id) {
        if (entered_.contains(*id)) return;
        entered_.insert(*id);
    }
    std::vector<DirEntry> entries;
    if (!listFolder(folder, id, entries)) {
        messages().warn(QStringLiteral("%s is not accessible!").replace("%s", folder) +
                        "\n\nThis folder was moved or removed.");
        return;
    }
    for (const QString& m : mask.split(';', Qt::SkipEmptyParts)) {
        const bool everyName = m == QLatin1String("*.*");
        int count = 0; // entries of this listing before the current one
        for (const DirEntry& entry : entries) {
            if (!everyName && !DirectoryListing::matchesMask(entry.name, m)) continue;
            if (entry.isDir && includeSubFolders_) {
                if (count > kMaxEntriesBeforeSubFolder) {
                    includeSubFolders_ = false;
                    break;
                }
                if (!entry.name.isEmpty() && entry.name != "." && entry.name != "..")
                    scanFolder(folder + entry.name + '/', mask);
            } else if (filter_.contains(entry.name)) {
                addFoundFile_(entry, folder);
            }
            ++count;
        }
    }
}
