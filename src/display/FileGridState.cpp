/*
 * Keeps the file grid's column layout and ties each grid column name to a model column, either a
 * stored table field or a column registered by FileGridColumns. current() merges the kept layout
 * with the attached grid's own state and the model's grouping and sort. apply() stores a layout,
 * pushes it to the grid and sets the model's grouping and sort from it. captureSort and
 * restoreSort carry the sort through the settings by grid column name rather than by model index.
 */
#include "FileGridState.h"

#include <algorithm>
#include <utility>

#include "components/DataGridView.h"
#include "components/FileTableModel.h"
#include "components/FileListController.h"
#include "display/FileGridColumns.h"
#include "model/KivroSettings.h"

namespace {
// The grid columns bound to a table field; the others show texts worked out per row.
const std::pair<const char*, int> kFieldColumns[] = {
    {"FileGridFileID", FileTableModel::FileIDColumn},
    {"FileGridFilename", FileTableModel::FilenameColumn},
    {"FileGridPath", FileTableModel::PathColumn},
    {"FileGridPathID", FileTableModel::PathIDColumn},
    {"FileGridSize", FileTableModel::FileSizeColumn},
    {"FileGridFRNType", FileTableModel::FRNFileTypeColumn},
    {"FileGridDate", FileTableModel::FileDateColumn},
    {"FileGridStorageMethod", FileTableModel::StorageMethodColumn},
};

// The grid columns whose texts are worked out per row, by the model column that holds them.
const std::pair<const char*, const char*> kComputedColumns[] = {
    {"FileGridIcon", FileGridColumns::IconName},
    {"FileGridFileType", FileGridColumns::TypeName},
    {"FileGridAttributes", FileGridColumns::AttributesName},
    {"FileGridDescription", FileGridColumns::DescriptionName},
    {"FileGridDimensions", FileGridColumns::DimensionsName},
};

bool hiddenByDefault(const QString& name)
{
    return name == "FileGridFileID" || name == "FileGridPathID" || name == "FileGridStorageMethod";
}
} // namespace

FileGridState::FileGridState(FileListController& controller) : controller_(controller)
{
    // Every known grid column starts in kept_ at its position in fileGridColumnNames, visible
    // unless it is one of the three hidden by default.
    const QStringList names = GridLayout::fileGridColumnNames();
    for (int i = 0; i < names.size(); ++i) {
        GridColumnLayout column;
        column.name = names[i];
        column.index = i;
        column.visible = !hiddenByDefault(names[i]);
        kept_.columns.push_back(column);
    }
}

FileTableModel& FileGridState::model() const
{
    return *controller_.model();
}

int FileGridState::modelColumn(const QString& gridColumn)
{
    for (const auto& [name, column] : kFieldColumns)
        if (gridColumn == QLatin1String(name)) return column;
    return -1;
}

QString FileGridState::gridColumn(int modelColumn)
{
    for (const auto& [name, column] : kFieldColumns)
        if (column == modelColumn) return QString::fromLatin1(name);
    return {};
}

// Stored fields map through the fixed table; worked-out columns are looked up by name in the
// model, which gives their index there. Unknown names give -1.
int FileGridState::columnFor(const QString& gridColumn) const
{
    const int field = modelColumn(gridColumn);
    if (field >= 0) return field;
    for (const auto& [name, computed] : kComputedColumns)
        if (gridColumn == QLatin1String(name)) return model().columnOf(QString::fromLatin1(computed));
    return -1;
}

QString FileGridState::gridNameOf(int column) const
{
    const QString field = gridColumn(column);
    // A table column without a grid name, including -1 for no sort, gives an empty name; only
    // columns past the table's own are checked against the worked-out names.
    if (!field.isEmpty() || column < FileTableModel::TableColumnCount) return field;
    for (const auto& [name, computed] : kComputedColumns)
        if (model().columnName(column) == QLatin1String(computed)) return QString::fromLatin1(name);
    return {};
}

GridLayout FileGridState::current() const
{
    GridLayout layout = kept_;
    // The attached grid's own state is captured over the kept layout; without a grid the kept one
    // stands as last applied.
    if (const DataGridView* grid = controller_.attachedDataGrid()) {
        layout.autoWidth = grid->autoWidth();
        grid->captureColumnLayout(layout);
    }
    const FileTableModel& m = model();
    for (GridColumnLayout& c : layout.columns) {
        const int column = columnFor(c.name);
        if (column < 0) {
            if (m.sortColumn() >= 0) c.sorted = 0; // one sorted column at a time
            continue;
        }
        c.groupIndex = m.groupIndexOf(column);
        // The sorted value is 2 for ascending, 1 for descending and 0 for any column the model
        // does not sort by.
        c.sorted = m.sortColumn() != column ? 0 : m.sortOrder() == Qt::AscendingOrder ? 2 : 1;
    }
    return layout;
}

void FileGridState::apply(const GridLayout& layout)
{
    kept_ = layout;
    for (GridColumnLayout& c : kept_.columns)
        if (c.name == QLatin1String("FileGridStorageMethod")) c.visible = false; // never shown
    controller_.setGridAutoWidth(layout.autoWidth);
    if (DataGridView* grid = controller_.attachedDataGrid()) grid->applyColumnLayout(kept_);
    int sortColumn = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    std::vector<std::pair<int, int>> groups; // level, model column
    for (GridColumnLayout& c : kept_.columns) {
        const int column = columnFor(c.name);
        if (column < 0) continue;
        // Only the first column in list order with a sort flag is used; later ones are ignored.
        if (c.sorted != 0 && sortColumn < 0) {
            sortColumn = column;
            order = c.sorted == 2 ? Qt::AscendingOrder : Qt::DescendingOrder;
        }
        if (c.groupIndex >= 0) groups.emplace_back(c.groupIndex, column);
    }
    // Grouping follows groupIndex, not list order: Path at level 0 and Date at level 1 give the
    // grouping [Path, Date] wherever they stand in the list.
    std::sort(groups.begin(), groups.end());
    QList<int> grouping;
    for (const auto& g : groups)
        grouping.append(g.second);
    // Grouping is set before sorting; with no sorted column the model is sorted by -1, as
    // removeSort does.
    model().setGroupColumns(grouping);
    model().sort(sortColumn, order);
}

void FileGridState::captureSort(KivroSettings& settings) const
{
    const FileTableModel& m = model();
    settings.NoCacheSortColumn = gridNameOf(m.sortColumn());
    // With no sort column the name is empty and the direction is stored as ascending.
    settings.NoCacheSortAscending =
        settings.NoCacheSortColumn.isEmpty() || m.sortOrder() == Qt::AscendingOrder;
    settings.SortValid = true;
}

void FileGridState::restoreSort(const KivroSettings& settings)
{
    if (!settings.SortValid) return;
    // A name that is empty or no longer known maps to -1, which removes the sort like removeSort.
    model().sort(columnFor(settings.NoCacheSortColumn),
                 settings.NoCacheSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void FileGridState::removeSort()
{
    model().sort(-1);
}
