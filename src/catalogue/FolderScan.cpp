#include "FolderScan.h"

#include <sys/stat.h>

#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QStringList>

#include "catalogue/FormatCatalogue.h"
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

FolderScan::FolderScan(AddFoundFileFn addFoundFile, MessageService* messages)
    : addFoundFile_(std::move(addFoundFile)), messages_(messages)
{
}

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
        scanFolder(normalised, QStringLiteral("*.*"));
    }
    QCoreApplication::processEvents();
}

// A folder reached a second time through a symbolic link is not scanned again, so a link that
// points back up the tree cannot make the scan run forever.
bool FolderScan::enterOnce(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return true; // the listing reports the folder as not accessible
    const QPair<quint64, quint64> id(quint64(st.st_dev), quint64(st.st_ino));
    if (entered_.contains(id)) return false;
    entered_.insert(id);
    return true;
}

// The process's current directory is left alone: it is shared by every part of the program (and
// by the libraries it loads), so the scan works with full paths instead of changing into folders.
void FolderScan::scanFolder(const QString& folder, const QString& mask)
{
    if (!enterOnce(folder)) return;
    std::vector<DirEntry> entries;
    if (!DirectoryListing::list(folder, entries)) {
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
