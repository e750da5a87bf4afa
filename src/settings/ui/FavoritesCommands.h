#pragma once

#include <functional>

#include <QObject>
#include <QStringList>

class DisplayEngine;
class QAction;
class QWidget;

// The commands of the Favorites Lists as the "Files" page offers them: the "File.." menu (save,
// save as, new, open, merge, delete), adding the selected files, moving, removing, cleaning and
// clearing the entries of the current list, and their enabled states.
class FavoritesCommands : public QObject
{
    Q_OBJECT
public:
    FavoritesCommands(DisplayEngine& engine, QWidget* window);

    // The "File.." menu.
    QAction* actSaveBookmarkFile = nullptr;
    QAction* actSaveBookmarkFileAs = nullptr;
    QAction* actNewBookmarkFile = nullptr;
    QAction* actOpenBookmarkFile = nullptr;
    QAction* actMergeBookmarkFile = nullptr;
    QAction* actDeleteBookmarkFile = nullptr;
    // The list's entries.
    QAction* actBookmark = nullptr; // add the selected files
    QAction* actBookmarkUp = nullptr;
    QAction* actBookmarkDown = nullptr;
    QAction* actRemoveBookmark = nullptr;
    QAction* actUpdate = nullptr;
    QAction* actClearAll = nullptr;

    // "Open Favorites List..." and "Merge Favorites List with...": the chosen file, empty when
    // cancelled. The default is the desktop's open dialog with the list types.
    std::function<QString()> chooseListFile;
    // The save dialog of "Save Favorites List as...".
    std::function<QString(const QString& proposed)> chooseSaveFile;
    // The list, its entries or the source changed: the page refreshes the box, the caption and
    // the shown file.
    std::function<void()> onListChanged;

    static QString openDialogFilter();

    // Enables the commands by the selection and the list (the favorites part of the command
    // states).
    void updateStatus();
    // With nothing selected: the task beep and "You have not selected any files!"; false.
    bool checkHasSelection(bool has);
    // The displayed file when fewer than two rows are selected (and preferCurrent), else the full
    // names of the selected files in display order.
    QStringList selectionToStringList(bool preferCurrent);
    // Enables "Delete Current Favorites List" for the current list.
    void popBookmarkFilePopup();

    void addSelected();
    void moveSelected(bool up);
    void removeSelected();
    void updateList();
    void clearAll();
    void openList();
    void mergeList();
    void saveList();
    void saveListAs();
    void newList();
    void deleteList();

private:
    QAction* action(const QString& text, std::function<void()> run);
    bool favoritesMode() const;
    void changed();
    void unloadForDialog();

    DisplayEngine& engine_;
    QWidget* window_;
};
