/*
 * Keeps the box's items, most recent first, and the selected index. It maps the default-list text
 * to the file FileTables names and sends opening, saving and deleting through
 * cmbBookmarkFileChange and promptToSaveBookmarkFileChanges. changedName_ records which list has
 * unsaved changes; it is set from the tables' bookmarkFileChanged signal or directly.
 * addToBookmarkListAndPosition raises rearranging_ so that the change handler, if reached while
 * items move, does nothing. Each callback is checked before it is called, since any may be unset.
 */
#include "FavoritesLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogue/FileTables.h"
#include "platform/DirectoryListing.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"

namespace {
// Sets a flag for the lifetime of a scope, also when it is left early.
class FlagGuard
{
public:
    // Holds a reference, so the flag must outlive the guard; the destructor clears it on every way
    // out of the scope.
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }

private:
    bool& flag_;
};
} // namespace

FavoritesLists::FavoritesLists(FileTables& tables, MessageService& messages, QObject* parent)
    : QObject(parent), db_(tables), messages_(messages)
{
    // Each change report from the tables marks the current list as changed, or clears the mark.
    connect(&db_, &FileTables::bookmarkFileChanged, this, &FavoritesLists::setBookmarkFileChanged);
}

QString FavoritesLists::defaultListText()
{
    return QStringLiteral("<Default Favorites List>");
}

QString FavoritesLists::newListText()
{
    return QStringLiteral("<New Favorites List>");
}

void FavoritesLists::setProgramFolder(const QString& folder)
{
    programFolder_ = folder;
    // Adds a trailing slash so file names can be appended directly, e.g. "/opt/app" becomes
    // "/opt/app/"; an empty folder stays empty.
    if (!programFolder_.isEmpty() && !programFolder_.endsWith(u'/')) programFolder_ += u'/';
}

QString FavoritesLists::resolved(const QString& name) const
{
    // Only the exact default text is mapped; any other item is taken as a full file name.
    return name == defaultListText() ? db_.defaultListFile() : name;
}

bool FavoritesLists::isDefault(const QString& name) const
{
    // Also true for a full name equal to the default file, but only when a data folder is set.
    return name == defaultListText() ||
           (!db_.dataFolder().isEmpty() && resolved(name) == db_.defaultListFile());
}

bool FavoritesLists::sameList(const QString& a, const QString& b) const
{
    // Compares after resolving, so the default text and the default file's full name count as one
    // list.
    return resolved(a) == resolved(b);
}

// Gives -1 for a missing or unreadable file; it reads the file again only when its size or
// modification time differs from the cached entry.
int FavoritesLists::lineCount(const QString& fileName) const
{
    const QFileInfo info(fileName);
    if (!info.isFile()) return -1;
    // operator[] creates an entry with size -1 on first use, which no real size matches, so the
    // first call always reads the file.
    CountCache& c = counts_[fileName];
    if (c.size != info.size() || c.time != info.lastModified()) {
        QStringList lines;
        if (!TextFile::readLines(fileName, lines)) {
            // A failed read drops the entry so no stale count stays behind.
            counts_.remove(fileName);
            return -1;
        }
        c = {info.lastModified(), info.size(), int(lines.size())};
    }
    return c.lines;
}

QString FavoritesLists::itemText(int index) const
{
    if (index < 0 || index >= items_.size()) return {};
    const QString& item = items_.at(index);
    if (item == newListText()) return item;
    // Example: "/data/My.Trips.fvt" with 12 lines shows as "My.Trips (12)"; completeBaseName drops
    // only the last suffix.
    QString text = isDefault(item) ? defaultListText() : QFileInfo(item).completeBaseName();
    const int lines = lineCount(resolved(item));
    if (lines >= 0) text += QStringLiteral(" (%1)").arg(lines);
    return text;
}

QString FavoritesLists::getCurrentBookmarkListFilename() const
{
    // An out-of-range selection, such as -1 for an empty box, falls back to the default list.
    const QString item =
        selected_ >= 0 && selected_ < items_.size() ? items_.at(selected_) : defaultListText();
    return resolved(item);
}

void FavoritesLists::setBookmarkFileChanged(bool changed)
{
    // Stores the resolved name, so later sameList checks match whether the item was the default
    // text or a full name.
    changedName_ = changed ? getCurrentBookmarkListFilename() : QString();
}

void FavoritesLists::addToBookmarkListAndPosition(const QString& name)
{
    if (name.isEmpty()) return;
    {
        // While the guard lives, cmbBookmarkFileChange returns at once, so reordering cannot start
        // a load; the signal is emitted only after the guard ends.
        FlagGuard guard(rearranging_);
        items_.removeAll(newListText());
        // Every item naming the same list is removed before the name is prepended, so each list
        // appears once and the new top is selected.
        items_.removeIf([&](const QString& item) { return sameList(item, name); });
        items_.prepend(name);
        selected_ = 0;
    }
    Q_EMIT itemsChanged();
}

bool FavoritesLists::loadBookmarkFile(const QString& name)
{
    // Puts the name on top and selects it, then loads it the same way as a pick in the box.
    addToBookmarkListAndPosition(name);
    return cmbBookmarkFileChange();
}

bool FavoritesLists::chooseItem(int index)
{
    if (index < 0 || index >= items_.size()) return false;
    selected_ = index;
    return cmbBookmarkFileChange();
}

bool FavoritesLists::cmbBookmarkFileChange()
{
    // Changes made while items are rearranged, or before the start-up settings are applied, are
    // ignored.
    if (rearranging_ || !settingsApplied_) return false;
    const QString chosen =
        selected_ >= 0 && selected_ < items_.size() ? items_.at(selected_) : defaultListText();
    // The placeholder has no file to load, and the list holding the unsaved changes is not read
    // again.
    if (chosen == newListText() || (!changedName_.isEmpty() && sameList(chosen, changedName_))) return false;
    if (stopPreview) stopPreview();
    // If saving is declined or fails, the changed list goes back on top and is selected again,
    // keeping the box in step with the table.
    if (!promptToSaveBookmarkFileChanges()) {
        addToBookmarkListAndPosition(changedName_);
        return false;
    }
    addToBookmarkListAndPosition(chosen);
    const bool ok = db_.loadFavoritesFile(resolved(chosen), false);
    // Set whatever the load returned.
    listRead_ = true;
    if (listLoaded) listLoaded();
    return ok;
}

bool FavoritesLists::promptToSaveBookmarkFileChanges()
{
    // Outside configuration mode, or with nothing changed, nothing is saved and the caller may go
    // on.
    if (!configurationMode_ || changedName_.isEmpty()) return true;
    // A new list has no file yet, so it goes through the save-as dialog.
    if (changedName_ == newListText()) return saveBookmarkFileAs(changedName_);
    return saveBookmarkFile(changedName_);
}

bool FavoritesLists::saveBookmarkFile(const QString& name)
{
    // The placeholder cannot be written as it stands; save-as runs, and this call gives false
    // whatever save-as does.
    if (name == newListText()) {
        saveBookmarkFileAs(name);
        return false;
    }
    if (!db_.saveFavoritesFile(resolved(name))) {
        // The warning names the changed list when there is one, else the resolved file.
        const QString shown = changedName_.isEmpty() ? resolved(name) : changedName_;
        messages_.warn("An error was encountered saving the file, " + shown + ".");
        return false;
    }
    setBookmarkFileChanged(false);
    return true;
}

QString FavoritesLists::freeListName() const
{
    const QString folder = db_.dataFolder();
    QString name = folder + QStringLiteral("FavoritesList.fvt");
    // Tries numbers from 2 up: with "FavoritesList.fvt" and "FavoritesList 2.fvt" taken, it gives
    // "FavoritesList 3.fvt".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder + QStringLiteral("FavoritesList %1.fvt").arg(n);
    return name;
}

bool FavoritesLists::saveBookmarkFileAs(const QString& name)
{
    const QString start = name.isEmpty() ? getCurrentBookmarkListFilename() : name;
    // The placeholder proposes a free name in the data folder; any other name is proposed as its
    // resolved file.
    const QString proposed = start == newListText() ? freeListName() : resolved(start);
    if (!chooseSaveFileName) return false;
    QString chosen = chooseSaveFileName(proposed);
    if (chosen.isEmpty()) return false;
    // A name without a suffix gets ".fvt", e.g. "Trips" becomes "Trips.fvt"; the overwrite check
    // then runs on that final name.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".fvt");
    if (QFileInfo::exists(chosen)) {
        const auto answer = messages_.show(
            MessageService::Confirmation, "Are you sure you want to overwrite the file, " + chosen + "?",
            MessageService::Buttons(MessageService::Yes) | MessageService::No | MessageService::Cancel);
        // No and Cancel both abandon the save.
        if (answer != MessageService::Yes) return false;
    }
    // Put on top before writing, so the box shows the new name whether or not the write succeeds.
    addToBookmarkListAndPosition(chosen);
    return saveBookmarkFile(chosen);
}

bool FavoritesLists::openList(const QString& fileName)
{
    // Pending changes are saved or declined first; declining cancels the open.
    if (!promptToSaveBookmarkFileChanges()) return false;
    return loadBookmarkFile(fileName);
}

bool FavoritesLists::mergeList(const QString& fileName)
{
    // Reads with the second argument true, unlike loading a list; on success the current list
    // counts as changed, since its file no longer matches the table.
    if (!db_.loadFavoritesFile(fileName, true)) return false;
    setBookmarkFileChanged(true);
    if (refreshController) refreshController();
    return true;
}

bool FavoritesLists::newList()
{
    if (!promptToSaveBookmarkFileChanges()) return false;
    // Selects the placeholder and empties the table; the empty list counts as unchanged.
    addToBookmarkListAndPosition(newListText());
    db_.clearTable(db_.favoritesTable);
    listRead_ = true;
    setBookmarkFileChanged(false);
    if (refreshController) refreshController();
    return true;
}

bool FavoritesLists::canDeleteCurrentList() const
{
    const QString current = getCurrentBookmarkListFilename();
    return current != newListText() && !isDefault(current);
}

bool FavoritesLists::deleteCurrentList()
{
    // Neither the placeholder nor the default list can be deleted.
    if (!canDeleteCurrentList()) return false;
    const QString current = getCurrentBookmarkListFilename();
    // The item leaves the box and the first remaining item is selected before the file is removed.
    items_.removeAt(selected_);
    selected_ = items_.isEmpty() ? -1 : 0;
    Q_EMIT itemsChanged();
    if (!QFile::remove(current)) return false;
    // Its unsaved changes went with it; saving them would bring the file back.
    if (sameList(changedName_, current)) setBookmarkFileChanged(false);
    // An emptied box starts a new list; otherwise the top item is loaded.
    if (items_.isEmpty()) return newList();
    return chooseItem(0);
}

bool FavoritesLists::clearAll()
{
    // Only a table with more than 30 rows asks for confirmation first.
    if (db_.favoritesTable.count() > 30) {
        const auto answer =
            messages_.show(MessageService::Confirmation,
                           QStringLiteral("Are you sure you want to clear all the items in your "
                                          "Favorites List?"),
                           MessageService::Buttons(MessageService::Ok) | MessageService::Cancel);
        if (answer != MessageService::Ok) return false;
    }
    // Marked changed before clearing, so the emptied table can later be saved over the file.
    setBookmarkFileChanged(true);
    db_.clearTable(db_.favoritesTable);
    if (refreshController) refreshController();
    return true;
}

int FavoritesLists::updateList()
{
    const int removed = db_.removeMissingFavorites();
    if (refreshController) refreshController();
    return removed;
}

namespace {
FileRecord recordOf(const QString& fullName)
{
    FileRecord r;
    r.fileId = r.pathId = r.storageMethod = -5;
    r.fullFilename = fullName;
    r.filename = FileTables::namePart(fullName);
    r.path = FileTables::folderPart(fullName);
    return r;
}
} // namespace

int FavoritesLists::addFiles(const QStringList& fullNames)
{
    int handled = 0;
    for (const QString& name : fullNames) {
        // The third argument true puts each file through the format question; a false result stops
        // the loop, and later names are not added.
        if (!db_.addToFavorites(recordOf(name), -1, true)) break;
        ++handled;
    }
    if (refreshController) refreshController();
    messages_.beep();
    return handled;
}

int FavoritesLists::removeFiles(const QList<int>& keys)
{
    int removed = 0;
    for (int key : keys) {
        if (!db_.removeFavorite(key)) break;
        ++removed;
    }
    messages_.beep();
    return removed;
}

bool FavoritesLists::doBookmarksStrings(const QStringList& names, int positionKey)
{
    bool ok = true;
    for (const QString& name : names) {
        DirEntry entry;
        // A folder adds only its direct entries, skipping sub-folders and hidden and system files,
        // and passes false so no format question is asked.
        if (DirectoryListing::stat(name, entry) && entry.isDir) {
            std::vector<DirEntry> files;
            DirectoryListing::list(name, files);
            const QString folder = name.endsWith(u'/') ? name : name + u'/';
            for (const DirEntry& f : files) {
                if (f.isDir || f.isHidden || f.isSystem) continue;
                // The first refused file ends this folder; the check below then ends all remaining
                // names.
                if (!(ok = db_.addToFavorites(recordOf(folder + f.name), positionKey, false))) break;
            }
        } else {
            // Only a dropped file marks the list changed here.
            setBookmarkFileChanged(true);
            ok = db_.addToFavorites(recordOf(name), positionKey, true);
        }
        if (!ok) break;
    }
    if (refreshController) refreshController();
    return ok;
}

bool FavoritesLists::readKnownLists()
{
    QStringList lines;
    if (!TextFile::readLines(db_.dataFolder() + QStringLiteral("bkmklist.dat"), lines)) return false;
    // Blank lines are dropped so the box holds no empty items.
    lines.removeAll(QString());
    items_ = lines;
    selected_ = items_.isEmpty() ? -1 : 0;
    Q_EMIT itemsChanged();
    return true;
}

bool FavoritesLists::writeKnownLists() const
{
    return TextFile::writeLines(db_.dataFolder() + QStringLiteral("bkmklist.dat"), items_);
}

bool FavoritesLists::setToDefaultBookmark()
{
    // Item 0 is skipped; chooseStartupList calls this after finding that item 0's file is missing
    // and it is not the default list. With no match the selection is left as it was.
    for (int i = 1; i < items_.size(); ++i) {
        if (isDefault(items_.at(i))) {
            selected_ = i;
            return true;
        }
    }
    return false;
}

bool FavoritesLists::chooseStartupList()
{
    // An empty box (first run) starts on the default list.
    if (items_.isEmpty()) addToBookmarkListAndPosition(db_.defaultListFile());
    const QString top = items_.front();
    selected_ = 0;
    // A top item whose file is gone falls back to a default-list item further down, if there is
    // one; otherwise item 0 stays selected.
    if (!QFileInfo(resolved(top)).isFile() && !isDefault(top)) setToDefaultBookmark();
    return cmbBookmarkFileChange();
}

QString FavoritesLists::bgMusicFile() const
{
    return db_.dataFolder() + QStringLiteral("BackgroundMusic.fvt");
}

QStringList FavoritesLists::loadBgMusicFile() const
{
    QStringList lines;
    TextFile::readLines(bgMusicFile(), lines);
    const QString fallback = programFolder_ + QStringLiteral("Background.mp3");
    // With no lines read, a "Background.mp3" in the program folder is used when it exists.
    if (lines.isEmpty() && QFileInfo::exists(fallback)) lines << fallback;
    return lines;
}

bool FavoritesLists::saveBgMusicFile(const QStringList& lines) const
{
    return TextFile::writeLines(bgMusicFile(), lines);
}

std::optional<QStringList> FavoritesLists::checkBookmarksModeForBgMusicFile()
{
    const QString current = getCurrentBookmarkListFilename();
    if (!sameList(current, bgMusicFile())) return std::nullopt;
    // Unsaved edits to the music list are written before its lines are read, so the lines match
    // the table.
    saveBookmarkFile(current);
    return loadBgMusicFile();
}

bool FavoritesLists::reloadBgMusicList()
{
    const QString current = getCurrentBookmarkListFilename();
    // The && skips loading unless the music list is the current one.
    return sameList(current, bgMusicFile()) && db_.loadFavoritesFile(current, false);
}
