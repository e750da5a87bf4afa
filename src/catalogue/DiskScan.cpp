#include "DiskScan.h"

#include <sys/stat.h>

#include <vector>

#include <QCoreApplication>
#include <QFile>

#include "platform/DirectoryListing.h"

namespace {
const QString kEveryFile = QStringLiteral("*.*");

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString upperWithSlash(const QString& folder)
{
    QString f = folder.toUpper();
    f.replace('\\', '/');
    if (!f.endsWith('/')) f += '/';
    return f;
}

bool inTempFolder(const QString& upper)
{
    return upper.contains("/TEMP/") || upper.contains("/TMP/") || upper.contains("/TEMPORARY");
}

struct ScanFinishGuard
{
    DiskScan* scan;
    ~ScanFinishGuard() { Q_EMIT scan->onScanFinish(scan); }
};
} // namespace

DiskScan::DiskScan(QObject* parent) : QObject(parent) {}

void DiskScan::setStartDirectory(const QString& folder)
{
    startDirectory_ = folder;
    // The root keeps its only separator; it is a folder, not an empty name.
    if (startDirectory_.size() > 1 && (startDirectory_.endsWith('/') || startDirectory_.endsWith('\\')))
        startDirectory_.chop(1);
}

void DiskScan::Execute()
{
    ScanFinishGuard finish{this}; // fired on every way out
    stop_ = false;
    entered_.clear();
    if (!startDirectory_.isEmpty()) {
        scanFolder(startDirectory_);
    } else if (!StartFolders.isEmpty()) {
        for (const QString& folder : StartFolders)
            scanFolder(folder);
    } else {
        // "Every fixed drive" is the root of the one tree: local file systems are mounted inside
        // it. Listing the mount points of local file systems instead would scan the same folders.
        scanFolder(QStringLiteral("/"));
    }
}

bool DiskScan::isIgnoredFolder(const QString& folder) const
{
    if (IgnoreFoldersType == IgnoreFoldersMatch::ExactMatchForFolderName) {
        QString f = folder.toUpper();
        while (f.size() > 1 && (f.endsWith('/') || f.endsWith('\\')))
            f.chop(1);
        return IgnoreFolders.contains(f, Qt::CaseInsensitive);
    }
    const QString f = upperWithSlash(folder);
    for (const QString& entry : IgnoreFolders)
        if (!entry.isEmpty() && f.contains(entry.toUpper())) return true;
    return false;
}

bool DiskScan::isTemporaryFolder(const QString& folder) const
{
    const QString f = upperWithSlash(folder);
    if (f.contains("CACHE") || f.contains("/RECYCLE") || f.contains("/.TRASH") ||
        f.contains("SYSTEM VOLUME INFORMATION"))
        return true;
    if (!inTempFolder(f)) return false;
    // A scan asked to start inside a temporary folder still searches it.
    return startDirectory_.isEmpty() || !inTempFolder(upperWithSlash(startDirectory_));
}

bool DiskScan::passesAttributeTest(bool isDir, bool isHidden, bool isSystem) const
{
    return !isDir && (IncludeHiddenFiles || !isHidden) && (IncludeSystemFiles || !isSystem);
}

void DiskScan::scanFolder(const QString& folder)
{
    if (stop_ || folder.isEmpty() || isIgnoredFolder(folder) ||
        (IgnoreTempFolders && isTemporaryFolder(folder)))
        return;
    // A folder reached again through a symbolic link is not scanned twice (no endless loop).
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0) {
        const QPair<quint64, quint64> id(quint64(st.st_dev), quint64(st.st_ino));
        if (entered_.contains(id)) return;
        entered_.insert(id);
    }
    // Critical-error boxes of the system have no counterpart here: an unreadable folder simply
    // lists nothing.
    if (RecurseDirectories) Q_EMIT onDirFound(this, folder);
    QCoreApplication::processEvents();

    std::vector<DirEntry> entries;
    if (!DirectoryListing::list(folder, entries)) return;
    const bool everyFile = FileMask == kEveryFile;
    if (!everyFile) {
        for (const DirEntry& e : entries)
            if (DirectoryListing::matchesMask(e.name, FileMask) &&
                passesAttributeTest(e.isDir, e.isHidden, e.isSystem))
                Q_EMIT onFileFound(this, childPath(folder, e.name));
    }
    if (!(RecurseDirectories || everyFile)) return;
    for (const DirEntry& e : entries) {
        if (e.isDir) {
            if (RecurseDirectories && !e.name.startsWith('.')) scanFolder(childPath(folder, e.name));
        } else if (everyFile && passesAttributeTest(e.isDir, e.isHidden, e.isSystem)) {
            Q_EMIT onFileFound(this, childPath(folder, e.name));
        }
    }
}
