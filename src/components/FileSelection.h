#pragma once

#include <QItemSelectionModel>
#include <QList>

#include "model/Fallible.h"

class FileTable;
class FileTableModel;

// The focused row and the selected rows of the file list, as the selection model that both views
// show holds them: the focused row is its current index, the selection its selected rows. Both
// are kept by key across a rebuild of the model.
//
// Rows are column-0 indexes of the model; an invalid index means "no row".
class FileSelection
{
public:
    explicit FileSelection(FileTableModel& model);

    QItemSelectionModel* selectionModel() { return &selection_; }

    QModelIndex focusedNode() const; // may be a group row
    QModelIndex focusedFileNode() const;
    // Clears the selection, selects the row and makes it current.
    void focusRow(const QModelIndex& row);

    int selectedCount();
    int selectedFileCount();
    QModelIndex selectedNode(int i);
    Fallible<int> selectedFileKey(int i); // error "Node not found!"
    bool hasSelection();
    bool hasMultipleSelection();
    void clearSelection();
    void selectAll();
    QModelIndex nearestUnselectedNode(const QModelIndex& row) const;
    // The table changed: the selected keys are worked out again when next asked for.
    void markStale() { selectedIDsStale_ = true; }

private:
    bool isSelected(const QModelIndex& row) const;
    void rebuildSelectedIDs();
    void select(const QModelIndexList& rows);
    void rememberSelection();
    void restoreSelection();

    FileTableModel& model_;
    QItemSelectionModel selection_;
    QList<int> selectedIDs_; // in display order
    bool selectedIDsStale_ = true;

    // Keys belong to one table: nothing is carried over when the model changes tables.
    const FileTable* savedTable_ = nullptr;
    int savedFocusKey_ = -1;
    QList<int> savedSelection_;
};
