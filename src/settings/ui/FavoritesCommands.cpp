/*
 * Creates the Favorites commands as QActions owned by the window. Each command works on the
 * engine's favorites list, the file grid's controller and the display. Commands that open a dialog
 * first unload the shown file, and the longer list operations run under a wait cursor. Every
 * command ends in changed(), which resets the enabled state of the list-editing actions and calls
 * onListChanged. popBookmarkFilePopup sets the "Delete Current Favorites List" action separately.
 * The file pickers are replaceable members, and the engine's own save-name prompt is routed
 * through this object.
 */
#include "FavoritesCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QWidget>

#include "display/DisplayEngine.h"

namespace {
// The hourglass for the length of a command.
struct WaitCursor
{
    // The override cursor is restored when the object leaves scope, even on an exception; Qt
    // stacks override cursors, so each set is paired with one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// The window is the parent QObject, so these actions are destroyed along with the window.
FavoritesCommands::FavoritesCommands(DisplayEngine& engine, QWidget* window)
    : QObject(window), engine_(engine), window_(window)
{
    // Each action runs its lambda on triggered; the caption is also its menu text.
    actSaveBookmarkFile = action("Save Favorites List", [this] { saveList(); });
    actSaveBookmarkFileAs = action("Save Favorites List as...", [this] { saveListAs(); });
    actNewBookmarkFile = action("New Favorites List", [this] { newList(); });
    actOpenBookmarkFile = action("Open Favorites List...", [this] { openList(); });
    actMergeBookmarkFile = action("Merge Favorites List with...", [this] { mergeList(); });
    actDeleteBookmarkFile = action("Delete Current Favorites List", [this] { deleteList(); });
    actBookmark = action("Add to Favorites", [this] { addSelected(); });
    actBookmarkUp = action("Move Item Up", [this] { moveSelected(true); });
    actBookmarkDown = action("Move Item Down", [this] { moveSelected(false); });
    actRemoveBookmark = action("Remove from Favorites", [this] { removeSelected(); });
    actUpdate = action("Update Favorites List", [this] { updateList(); });
    actClearAll = action("Clear All Favorites", [this] { clearAll(); });

    // The open picker starts in the engine's data folder.
    chooseListFile = [this] {
        return QFileDialog::getOpenFileName(window_, "Please browse for your Favorites List",
                                            engine_.folders.folder(DataFolders::DataFolder),
                                            openDialogFilter());
    };
    chooseSaveFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(window_, "Please choose a filename for your Favorites List",
                                            proposed, "Favorites List (*.fvt)");
    };
    // Any save-as prompt raised by the favorites unloads the shown file first, then asks
    // chooseSaveFile; if chooseSaveFile is empty, the answer is empty.
    engine_.favorites.chooseSaveFileName = [this](const QString& proposed) {
        unloadForDialog();
        return chooseSaveFile ? chooseSaveFile(proposed) : QString();
    };
}

QString FavoritesCommands::openDialogFilter()
{
    // The desktop's dialogs take the patterns between the brackets, separated by blanks.
    return QStringLiteral("Favorites List (*.fvt);;Bookmark File (*.bkmk *.bmk);;WinAmp PlayList ( *.m3u );;"
                          "Playlist File (*.ppl)");
}

QAction* FavoritesCommands::action(const QString& text, std::function<void()> run)
{
    auto* a = new QAction(text, this);
    // run is moved into the slot, and triggered's checked argument is ignored.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

bool FavoritesCommands::favoritesMode() const
{
    // Every source mode except Folder counts as favorites mode.
    return engine_.settings.Mode != SourceMode::Folder;
}

void FavoritesCommands::changed()
{
    // The actions are updated before onListChanged, so listeners already see the new enabled
    // states.
    updateStatus();
    if (onListChanged) onListChanged();
}

void FavoritesCommands::unloadForDialog()
{
    // The shown file (a playing video) waits while the user answers.
    engine_.display.unloadDisplayedImage();
}

void FavoritesCommands::updateStatus()
{
    FileListController& c = engine_.controller;
    const bool favorites = favoritesMode();
    const int selected = c.selectedFileCount();
    int position = -1;
    // The position is the number of file rows before the single selected node, which makes it
    // 0-based; it stays -1 unless exactly one file is selected.
    if (selected == 1) position = c.model()->fileRowsBefore(c.selectedNode(0));
    const int files = c.recordCount();
    // With 5 files, position 0 disables "Move Item Up" and enables "Move Item Down"; position 4
    // disables down, since 4 < 4 is false.
    actBookmarkUp->setEnabled(favorites && selected == 1 && position > 0);
    actBookmarkDown->setEnabled(favorites && selected == 1 && position >= 0 && position < files - 1);
    actRemoveBookmark->setEnabled(favorites && selected > 0);
    actUpdate->setEnabled(favorites && files > 0);
    actClearAll->setEnabled(favorites && files > 0);
}

bool FavoritesCommands::checkHasSelection(bool has)
{
    // If there is no selection, the user gets a beep and a warning, and the caller is expected to
    // stop.
    if (has) return true;
    engine_.taskBeep();
    engine_.messages.warn("You have not selected any files!");
    return false;
}

QStringList FavoritesCommands::selectionToStringList(bool preferCurrent)
{
    FileListController& c = engine_.controller;
    const int selected = c.selectedFileCount();
    const QString displayed = engine_.display.CurrentFile().fullFilename;
    // With fewer than two files selected, the displayed file wins, even when a different single
    // row is selected; two or more selected rows always use the selection.
    if (preferCurrent && !displayed.isEmpty() && selected < 2) return {displayed};
    QStringList names;
    for (int i = 0; i < selected; ++i)
        names << c.nodeFullFilename(c.selectedNode(i));
    return names;
}

void FavoritesCommands::popBookmarkFilePopup()
{
    actDeleteBookmarkFile->setEnabled(engine_.favorites.canDeleteCurrentList());
}

void FavoritesCommands::addSelected()
{
    const QStringList names = selectionToStringList(true);
    if (!checkHasSelection(!names.isEmpty())) return;
    // Added in folder mode before the list was ever read: read it first, so saving keeps it.
    if (!engine_.favorites.isListRead()) engine_.favorites.chooseStartupList();
    {
        WaitCursor wait;
        // The wait cursor lasts only for addFiles, not for the refresh in changed().
        engine_.favorites.addFiles(names);
    }
    changed();
}

void FavoritesCommands::moveSelected(bool up)
{
    FileListController& c = engine_.controller;
    FileTableModel& model = *c.model();
    // Moves are in list order: a sorted or grouped grid shows that order first.
    if (model.sortColumn() >= 0 || model.groupColumnCount() > 0) {
        model.sort(-1);
        model.clearGrouping();
        c.Refresh(true);
    }
    if (!c.hasSelection()) return;
    // With one file selected, its key is used; otherwise the key of the focused row is used.
    const int key = c.selectedFileCount() == 1 ? c.selectedFileKey(0).value : c.focusedKeyId();
    FileTable& table = engine_.tables.favoritesTable;
    // The key is located in the favorites table first, because moveFavorite moves the table's
    // current record.
    if (key >= 0 && table.locateKey(key) && engine_.tables.moveFavorite(up)) {
        c.gotoKeyId(table.at(table.currentIndex()).keyId); // the moved file stays focused
        // An empty name reloads the current file after the move.
        engine_.display.loadFile(QString(), LoadMode::Show);
    }
    // The list is marked changed even when the key was not found or the move did nothing.
    engine_.favorites.setBookmarkFileChanged(true);
    changed();
}

void FavoritesCommands::removeSelected()
{
    FileListController& c = engine_.controller;
    if (!checkHasSelection(c.hasSelection())) return;
    QList<int> keys;
    const int selected = c.selectedFileCount();
    for (int i = 0; i < selected; ++i)
        if (const Fallible<int> key = c.selectedFileKey(i)) keys << key.value;
    // The row to focus next is taken before removal, while the focused node still exists.
    const int next = c.nodeKeyId(c.nearestUnselectedNode(c.focusedNode()));
    unloadForDialog();
    {
        WaitCursor wait;
        engine_.favorites.removeFiles(keys);
    }
    c.Refresh(true);
    // If there is no next row, or it is gone after the refresh, focus falls back to the first
    // file.
    if (next < 0 || !c.gotoKeyId(next)) c.firstFile(true);
    engine_.display.loadFile(QString(), LoadMode::Show);
    changed();
}

void FavoritesCommands::updateList()
{
    {
        WaitCursor wait;
        engine_.favorites.updateList();
    }
    engine_.display.loadFile(QString(), LoadMode::Show);
    changed();
}

void FavoritesCommands::clearAll()
{
    // If clearAll returns false, nothing else happens, not even changed().
    if (!engine_.favorites.clearAll()) return;
    engine_.display.clearCurrentFile();
    changed();
}

void FavoritesCommands::openList()
{
    // Declining the prompt to save unsaved changes cancels the open.
    if (!engine_.favorites.promptToSaveBookmarkFileChanges()) return;
    unloadForDialog();
    const QString file = chooseListFile ? chooseListFile() : QString();
    // A cancelled pick loads nothing, but changed() still runs.
    if (!file.isEmpty()) engine_.favorites.loadBookmarkFile(file);
    changed();
}

void FavoritesCommands::mergeList()
{
    // Unlike openList, there is no save prompt, because the current list stays open and is merged
    // into.
    unloadForDialog();
    const QString file = chooseListFile ? chooseListFile() : QString();
    if (!file.isEmpty()) engine_.favorites.mergeList(file);
    changed();
}

void FavoritesCommands::saveList()
{
    // Saves under the current list's own file name.
    engine_.favorites.saveBookmarkFile(engine_.favorites.getCurrentBookmarkListFilename());
    changed();
}

void FavoritesCommands::saveListAs()
{
    engine_.favorites.saveBookmarkFileAs(QString());
    changed();
}

void FavoritesCommands::newList()
{
    // The display is cleared only when newList reports that a new list was started.
    if (engine_.favorites.newList()) engine_.display.clearCurrentFile();
    changed();
}

void FavoritesCommands::deleteList()
{
    engine_.favorites.deleteCurrentList();
    changed();
}
