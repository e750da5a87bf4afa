/*
 * Wraps a QItemSelectionModel over the model and answers focus and selection questions in model
 * terms, counting only file rows when the list has group columns. Selected keys are cached in
 * display order; selectionChanged, a reset and markStale only set a stale flag, selectedNode
 * rebuilds when it finds the flag set, and the counting queries rebuild every time. Around a model
 * reset the focused and selected keys are saved just before it and looked up again in the new rows
 * afterwards.
 */
#include "FileSelection.h"

#include <algorithm>
#include <vector>

#include "components/FileTableModel.h"

FileSelection::FileSelection(FileTableModel& model) : model_(model), selection_(&model)
{
    // The selection model is the context object, so these connections end with it.
    QObject::connect(&model_, &QAbstractItemModel::modelAboutToBeReset, &selection_,
                     [this] { rememberSelection(); });
    // Connected after the selection model's own handler, which empties the selection first.
    QObject::connect(&model_, &QAbstractItemModel::modelReset, &selection_, [this] { restoreSelection(); });
    QObject::connect(&selection_, &QItemSelectionModel::selectionChanged, &selection_,
                     [this] { selectedIDsStale_ = true; });
}

QModelIndex FileSelection::focusedNode() const
{
    const QModelIndex current = selection_.currentIndex();
    // Any column of the current index is reported as its column-0 row.
    return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

QModelIndex FileSelection::focusedFileNode() const
{
    const QModelIndex f = focusedNode();
    return model_.isGroupRow(f) ? QModelIndex() : f;
}

void FileSelection::focusRow(const QModelIndex& row)
{
    if (row.isValid())
        selection_.setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool FileSelection::isSelected(const QModelIndex& row) const
{
    // A row counts as selected only when the selection covers every column of it.
    return selection_.isRowSelected(row.row(), row.parent());
}

void FileSelection::rebuildSelectedIDs()
{
    QModelIndexList rows = selection_.selectedRows();
    std::vector<std::pair<int, int>> ordered; // display position, key
    ordered.reserve(size_t(rows.size()));
    for (const QModelIndex& r : rows)
        if (const int key = model_.keyOf(r); key >= 0) ordered.emplace_back(model_.absoluteIndex(r), key);
    std::sort(ordered.begin(), ordered.end());
    selectedIDs_.clear();
    selectedIDs_.reserve(qsizetype(ordered.size()));
    for (const auto& [position, key] : ordered)
        selectedIDs_.append(key);
    selectedIDsStale_ = false;
}

int FileSelection::selectedCount()
{
    // Without group columns the selected rows are counted directly; with them a rebuild leaves the
    // group rows out.
    if (model_.groupColumnCount() == 0) return int(selection_.selectedRows().size());
    rebuildSelectedIDs();
    return int(selectedIDs_.size());
}

int FileSelection::selectedFileCount()
{
    rebuildSelectedIDs();
    return int(selectedIDs_.size());
}

QModelIndex FileSelection::selectedNode(int i)
{
    // Rebuilt only when stale; an i outside the cache gives an invalid row.
    if (selectedIDsStale_) rebuildSelectedIDs();
    if (i < 0 || i >= selectedIDs_.size()) return {};
    return model_.findKey(selectedIDs_.at(i));
}

Fallible<int> FileSelection::selectedFileKey(int i)
{
    const QModelIndex row = selectedNode(i);
    if (!row.isValid()) return Fallible<int>::failure(QStringLiteral("Node not found!"));
    return {model_.keyOf(row), {}};
}

bool FileSelection::hasSelection()
{
    const QModelIndexList rows = selection_.selectedRows();
    // With exactly one selected row the answer rests on whether the focused row is a group row.
    if (rows.size() == 1) return !model_.isGroupRow(focusedNode());
    if (model_.groupColumnCount() == 0) return !rows.isEmpty();
    rebuildSelectedIDs();
    return !selectedIDs_.isEmpty();
}

bool FileSelection::hasMultipleSelection()
{
    const QModelIndexList rows = selection_.selectedRows();
    if (model_.groupColumnCount() == 0) return rows.size() > 1;
    int files = 0;
    for (const QModelIndex& r : rows)
        if (!model_.isGroupRow(r) && ++files > 1) return true;
    return false;
}

void FileSelection::clearSelection()
{
    selection_.clearSelection();
}

void FileSelection::selectAll()
{
    const int lastColumn = model_.columnCount() - 1;
    QItemSelection all;
    auto addChildren = [&](const QModelIndex& parent) {
        const int n = model_.rowCount(parent);
        if (n > 0)
            all.append(
                QItemSelectionRange(model_.index(0, 0, parent), model_.index(n - 1, lastColumn, parent)));
    };
    // Top-level rows form one range, then each group row adds one range for its children.
    addChildren({});
    for (QModelIndex r = model_.firstRow(); r.isValid(); r = model_.nextRow(r))
        if (model_.isGroupRow(r)) addChildren(r);
    selection_.select(all, QItemSelectionModel::ClearAndSelect);
}

void FileSelection::select(const QModelIndexList& rows)
{
    std::vector<int> positions;
    positions.reserve(size_t(rows.size()));
    for (const QModelIndex& r : rows)
        if (const int p = model_.absoluteIndex(r); p >= 0) positions.push_back(p);
    std::sort(positions.begin(), positions.end());
    // Neighbouring rows of one parent become one range, so a large selection stays a few ranges.
    const int lastColumn = model_.columnCount() - 1;
    QItemSelection selection;
    QModelIndex top, bottom;
    auto flush = [&] {
        if (top.isValid()) selection.append(QItemSelectionRange(top, bottom.siblingAtColumn(lastColumn)));
    };
    // Sorted positions let consecutive rows of one parent grow a single range: positions 3, 4, 5
    // under one group give one range, 3, 4, 8 give two.
    for (int p : positions) {
        const QModelIndex r = model_.rowAt(p);
        if (bottom.isValid() && r.row() == bottom.row() + 1 && r.parent() == bottom.parent()) {
            bottom = r;
            continue;
        }
        flush();
        top = bottom = r;
    }
    flush();
    // Select adds to what is already selected rather than replacing it.
    selection_.select(selection, QItemSelectionModel::Select);
}

void FileSelection::rememberSelection()
{
    // The model still holds the old rows here; read them without asking for a rebuild.
    savedTable_ = model_.table();
    const QModelIndex focused = focusedNode();
    savedFocusKey_ = focused.isValid() ? focused.data(FileTableModel::KeyRole).toInt() : -1;
    savedSelection_.clear();
    for (const QModelIndex& r : selection_.selectedRows())
        if (const int key = r.data(FileTableModel::KeyRole).toInt(); key >= 0) savedSelection_.append(key);
}

void FileSelection::restoreSelection()
{
    selectedIDsStale_ = true;
    if (savedTable_ != model_.table()) {
        savedSelection_.clear();
        savedFocusKey_ = -1;
    }
    QModelIndexList rows;
    rows.reserve(savedSelection_.size());
    for (int key : std::as_const(savedSelection_))
        if (const QModelIndex r = model_.findKey(key); r.isValid()) rows.append(r);
    select(rows);
    if (const QModelIndex f = model_.findKey(savedFocusKey_); f.isValid())
        selection_.setCurrentIndex(f, QItemSelectionModel::NoUpdate);
    savedSelection_.clear();
    savedFocusKey_ = -1;
}

QModelIndex FileSelection::nearestUnselectedNode(const QModelIndex& row) const
{
    const int from = model_.absoluteIndex(row);
    if (from < 0) return {};
    const int count = model_.rowsCount();
    // Group rows are passed over: the caller goes to a file afterwards.
    for (int p = from; p < count && p <= from + 500; ++p)
        if (const QModelIndex r = model_.rowAt(p); !model_.isGroupRow(r) && !isSelected(r)) return r;
    // Reached only when neither the row itself nor the 500 rows after it hold an unselected file;
    // it then tries up to 500 rows before.
    for (int p = from - 1; p >= 0 && p >= from - 500; --p)
        if (const QModelIndex r = model_.rowAt(p); !model_.isGroupRow(r) && !isSelected(r)) return r;
    return {};
}
