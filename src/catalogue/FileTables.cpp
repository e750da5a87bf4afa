/*
 * Holds the folder table and the favorites table and the operations that fill, search, rename,
 * reorder and prune their rows, plus the reading and writing of Favorites List files as one full
 * name per line. New rows go through addFileRecord, which stores a normalised folder, an
 * upper-cased extension and a file kind, reusing cached results for the last folder, for
 * extensions and for local dates. addFoundFile screens directory entries before adding them, and
 * addFile looks a full name up on disk first. Each optional std::function hook, when set, replaces
 * the default for path resolution, grid freezing, focus keeping or removable-drive checks. The
 * constructor opens both tables and installs the shared filter and delete callbacks, so every
 * deletion passes through beforeTableDelete and afterTableDelete.
 */
#include "FileTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogue/FormatCatalogue.h"
#include "platform/DirectoryListing.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "model/KivroSettings.h"

namespace {
qsizetype lastSeparator(const QString& fullName)
{
    // lastIndexOf gives -1 when a separator is absent, so the larger of the two wins; with
    // neither, -1 makes namePart the whole text and folderPart empty.
    return std::max(fullName.lastIndexOf(u'/'), fullName.lastIndexOf(u'\\'));
}

bool endsWithSeparator(const QString& s)
{
    return s.endsWith(u'/') || s.endsWith(u'\\');
}

QChar separatorOf(const QString& folder)
{
    // Only a folder written purely with backslashes keeps them: "C:\x" gives '\', while "/a", a
    // mixed folder or an empty one gives '/'.
    return folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/';
}

// Folders that stand for a drive which may be absent: the removable-drive wildcard, a volume
// label, and the mount points of removable media.
bool defaultIsOnRemovableDrive(const QString& storedFolder, const QString& fullName)
{
    return storedFolder.startsWith(u'%') || storedFolder.startsWith(u'!') || fullName.startsWith("/media/") ||
           fullName.startsWith("/run/media/");
}

bool existsAsFile(const QString& fullName)
{
    DirEntry e;
    // A relative name is refused before any lookup, so such a row counts as missing.
    return !QDir::isRelativePath(fullName) && DirectoryListing::stat(fullName, e) && !e.isDir;
}
} // namespace

FileTables::FileTables(FormatCatalogue& formats, const KivroSettings& settings, MessageService& messages,
                       QObject* parent)
    : QObject(parent), folderTable(QStringLiteral("folderTable"), this),
      favoritesTable(QStringLiteral("favoritesTable"), this), formats_(formats), settings_(settings),
      messages_(messages)
{
    // Opening here puts the filter and delete callbacks on both tables before any row can be added
    // or removed.
    openTables();
}

FileTables::~FileTables()
{
    // closeTables clears the delete callbacks before closing, so the close itself does not run the
    // focus code.
    closeTables();
}

// ---- names and folders

QString FileTables::normaliseFolder(const QString& folder)
{
    // Blanks before the folder and after its last separator go; blanks at the end of a name stay
    // (Linux allows them), and that name keeps a separator after it so that the trimming of the
    // stored folder elsewhere cannot cut them.
    qsizetype start = 0;
    while (start < folder.size() && folder.at(start).isSpace())
        ++start;
    QString f = folder.mid(start);
    qsizetype end = f.size();
    while (end > 0 && f.at(end - 1).isSpace())
        --end;
    // Trailing blanks are cut only when nothing precedes them or a separator does: "/a/b/  "
    // becomes "/a/b/", but "/a/b  " keeps its blanks.
    if (end == 0 || f.at(end - 1) == u'/' || f.at(end - 1) == u'\\') f.truncate(end);
    // The root keeps its separator, so a file in it keeps a full name.
    while (f.size() > 1 && endsWithSeparator(f) && !f.at(f.size() - 2).isSpace())
        f.chop(1);
    // "/a/b " becomes "/a/b /", so a later trim of the stored folder stops at the separator.
    if (!f.isEmpty() && f.back().isSpace()) f += separatorOf(f);
    return f;
}

QString FileTables::namePart(const QString& fullName)
{
    return fullName.mid(lastSeparator(fullName) + 1);
}

QString FileTables::folderPart(const QString& fullName)
{
    return fullName.left(lastSeparator(fullName) + 1);
}

QString FileTables::storedExtension(const QString& name)
{
    const QString n = namePart(name);
    const qsizetype dot = n.lastIndexOf(u'.');
    if (dot < 0 || dot == n.size() - 1) return {};
    // The dot plus at most four characters: "x.jpeg" gives ".JPEG" and "x.tiff2" gives ".TIFF";
    // dots in the folder are never seen because only the name part is searched.
    return n.mid(dot, 5).toUpper();
}

QString FileTables::joinPath(const QString& folder, const QString& name)
{
    // An empty folder yields the bare name.
    if (folder.isEmpty() || endsWithSeparator(folder)) return folder + name;
    return folder + separatorOf(folder) + name;
}

QString FileTables::resolvedFolder(const QString& folder, bool withTrailingSeparator) const
{
    // When the hook is set, its answer is used with no trimming here.
    if (fixPath) return fixPath(folder, withTrailingSeparator);
    QString f = folder.trimmed();
    if (f.isEmpty()) return f;
    if (withTrailingSeparator) return endsWithSeparator(f) ? f : f + separatorOf(f);
    // The size check keeps a root "/" from becoming empty.
    if (f.size() > 1 && endsWithSeparator(f)) f.chop(1);
    return f;
}

QString FileTables::fullNameOf(const FileRow& row) const
{
    return resolvedFolder(row.path, true) + row.filename;
}

void FileTables::setDataFolder(const QString& folder)
{
    dataFolder_ = folder;
    // defaultListFile appends directly, so the folder must end with a separator.
    if (!dataFolder_.isEmpty() && !endsWithSeparator(dataFolder_)) dataFolder_ += u'/';
}

QString FileTables::defaultListFile() const
{
    return dataFolder_ + QStringLiteral("Default.fvt");
}

bool FileTables::isDefaultList(const QString& fileName) const
{
    // Both sides are made absolute and cleaned, so "./x/../Default.fvt" style spellings match;
    // with no data folder nothing is the default list.
    return !dataFolder_.isEmpty() && QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()) ==
                                         QDir::cleanPath(QFileInfo(defaultListFile()).absoluteFilePath());
}

// ---- small services

void FileTables::taskBeep()
{
    if (settings_.BeepOnTask) messages_.beep();
}

bool FileTables::hiddenAllowed()
{
    // Read from the settings once; later changes to the setting are not seen by this instance.
    if (!hiddenAllowed_) hiddenAllowed_ = settings_.ShowHiddenFiles;
    return *hiddenAllowed_;
}

void FileTables::freeze()
{
    // With the hooks unset, freeze and release do nothing, so the bracket is optional.
    if (freezeController) freezeController();
}

void FileTables::release(bool refresh)
{
    if (releaseController) releaseController(refresh);
}

// ---- tables

void FileTables::openTables()
{
    // Repeated calls do nothing, so callbacks are never installed twice.
    if (open_) return;
    for (FileTable* t : {&folderTable, &favoritesTable}) {
        t->open();
        t->filterRecord = &FileTables::folderTableFilterRecord;
        t->beforeDelete = [this](FileTable& table, int key) { beforeTableDelete(table, key); };
        t->afterDelete = [this](FileTable& table, int key) { afterTableDelete(table, key); };
    }
    open_ = true;
}

void FileTables::closeTables()
{
    if (!open_) return;
    for (FileTable* t : {&folderTable, &favoritesTable}) {
        t->beforeDelete = nullptr;
        t->afterDelete = nullptr;
        t->close();
    }
    open_ = false;
}

FileTable* FileTables::getTable(SourceMode mode)
{
    // The non-const form reuses the const switch so both stay in step.
    return const_cast<FileTable*>(std::as_const(*this).getTable(mode));
}

const FileTable* FileTables::getTable(SourceMode mode) const
{
    switch (mode) {
    case SourceMode::Folder:
        return &folderTable;
    case SourceMode::Favorites:
        return &favoritesTable;
    }
    return nullptr; // a stored number that names no source
}

bool FileTables::clearTable(FileTable& table)
{
    // Close then open drops every row; the date cache goes with them.
    dates_.clear();
    table.close();
    table.open();
    return true;
}

// ---- adding rows

int FileTables::addFileRecord(FileTable& table, const QString& name, const QString& folder, qint32 size,
                              const QDateTime& date, bool append)
{
    FileRow r;
    r.fileId = -5;
    r.filename = name;
    r.pathId = -5;
    r.path = storedFolder(folder);
    r.originalExtension = storedExtensionOf(name);
    r.FRNFileType = fileKindToFrnType(formats_.fileKindOf(name));
    r.FileDate = date;
    r.FileSize = size;
    r.storageMethod = -5;
    // Appending adds at the end; otherwise the row goes in at the current row's index.
    return append ? table.append(std::move(r)) : table.insertAt(table.currentIndex(), std::move(r));
}

QString FileTables::storedFolder(const QString& folder)
{
    // The same text object (a scan passes one per folder) gives the same answer.
    if (folder.constData() != lastFolder_.constData() || folder.size() != lastFolder_.size()) {
        lastFolder_ = folder;
        lastStoredFolder_ = normaliseFolder(folder);
    }
    return lastStoredFolder_;
}

QString FileTables::storedExtensionOf(const QString& name)
{
    const quint64 key = FormatCatalogue::extensionKey(name);
    // Names that give a zero key are worked out each time and not cached.
    if (!key) return storedExtension(name);
    auto known = extensions_.constFind(key);
    if (known == extensions_.constEnd()) {
        // At 4096 entries the whole cache is dropped rather than trimmed, keeping its size
        // bounded.
        if (extensions_.size() >= 4096) extensions_.clear();
        known = extensions_.insert(key, storedExtension(name));
    }
    return *known;
}

// The local time of the system is looked up once per distinct time; the table is emptied with
// the file table, so a scan after a change of time zone sees the new one.
QDateTime FileTables::localDate(qint64 msecsSinceEpoch)
{
    auto known = dates_.constFind(msecsSinceEpoch);
    if (known == dates_.constEnd()) {
        if (dates_.size() >= 4096) dates_.clear();
        known = dates_.insert(msecsSinceEpoch, QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime());
    }
    return *known;
}

bool FileTables::addFoundFile(FileTable& table, const DirEntry& entry, bool append, const QString& folder)
{
    const bool hidden = hiddenAllowed();
    // Folders, system entries, and hidden entries unless allowed, are refused.
    if (entry.isDir || entry.isSystem || (entry.isHidden && !hidden)) return false;
    if (entry.name == u"." || entry.name == u"..") return false;
    if (formats_.ignoreFileType(entry.name)) return false;
    // Keeps the low 32 bits as a signed value: 5368709120 bytes becomes 1073741824, and 3221225472
    // becomes -1073741824.
    const auto size = qint32(quint32(quint64(entry.size) & 0xFFFFFFFFu));
    QDateTime date = localDate(entry.mtimeMs);
    // A time that does not convert is replaced by the present moment.
    if (!date.isValid()) date = QDateTime::currentDateTime();
    addFileRecord(table, entry.name, folder, size, date, append);
    return true;
}

bool FileTables::addFile(FileTable& table, const QString& fullName, bool append)
{
    const QString name = namePart(fullName);
    const QString folder = folderPart(fullName);
    // Only absolute names are looked up: a relative one would depend on the working folder.
    const QString onDisk = folder.isEmpty() ? fullName : resolvedFolder(folder, true) + name;
    DirEntry entry;
    // (Qt would take ":name" for an absolute resource path.)
    if (onDisk.startsWith(u'/') && DirectoryListing::stat(onDisk, entry)) {
        entry.name = name; // the name as listed, not as a link target
        addFoundFile(table, entry, append, folder);
        return true;
    }
    // A file that cannot be looked up still gets a row, with size -9 and an invalid date.
    addFileRecord(table, name, folder, -9, QDateTime(), append);
    return true;
}

bool FileTables::addToFavorites(const FileRecord& record, int positionKey, bool ask)
{
    // A stored full name wins over path and filename.
    const QString fullName =
        record.fullFilename.isEmpty() ? joinPath(record.path, record.filename) : record.fullFilename;
    // The folder is normalised as rows store it; a file already listed beeps and reports success,
    // so a batch goes on.
    if (favoritesTable.findFile(namePart(fullName), normaliseFolder(folderPart(fullName))) >= 0) {
        taskBeep();
        return true;
    }
    if (!formats_.checkFormatSupported(fullName)) {
        // Without asking, an unsupported file is skipped but the batch continues.
        if (!ask) return true;
        const auto answer = messages_.show(
            MessageService::Warning,
            "The file, " + fullName + ", is not a supported format.  Are you sure you want to add it?",
            MessageService::Buttons(MessageService::Yes) | MessageService::No | MessageService::Cancel);
        if (answer == MessageService::No) return true;
        // Cancel, or any answer other than Yes or No, returns false and stops the batch.
        if (answer != MessageService::Yes) return false;
    }
    // Finding the position key makes that row current, so the new row is inserted there instead of
    // appended.
    const bool before = positionKey >= 0 && locateKey(favoritesTable, positionKey);
    if (!addFile(favoritesTable, fullName, !before)) return false;
    Q_EMIT bookmarkFileChanged(true);
    return true;
}

// ---- finding and removing rows

bool FileTables::locateKey(FileTable& table, int key)
{
    const int cur = table.currentIndex();
    // Skips the table search when the current row already has the key.
    if (cur >= 0 && table.at(cur).keyId == key) return true;
    return table.locateKey(key);
}

bool FileTables::locateFile(FileTable& table, const QString& fullName)
{
    const QString name = namePart(fullName);
    const QString folder = normaliseFolder(folderPart(fullName));
    // A name without a folder matches on the file name alone.
    const int i = folder.isEmpty() ? table.findFilename(name) : table.findFile(name, folder);
    if (i < 0) return false;
    table.setCurrentIndex(i);
    return true;
}

int FileTables::getKeyOfFile(const QString& fullName) const
{
    return getKeyOfFile(currentMode_, fullName);
}

int FileTables::getKeyOfFile(std::optional<SourceMode> mode, const QString& fullName) const
{
    // With no mode chosen there is no table and the answer is -1.
    const FileTable* t = mode ? getTable(*mode) : nullptr;
    if (!t) return -1;
    const QString name = namePart(fullName);
    const QString folder = normaliseFolder(folderPart(fullName));
    const int i = folder.isEmpty() ? t->findFilename(name) : t->findFile(name, folder);
    return i < 0 ? -1 : t->at(i).keyId;
}

bool FileTables::deleteKey(FileTable& table, int key)
{
    // The removal runs only when the key is found.
    return locateKey(table, key) && table.removeKey(key);
}

bool FileTables::removeFavorite(int key)
{
    if (!deleteKey(favoritesTable, key)) return false;
    Q_EMIT bookmarkFileChanged(true);
    return true;
}

bool FileTables::updateEntry(SourceMode mode, int key, const QString& newFolder, const QString& newName)
{
    FileTable* table = getTable(mode);
    if (!table) {
        messages_.warn(QStringLiteral("Error no table!"));
        return false;
    }
    const FileRow* row = table->rowByKey(key);
    if (!row) return false;
    // The row as it will read after the rename: an empty part keeps the row's own.
    const QString folder = newFolder.isEmpty() ? row->path : normaliseFolder(newFolder);
    const QString name = newName.isEmpty() ? row->filename : newName;
    // A different row already at the target name and folder is deleted first, so one file never
    // has two rows; false when that row is the renamed row itself or its deletion fails.
    const int other = table->findFile(name, folder);
    if (other >= 0) {
        const int otherKey = table->at(other).keyId;
        if (otherKey == key || !deleteKey(*table, otherKey)) return false;
    }
    // Looked up again rather than reusing row, because the deletion above changes the table.
    FileRow values = *table->rowByKey(key);
    if (!newFolder.isEmpty()) {
        values.path = folder;
        values.pathId = -5;
    }
    if (!newName.isEmpty()) values.filename = newName;
    if (!table->updateRow(key, values)) return false;
    table->locateKey(key);
    return true;
}

QString FileTables::getFavoriteFullName() const
{
    const int cur = favoritesTable.currentIndex();
    // Empty when no favorite row is current.
    return cur < 0 ? QString() : fullNameOf(favoritesTable.at(cur));
}

// The row `into` (keeping its keyId and pathId) carrying the file of `moved`.
FileRow FileTables::rowValues(const FileRow& into, const FileRow& moved) const
{
    FileRow r = into;
    r.fileId = moved.fileId;
    r.filename = moved.filename;
    r.path = moved.path;
    r.storageMethod = moved.storageMethod;
    r.FileDate = moved.FileDate;
    r.FileSize = moved.FileSize;
    // Extension and kind are worked out again from the moved name rather than copied.
    r.originalExtension = storedExtension(moved.filename);
    r.FRNFileType = fileKindToFrnType(formats_.fileKindOf(moved.filename));
    return r;
}

bool FileTables::moveFavorite(bool up)
{
    FileTable& t = favoritesTable;
    const int cur = t.currentIndex();
    const int neighbour = up ? cur - 1 : cur + 1;
    // At either end of the list, or with no current row, nothing moves.
    if (cur < 0 || neighbour < 0 || neighbour >= t.count()) {
        taskBeep();
        return false;
    }
    // Every path after the freeze reaches release(true).
    freeze();
    const FileRow first = t.at(cur);
    const FileRow second = t.at(neighbour);
    bool moved = false;
    // Two rows for the same file are left as they are.
    if (first.filename == second.filename && first.path == second.path) {
        taskBeep();
    } else if (t.updateRow(second.keyId, rowValues(second, first)) &&
               t.updateRow(first.keyId, rowValues(first, second))) {
        t.setCurrentIndex(neighbour);
        moved = true;
    } else {
        messages_.warn(QStringLiteral("An error was encountered moving your Bookmark!"));
    }
    release(true);
    return moved;
}

int FileTables::removeMissingFavorites()
{
    freeze();
    // A row goes only when its file is missing and it is not on a removable drive;
    // "/media/usb/x.jpg" missing stays.
    const int removed = favoritesTable.removeIf([this](const FileRow& row) {
        const QString full = fullNameOf(row);
        if (existsAsFile(full)) return false;
        return !(isOnRemovableDrive ? isOnRemovableDrive(full) : defaultIsOnRemovableDrive(row.path, full));
    });
    if (removed > 0) Q_EMIT bookmarkFileChanged(true);
    release(true);
    return removed;
}

// ---- filter

void FileTables::setTableFilter(bool filtered, const QString& filterText, bool refreshGrid)
{
    FileTable* t = currentMode_ ? getTable(*currentMode_) : nullptr;
    if (!t || !t->isOpen()) return;
    if (refreshGrid) freeze();
    // An empty text keeps the previous filter text.
    if (!filterText.isEmpty()) t->setFilterText(filterText);
    t->setFiltered(filtered);
    if (refreshGrid) release(true);
}

bool FileTables::isTableFiltered() const
{
    const FileTable* t = currentMode_ ? getTable(*currentMode_) : nullptr;
    return t && t->isFiltered();
}

bool FileTables::folderTableFilterRecord(const FileTable& table, const FileRow& row)
{
    const QString& text = table.filterText();
    if (!table.isFiltered() || text.isEmpty()) return true;
    // Text containing '<' keeps every row whose FRNFileType is not -1.
    if (text.contains(u'<')) return row.FRNFileType != -1;
    bool ok = false;
    // The number after '=' is read, or the whole text when there is no '=' since -1 + 1 is 0;
    // "Type=3" keeps rows of type 3 and text that is not a number keeps every row.
    const int kind = text.mid(text.indexOf(u'=') + 1).trimmed().toInt(&ok);
    return !ok || row.FRNFileType == kind;
}

// ---- keeping the focus across deletions

void FileTables::beforeTableDelete(FileTable& table, int key)
{
    // Reset first so a memory from an earlier deletion never survives.
    focus_ = FocusMemory{};
    if (rememberFocusNeighbour) {
        FocusMemory m;
        if (rememberFocusNeighbour(table, key, m)) focus_ = m;
        return;
    }
    const int cur = table.currentIndex();
    if (cur < 0) return;
    // Another row than the focused one is going: the focus stays where it is.
    const int target = table.at(cur).keyId != key ? cur : cur + 1 < table.count() ? cur + 1 : cur - 1;
    if (target < 0) return;
    focus_.key = QString::number(table.at(target).keyId);
    // A topIndex other than -1 marks the memory as set for the restore.
    focus_.topIndex = 0;
}

void FileTables::afterTableDelete(FileTable& table, int)
{
    // While a dialog bracket is open the restore is left to the end of the bracket.
    if (dialogBracketOpen && dialogBracketOpen()) return;
    restoreRememberedFocus(table);
}

void FileTables::restoreRememberedFocus(FileTable& table)
{
    if (restoreFocus) {
        restoreFocus(table, focus_);
        return;
    }
    // -1 means nothing was remembered, so the current row stays.
    if (focus_.topIndex == -1) return;
    bool ok = false;
    const int key = focus_.key.toInt(&ok);
    // When the key is unreadable or its row is gone, the first row becomes current.
    if (!ok || !table.locateKey(key)) table.setCurrentIndex(0);
}

// ---- Favorites List files

bool FileTables::saveFavoritesFile(const QString& fileName)
{
    QStringList lines;
    lines.reserve(favoritesTable.count());
    for (int i = 0; i < favoritesTable.count(); ++i)
        lines << fullNameOf(favoritesTable.at(i));
    // Only a non-empty list is written; an empty one never overwrites the file.
    if (!lines.isEmpty()) {
        if (!TextFile::writeLines(fileName, lines)) {
            messages_.warn("Error encoutnered saving the file " + fileName);
            return false;
        }
        Q_EMIT bookmarkFileChanged(false);
        return true;
    }
    if (QFileInfo::exists(fileName)) {
        const auto answer = messages_.show(MessageService::Confirmation,
                                           "There are no bookmarks to be saved!  Do you want to delete the "
                                           "bookmark file, " +
                                               fileName + "?",
                                           MessageService::Buttons(MessageService::Yes) | MessageService::No);
        // The thumbnail is dropped only when the file was really removed and the hook is set.
        if (answer == MessageService::Yes && QFile::remove(fileName) && dropThumbnail)
            dropThumbnail(fileName);
    } else {
        messages_.inform(QStringLiteral("There are no bookmarks to be saved!"));
    }
    // Whatever the answer, the list is marked as having no unsaved changes.
    Q_EMIT bookmarkFileChanged(false);
    return true;
}

bool FileTables::loadFavoritesFile(const QString& fileName, bool merge)
{
    // Without merging the table is emptied first, so a failed read leaves it empty.
    if (!merge) clearTable(favoritesTable);
    freeze();
    QStringList lines;
    if (!TextFile::readLines(fileName, lines)) {
        // The warning shows only in configuration mode and never for the default list.
        if (configurationMode_ && !isDefaultList(fileName))
            messages_.warn("An error was encoutered loading the file, " + fileName +
                           ".  Please ensure that it is still available!");
        // The grid is refreshed only while the favorites are the source.
        release(currentMode_ == SourceMode::Favorites);
        return false;
    }
    Q_EMIT bookmarkFileChanged(false);
    for (const QString& line : std::as_const(lines))
        addFavoritesLine(line, true, merge);
    release(currentMode_ == SourceMode::Favorites);
    return true;
}

bool FileTables::addFavoritesLine(const QString& line, bool append, bool skipListed)
{
    // Lines starting with "BLOB#" in any case are skipped and count as success.
    if (line.startsWith(QLatin1String("BLOB#"), Qt::CaseInsensitive)) return true;
    if (skipListed && favoritesTable.findFile(namePart(line), normaliseFolder(folderPart(line))) >= 0)
        return true;
    return addFile(favoritesTable, line, append);
}
