/*
 * Fills the file display and file sorting menus from the FileListController's current state and
 * turns a chosen item into a call. fillDisplayMenu hands the chosen ThumbnailPreset to the
 * caller's callback, while fillSortMenu sorts the controller's FileTableModel itself, refreshes
 * the controller and then runs the caller's callback. Both clear the menu first and put their
 * radio items in a QActionGroup owned by the menu, so they can be called again each time the menu
 * opens. The column items of the sort menu use toggleSort, which reverses the order only for the
 * column already sorted ascending.
 */
#include "FileViewMenus.h"

#include <QActionGroup>
#include <QMenu>

#include "components/FileListController.h"
#include "components/FileTableModel.h"

void FileViewMenus::fillDisplayMenu(QMenu& menu, const FileListController& controller,
                                    std::function<void(ThumbnailPreset)> choose)
{
    using enum ThumbnailPreset;
    static const std::pair<const char*, ThumbnailPreset> items[] = {
        {"Filenames", FileNames},        {"Small Thumbs", SmallThumbs},  {"Thumbnails", Thumbnails},
        {"Large Thumbnails", BigThumbs}, {"Huge Thumbnails", FilmStrip}, {"Full Details", Details}};
    menu.clear();
    auto* group = new QActionGroup(&menu);
    // The thumbnail layouts are enabled only while a thumbnail grid is attached; Details stays
    // enabled either way.
    const bool thumbnails = controller.attachedThumbnailGrid() != nullptr;
    for (const auto& [text, preset] : items) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setCheckable(true);
        action->setActionGroup(group);
        action->setChecked(controller.fileDisplayMode() == preset);
        action->setEnabled(preset == Details || thumbnails);
        // The preset is captured by value, so each action reports its own layout; a null choose
        // makes the item do nothing.
        QObject::connect(action, &QAction::triggered, &menu, [choose, p = preset] {
            if (choose) choose(p);
        });
    }
}

void FileViewMenus::toggleSort(FileListController& controller, int column)
{
    FileTableModel& model = *controller.model();
    // Example: column 2 sorted ascending becomes descending; column 2 descending, or any other
    // column sorted, becomes ascending.
    const bool wasUp = model.sortColumn() == column && model.sortOrder() == Qt::AscendingOrder;
    model.sort(column, wasUp ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FileViewMenus::fillSortMenu(QMenu& menu, FileListController& controller, SourceMode mode,
                                 std::function<void()> sorted)
{
    FileTableModel& model = *controller.model();
    menu.clear();
    auto* group = new QActionGroup(&menu);
    QList<int> columns = {FileTableModel::FilenameColumn};
    if (mode != SourceMode::Folder) columns << FileTableModel::PathColumn;
    columns << FileTableModel::FileSizeColumn << model.columnOf(QStringLiteral("WindowsType"))
            << FileTableModel::FileDateColumn;
    // Every choice refreshes the controller and scrolls to the current file before the caller's
    // sorted callback. The controller is captured by reference, so it must outlive the menu's
    // actions.
    auto after = [&controller, sorted] {
        controller.Refresh(true);
        controller.makeCurrentVisible();
        if (sorted) sorted();
    };
    for (int column : columns) {
        // Negative columns get no item; columnOf's result is the only entry that is not a fixed
        // constant.
        if (column < 0) continue;
        QAction* action = menu.addAction("Sort by " + model.caption(column));
        action->setCheckable(true);
        action->setActionGroup(group);
        action->setChecked(model.sortColumn() == column);
        QObject::connect(action, &QAction::triggered, &menu, [&controller, column, after] {
            toggleSort(controller, column);
            after();
        });
    }
    QAction* none = menu.addAction(mode == SourceMode::Folder ? QStringLiteral("No Sorting")
                                                              : QStringLiteral("Sort by Bookmark Order"));
    none->setCheckable(true);
    none->setActionGroup(group);
    none->setChecked(model.sortColumn() < 0);
    QObject::connect(none, &QAction::triggered, &menu, [&model, after] {
        // Column -1 removes the column sort, which the items below treat as the unsorted state.
        model.sort(-1);
        after();
    });
    menu.addSeparator();
    QAction* ascending = menu.addAction(QStringLiteral("Ascending"));
    ascending->setCheckable(true);
    // Checked while unsorted but then disabled. Triggering it reverses whatever order the model
    // has, so it works as an order toggle rather than forcing ascending.
    ascending->setChecked(model.sortColumn() < 0 || model.sortOrder() == Qt::AscendingOrder);
    ascending->setEnabled(model.sortColumn() >= 0);
    QObject::connect(ascending, &QAction::triggered, &menu, [&model, after] {
        model.sort(model.sortColumn(),
                   model.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
        after();
    });
}
