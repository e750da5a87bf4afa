#pragma once

#include <Qt>
#include <QModelIndex>

#include "model/Fallible.h"

class FileSelection;
class FileTableModel;
class FileViews;

// Moves the focus through the file list in display order: to a key or an index, to the first or
// last file, one file or one page forward or back. Group rows are passed over. The moves that
// answer a bool answer true when no move was possible.
class FileNavigation
{
public:
    FileNavigation(FileTableModel& model, FileSelection& selection, FileViews& views);

    // Clears the selection, selects the row and makes it current and visible.
    void focusRow(const QModelIndex& row);
    bool gotoKeyId(int id);
    Fallible<bool> gotoKeyIdOrFail(int id); // error "Er"
    // Position of the focused row; with grouping, the number of file rows before it.
    int currentIndex() const;
    void gotoIndex(int i);

    bool nextFile();
    bool previousFile();
    bool pageForward();
    bool pageBackward();
    bool lastFile();
    bool firstFile(bool force);
    // Page Up/Down, Home, End and the arrows; other keys move nothing and answer false. While the
    // thumbnail grid shows the list, it moves through its own columns and rows.
    bool moveByKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // 1 forward, -1 back, 0 none: the way the last step went.
    int browseDirection() const { return browseDirection_; }
    void setBrowseDirection(int direction) { browseDirection_ = direction; }
    // The file a step in the browse direction would reach; invalid when none.
    QModelIndex nextBrowseRow() const;

private:
    bool stepFocus(int direction);
    QModelIndex nextFileRow(const QModelIndex& row) const;
    QModelIndex previousFileRow(const QModelIndex& row) const;
    QModelIndex stepRows(const QModelIndex& row, int steps) const;

    FileTableModel& model_;
    FileSelection& selection_;
    FileViews& views_;
    int browseDirection_ = 1;
};
