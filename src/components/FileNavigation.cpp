/*
 * Moves the focus by working with display positions from the model: a move picks a target row,
 * focuses it through the selection and has the views bring it into view, and jumps of several rows
 * end with a one-file step so the focus settles on a file. The moves other than gotoIndex run
 * inside a FocusMove, so the thumbnail grid, when it shows the list, notes its old cell before the
 * change and redraws both cells afterwards. Single steps record their direction, which
 * nextBrowseRow later reads to find the file the next step would reach.
 */
#include "FileNavigation.h"

#include <algorithm>

#include "components/FileSelection.h"
#include "components/FileTableModel.h"
#include "components/FileViews.h"
#include "components/ThumbnailView.h"

namespace {
constexpr int kPageRows = 20;

// Brackets a move of the focus: the thumbnail grid, when it shows the list, notes its current
// cell first and afterwards scrolls to and redraws the old and the new cell.
class FocusMove
{
public:
    explicit FocusMove(const FileViews& views) : thumbs_(views.activeThumbnails())
    {
        if (thumbs_) thumbs_->rememberCurrentCell();
    }
    ~FocusMove()
    {
        if (thumbs_) thumbs_->currentCellChanged(true);
    }
    FocusMove(const FocusMove&) = delete;
    FocusMove& operator=(const FocusMove&) = delete;

private:
    // Taken once in the constructor, so the destructor reports to the same grid; null when no grid
    // shows the list, and then both ends do nothing.
    ThumbnailView* thumbs_;
};
} // namespace

FileNavigation::FileNavigation(FileTableModel& model, FileSelection& selection, FileViews& views)
    : model_(model), selection_(selection), views_(views)
{
}

void FileNavigation::focusRow(const QModelIndex& row)
{
    if (!row.isValid()) return;
    selection_.focusRow(row);
    views_.makeRowVisible(row);
}

bool FileNavigation::gotoKeyId(int id)
{
    const QModelIndex row = model_.findKey(id);
    if (!row.isValid()) return false;
    // Constructed only after the key is found, so a failed lookup leaves the grid untouched.
    FocusMove move(views_);
    focusRow(row);
    return true;
}

Fallible<bool> FileNavigation::gotoKeyIdOrFail(int id)
{
    if (!gotoKeyId(id)) return Fallible<bool>::failure(QStringLiteral("Er"));
    return {true, {}};
}

int FileNavigation::currentIndex() const
{
    if (!views_.mode() || model_.rowsCount() == 0) return -1;
    const QModelIndex f = selection_.focusedNode();
    if (model_.groupColumnCount() > 0) return model_.fileRowsBefore(f);
    return model_.absoluteIndex(f);
}

void FileNavigation::gotoIndex(int i)
{
    if (!views_.mode() || model_.rowsCount() == 0 || i < 0) return;
    if (i == 0 && model_.absoluteIndex(selection_.focusedFileNode()) == 0) return;
    // Steps to row i-1 and then one file forward: for i = 3 row 2 is focused and nextFile moves on
    // to row 3, or to the next file when row 3 is a group row. For i = 0 the step of -1 is clamped
    // to row 0 and no file step follows.
    const QModelIndex row = stepRows(model_.firstRow(), i - 1);
    focusRow(row);
    if (i > 0 && model_.absoluteIndex(row) != model_.rowsCount() - 1) nextFile();
    if (ThumbnailView* thumbs = views_.thumbnailGrid()) thumbs->redrawCurrentCell();
}

QModelIndex FileNavigation::nextFileRow(const QModelIndex& row) const
{
    QModelIndex r = model_.nextRow(row);
    while (r.isValid() && model_.isGroupRow(r))
        r = model_.nextRow(r);
    return r;
}

QModelIndex FileNavigation::previousFileRow(const QModelIndex& row) const
{
    QModelIndex r = model_.previousRow(row);
    while (r.isValid() && model_.isGroupRow(r))
        r = model_.previousRow(r);
    return r;
}

QModelIndex FileNavigation::stepRows(const QModelIndex& row, int steps) const
{
    const int last = model_.rowsCount() - 1;
    const int from = model_.absoluteIndex(row);
    if (from < 0 || last < 0) return {};
    // Clamped to the list: from row 15 with 19 steps in a 26-row list the result is row 25, the
    // last.
    return model_.rowAt(std::clamp(from + steps, 0, last));
}

// One row forward (direction 1) or back (-1); with no focused row the first file is focused.
bool FileNavigation::stepFocus(int direction)
{
    // Set before any check, so even a step that cannot move sets the direction nextBrowseRow uses.
    browseDirection_ = direction;
    FocusMove move(views_);
    const QModelIndex f = selection_.focusedNode();
    const int end = direction > 0 ? model_.rowsCount() - 1 : 0;
    // Nothing focused: the first file is focused, skipping a leading group row; true only when no
    // file exists.
    if (!f.isValid()) {
        QModelIndex first = model_.firstRow();
        if (model_.isGroupRow(first)) first = nextFileRow(first);
        focusRow(first);
        return !first.isValid();
    }
    // Already at the end for this direction, the last row going forward or row 0 going back.
    if (model_.absoluteIndex(f) == end) return true;
    const QModelIndex to = direction > 0 ? nextFileRow(f) : previousFileRow(f);
    focusRow(to);
    return !to.isValid();
}

bool FileNavigation::nextFile()
{
    return stepFocus(1);
}

bool FileNavigation::previousFile()
{
    return stepFocus(-1);
}

// A page is twenty rows: nineteen in one jump, then one file step so the move ends on a file.
bool FileNavigation::pageForward()
{
    FocusMove move(views_);
    const QModelIndex f = selection_.focusedNode();
    const int last = model_.rowsCount() - 1;
    if (!f.isValid()) {
        focusRow(model_.firstRow());
        return last < 0;
    }
    if (model_.absoluteIndex(f) == last) return true;
    const QModelIndex target = stepRows(f, kPageRows - 1);
    focusRow(target);
    // A jump that reached the last row takes no file step. From row 5 the jump reaches row 24 and
    // nextFile moves to row 25, or past it when it is a group row; nextFile also sets the browse
    // direction forward.
    if (model_.absoluteIndex(target) != last) nextFile();
    return false;
}

bool FileNavigation::pageBackward()
{
    FocusMove move(views_);
    const QModelIndex f = selection_.focusedNode();
    if (!f.isValid()) {
        focusRow(model_.firstRow());
        return model_.rowsCount() == 0;
    }
    if (model_.absoluteIndex(f) == 0) return true;
    const QModelIndex target = stepRows(f, -(kPageRows - 1));
    focusRow(target);
    if (model_.absoluteIndex(target) != 0) previousFile();
    return false;
}

bool FileNavigation::lastFile()
{
    const QModelIndex last = model_.lastRow();
    // True for an empty list or when the last row is already focused; the FocusMove comes after
    // this check, so nothing is redrawn without a move.
    if (!last.isValid() || model_.absoluteIndex(selection_.focusedNode()) == model_.absoluteIndex(last))
        return true;
    FocusMove move(views_);
    focusRow(last);
    return false;
}

bool FileNavigation::firstFile(bool force)
{
    const QModelIndex first = model_.firstRow();
    if (!first.isValid()) return false;
    if (!force) {
        const QModelIndex f = selection_.focusedNode();
        // Without force, a focus on row 0 or on a row whose parent is row 0 counts as already at
        // the first file.
        if (model_.absoluteIndex(f) == 0 || (f.isValid() && model_.absoluteIndex(f.parent()) == 0))
            return true;
    }
    FocusMove move(views_);
    focusRow(first);
    if (model_.isGroupRow(first)) nextFile();
    return false;
}

bool FileNavigation::moveByKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The grid answers first: an optional holding a value means it handled the key and that value
    // is the answer; an empty one leaves the key to the list moves below.
    if (ThumbnailView* thumbs = views_.activeThumbnails())
        if (const std::optional<bool> noMove = thumbs->keyDown(key, modifiers)) return *noMove;
    switch (key) {
    case Qt::Key_PageUp:
        return pageBackward();
    case Qt::Key_PageDown:
        return pageForward();
    case Qt::Key_End:
        return lastFile();
    case Qt::Key_Home:
        return firstFile(false);
    case Qt::Key_Right:
    case Qt::Key_Down:
        return nextFile();
    case Qt::Key_Left:
    case Qt::Key_Up:
        return previousFile();
    default:
        return false;
    }
}

QModelIndex FileNavigation::nextBrowseRow() const
{
    // Invalid for an empty list, a direction of 0, or no focused row.
    if (model_.rowsCount() == 0 || browseDirection_ == 0) return {};
    const QModelIndex f = selection_.focusedNode();
    if (!f.isValid()) return {};
    return browseDirection_ == -1 ? previousFileRow(f) : nextFileRow(f);
}
