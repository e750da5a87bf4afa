/*
 * Draws the controller's model rows as a grid of cells in a scroll area and shares the
 * controller's selection model, so both views see the same selection. Layout setters feed
 * updateGrid, which measures the font, gets the cell and grid sizes from ThumbnailGeometry, sets
 * the row-based scroll bar and tells pictures_ which items are on screen. Painting renders each
 * cell into an image through ThumbnailCellPainter and caches it in cells_; a picture arriving from
 * pictures_ drops that file's cells and repaints its rect. beginUpdate/endUpdate bracket batches
 * of changes, so a relayout asked for inside the bracket runs once at the outermost endUpdate.
 * Check marks are kept by upper-cased full name, apart from the selection.
 */
#include "ThumbnailGrid.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "components/FileListController.h"
#include "components/FileSizeFormat.h"
#include "components/FileTableModel.h"
#include "components/ThumbnailCellPainter.h"
#include "components/ThumbnailMaker.h"
#include "components/ui/FileDropTarget.h"

namespace {

// List icons are used in icon-only cells and, with 4 added when stretchIcons is set, as the
// layout's icon size; large icons stand in for a missing picture in picture cells.
constexpr int kListIconSide = 16;
constexpr int kLargeIconSide = 32;

// An invalid date gives an empty string, so a file without a date shows no date text.
QString shortDate(const QDateTime& date)
{
    return date.isValid() ? QLocale().toString(date.date(), QLocale::ShortFormat) : QString();
}

// The program's date-time format: the short date and the time with seconds.
QString dateTimeText(const QDateTime& date)
{
    // measureText measures one sample of this text to size the date column.
    return shortDate(date) + QLatin1Char(' ') + QLocale().toString(date.time(), QStringLiteral("hh:mm:ss"));
}

// keyDown turns these keys into moves through the grid, and keyPressEvent passes them up instead
// of handling them.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

ThumbnailGrid::ThumbnailGrid(FileListController& controller, QWidget* parent)
    : QAbstractScrollArea(parent), controller_(controller)
{
    setObjectName(QStringLiteral("ThumbnailGrid"));
    setAccessibleName(QStringLiteral("Thumbnails"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setAutoFillBackground(false);
    layout_.cellPadding = 5;
    measureText();

    FileTableModel* model = controller_.model();
    // Changes to the row set or order relayout and restart picture loads but keep topRow_; data
    // and selection changes below only repaint.
    const auto relayout = [this] { updateGrid(true, true, true, false); };
    connect(model, &QAbstractItemModel::modelReset, this, relayout);
    connect(model, &QAbstractItemModel::layoutChanged, this, relayout);
    connect(model, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(model, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    QItemSelectionModel* selection = controller_.selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, viewport(), qOverload<>(&QWidget::update));
    connect(selection, &QItemSelectionModel::selectionChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&pictures_, &ThumbnailPictures::pictureReady, this, &ThumbnailGrid::onPictureReady);
    pictures_.onDebugInfo = [this](const QString& text) { debug(text); };
    // Drops are taken only when acceptsDrops is set and returns true. The target reports viewport
    // points, which are mapped to grid coordinates because keyIdAt maps from the grid back to the
    // viewport itself.
    auto* drops = new FileDropTarget(
        viewport(), [this] { return acceptsDrops && acceptsDrops(); },
        [this](const QPoint& at) {
            const QPoint inGrid = viewport()->mapTo(this, at);
            return keyIdAt(inGrid.x(), inGrid.y());
        });
    connect(drops, &FileDropTarget::filesDropped, this, &ThumbnailGrid::filesDropped);
}

ThumbnailGrid::~ThumbnailGrid()
{
    // Detaches only when the controller still points at this grid, so another grid attached later
    // is left alone.
    if (controller_.attachedThumbnailGrid() == this) controller_.setAttachedThumbnailGrid(nullptr);
}

void ThumbnailGrid::debug(const QString& text)
{
    Q_EMIT debugInfo(text);
}

// ---- layout properties

void ThumbnailGrid::setThumbnailSize(int width, int height)
{
    // Each side outside 1..9999 keeps its current value; e.g. (0, 120) over a 160x120 layout
    // changes nothing and returns before any relayout.
    const int w = width >= 1 && width <= 9999 ? width : layout_.thumbnailWidth;
    const int h = height >= 1 && height <= 9999 ? height : layout_.thumbnailHeight;
    if (w == layout_.thumbnailWidth && h == layout_.thumbnailHeight) return;
    layout_.thumbnailWidth = w;
    layout_.thumbnailHeight = h;
    layoutChanged();
}

void ThumbnailGrid::setThumbnailDisplay(ThumbnailSize display)
{
    if (display == layout_.display) return;
    layout_.display = display;
    layoutChanged();
}

void ThumbnailGrid::setThumbnailPosition(TextPlacement position)
{
    if (position == layout_.position) return;
    layout_.position = position;
    layoutChanged();
}

void ThumbnailGrid::setTextDisplay(CellText text)
{
    if (text == layout_.text) return;
    layout_.text = text;
    layoutChanged();
}

void ThumbnailGrid::setThumbnailStyle(CellFrame style)
{
    // The frame style is not part of the cell cache key, so layoutChanged must clear the cached
    // cells.
    if (style == style_) return;
    style_ = style;
    layoutChanged();
}

void ThumbnailGrid::setSpacing(int cellPadding, int cellSpacing, int textMargin)
{
    if (cellPadding == layout_.cellPadding && cellSpacing == layout_.cellSpacing &&
        textMargin == layout_.textMargin)
        return;
    layout_.cellPadding = cellPadding;
    layout_.cellSpacing = cellSpacing;
    layout_.textMargin = textMargin;
    layoutChanged();
}

void ThumbnailGrid::setTextWidths(int filenameTextWidth, int thumbnailTextWidth)
{
    if (filenameTextWidth == layout_.filenameTextWidth && thumbnailTextWidth == layout_.thumbnailTextWidth)
        return;
    layout_.filenameTextWidth = filenameTextWidth;
    layout_.thumbnailTextWidth = thumbnailTextWidth;
    layoutChanged();
}

// The bracket turns up to three layoutChanged calls into one updateGrid at endUpdate(true). A
// preset without a position leaves the current position as it is.
void ThumbnailGrid::setDisplayMode(ThumbnailPreset preset)
{
    const ThumbnailGeometry::PresetLayout l = ThumbnailGeometry::presetLayout(preset);
    beginUpdate();
    preset_ = preset;
    setThumbnailDisplay(l.display);
    if (l.position) setThumbnailPosition(*l.position);
    setTextDisplay(l.text);
    endUpdate(true);
}

ThumbnailPreset ThumbnailGrid::presetOfLayout() const
{
    // The controller sets the three parts one by one; the preset they make up is the one the
    // wheel steps from.
    const ThumbnailGeometry::PresetLayout mine = ThumbnailGeometry::presetLayout(preset_);
    // Keeps the stored preset while its display and text still match. Otherwise it takes the first
    // preset, by index from 0 through Details, whose display matches and whose position is unset
    // or equal; text is not compared there. With no match, the stored preset is returned.
    if (mine.display == layout_.display && mine.text == layout_.text) return preset_;
    for (int i = 0; i <= int(ThumbnailPreset::Details); ++i) {
        const ThumbnailGeometry::PresetLayout l = ThumbnailGeometry::presetLayout(ThumbnailPreset(i));
        if (l.display == layout_.display && (!l.position || *l.position == layout_.position))
            return ThumbnailPreset(i);
    }
    return preset_;
}

void ThumbnailGrid::layoutChanged()
{
    // Painted cells of another size or look are of no use any more.
    cells_.clear();
    // Reached from the beforeLayout hook while updateGrid runs: that layout reads layout_ after
    // the hook, so the change is taken without a second pass.
    if (busy_) return; // the layout under way takes the new value
    if (updateCount_ > 0) {
        layoutPending_ = true;
        redrawPending_ = true;
        return;
    }
    // Neither picture loads nor the scroll position are reset for a property change.
    updateGrid(true, true, false, false);
}

void ThumbnailGrid::measureText()
{
    const QFontMetrics fm(font());
    // These widths and the line height feed ThumbnailGeometry::cell; they are recomputed on each
    // updateGrid, so font changes are followed there.
    measures_.width20 = fm.horizontalAdvance(QStringLiteral("12345678901234567890"));
    measures_.width12 = fm.horizontalAdvance(QStringLiteral("123456789012"));
    measures_.dateWidth =
        fm.horizontalAdvance(dateTimeText(QDateTime(QDate(2008, 12, 22), QTime(12, 44, 0))));
    measures_.lineHeight = fm.height();
}

// ---- update bracket and grid

void ThumbnailGrid::beginUpdate()
{
    ++updateCount_;
}

void ThumbnailGrid::endUpdate(bool redraw, bool onlyIfPending)
{
    // The count never drops below zero. Only the outermost call with redraw set acts; with redraw
    // false the pending flags stay set for a later endUpdate(true). onlyIfPending skips the
    // repaint when nothing inside the bracket asked for one.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ > 0 || !redraw) return;
    if (onlyIfPending && !redrawPending_ && !layoutPending_) return;
    if (layoutPending_)
        updateGrid(true, true, false, false);
    else
        viewport()->update();
    redrawPending_ = false;
}

bool ThumbnailGrid::isBusy() const
{
    // Also busy while pictures_ is still working, not only during a layout.
    return busy_ || pictures_.isBusy();
}

int ThumbnailGrid::itemCount() const
{
    return controller_.model()->rowCount();
}

QModelIndex ThumbnailGrid::rowOfItem(int item) const
{
    if (item < 0 || item >= itemCount()) return {};
    return controller_.model()->index(item, 0);
}

int ThumbnailGrid::currentItem() const
{
    const QModelIndex current = controller_.selectionModel()->currentIndex();
    // Only a top-level current index counts; a child index or no current gives -1.
    return current.isValid() && !current.parent().isValid() ? current.row() : -1;
}

QPoint ThumbnailGrid::currentCell() const
{
    // With items but no current item, the cell of item 0 is reported; an empty model passes -1.
    return ThumbnailGeometry::cellOf(grid_, itemCount() > 0 ? std::max(0, currentItem()) : -1);
}

int ThumbnailGrid::headingHeight() const
{
    return grid_.heading * cell_.rowHeight;
}

int ThumbnailGrid::rowsOnScreen() const
{
    // At least 1, and only whole rows count: a 500-pixel viewport with no heading and 120-pixel
    // rows gives 4.
    if (cell_.rowHeight <= 0) return 1;
    return std::max(1, (viewport()->height() - headingHeight()) / cell_.rowHeight);
}

QSize ThumbnailGrid::pictureBox() const
{
    // Half uses the normal box here; fillContent halves the picture afterwards. Image mode takes
    // the picture size worked out for the cell.
    switch (layout_.display) {
    case ThumbnailSize::Double:
        return {layout_.thumbnailWidth * 2, layout_.thumbnailHeight * 2};
    case ThumbnailSize::Image:
        return cell_.picture;
    default:
        return {layout_.thumbnailWidth, layout_.thumbnailHeight};
    }
}

void ThumbnailGrid::updateGrid(bool repaint, bool redrawCurrent, bool resetLoads, bool resetTop)
{
    // busy_ makes layoutChanged from the beforeLayout hook return without a nested updateGrid.
    busy_ = true;
    if (beforeLayout) beforeLayout(*this);
    layoutPending_ = false;
    measureText();
    layout_.filmStripLook = imagesModeAsFilmStrip;
    const int iconSide = kListIconSide + (stretchIcons ? 4 : 0);
    layout_.iconWidth = layout_.iconHeight = iconSide;
    // The bar's width is subtracted from the client width whether or not the bar is currently
    // shown.
    const int scrollBarWidth = verticalScrollBar()->sizeHint().width();
    layout_.clientWidth = width() - scrollBarWidth - 2;
    const ThumbnailGeometry::Cell cell = ThumbnailGeometry::cell(layout_, measures_);
    // Cached cells are dropped only when the cell size changes; property changes already cleared
    // them in layoutChanged.
    if (cell.colWidth != cell_.colWidth || cell.rowHeight != cell_.rowHeight) cells_.clear();
    cell_ = cell;
    // A heading row exists only for icon-only cells with column text.
    const bool heading = layout_.display == ThumbnailSize::IconOnly && layout_.text == CellText::Columns;
    grid_ = ThumbnailGeometry::grid(width(), scrollBarWidth, height(), itemCount(), cell_.colWidth,
                                    cell_.rowHeight, heading);
    if (resetLoads) pictures_.resetLoads();
    if (resetTop) topRow_ = 0;
    // The scroll bar is set after the grid, and makeCurrentVisible and setWantedRange run after
    // it, because they rely on topRow_ being clamped to the new row count.
    updateScrollBars();
    if (redrawCurrent || resetTop) makeCurrentVisible();
    setWantedRange();
    debug(QStringLiteral("UpdateGrid [%1 columns, %2 rows, %3 items]")
              .arg(grid_.colCount)
              .arg(grid_.rowCount)
              .arg(itemCount()));
    busy_ = false;
    if (repaint) viewport()->update();
}

void ThumbnailGrid::updateScrollBars()
{
    // The scroll bar counts rows, not pixels. With 10 scrolling rows and 4 on screen the range is
    // 0..6. Signals are blocked so that setValue does not call back into scrollContentsBy while
    // topRow_ is being set.
    const int scrollRows = grid_.rowCount - grid_.heading;
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker block(bar);
    bar->setRange(0, std::max(0, scrollRows - rowsOnScreen()));
    bar->setPageStep(rowsOnScreen());
    topRow_ = std::clamp(topRow_, 0, bar->maximum());
    bar->setValue(topRow_);
}

void ThumbnailGrid::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored; the top row is read straight from the bar's value.
    topRow_ = verticalScrollBar()->value();
    setWantedRange();
    viewport()->update();
}

void ThumbnailGrid::setWantedRange()
{
    // The range covers the rows on screen plus one more row. With topRow_ 3, 4 columns and 5 rows
    // on screen it is items 12..35.
    const int first = topRow_ * grid_.colCount;
    pictures_.setWanted(first, first + (rowsOnScreen() + 1) * grid_.colCount - 1);
    preCacheStep_ = 0; // the cells around the screen are others now
}

// ---- making thumbnails ahead

int ThumbnailGrid::preCacheSteps() const
{
    // Two pages below the screen, then one above it.
    return 3 * rowsOnScreen() * grid_.colCount;
}

int ThumbnailGrid::preCacheItem(int step) const
{
    const int page = rowsOnScreen() * grid_.colCount;
    const int first = topRow_ * grid_.colCount;
    // The first two pages of steps go forward from the row after the wanted range; the rest go
    // backward from the item before the screen. With first 12, 4 columns and a page of 20, step 0
    // is item 36, step 39 is 75, step 40 is 11 and step 41 is 10. Items outside the model give -1.
    const int item = step < 2 * page ? first + page + grid_.colCount + step : first - 1 - (step - 2 * page);
    return item >= 0 && item < itemCount() ? item : -1;
}

bool ThumbnailGrid::wantsPreCache() const
{
    // Icon-only and Image cells are not made ahead. The step check stops the work once all three
    // pages have been looked at, until setWantedRange resets the step.
    const bool pictures =
        layout_.display != ThumbnailSize::IconOnly && layout_.display != ThumbnailSize::Image;
    return preCacheThumbnails && pictures && pictures_.threaded && shown_ && isVisible() &&
           updateCount_ == 0 && !busy_ && !pictures_.isBusy() && pictures_.disk().isEnabled() &&
           preCacheStep_ < preCacheSteps();
}

void ThumbnailGrid::preCacheNext()
{
    if (!wantsPreCache()) return;
    // A few at a time, one per worker, so that the next idle moment sees the user first.
    const int batch = pictures_.loader().threadCount();
    int queued = 0;
    while (queued < batch && preCacheStep_ < preCacheSteps()) {
        const int item = preCacheItem(preCacheStep_++);
        const QModelIndex row = rowOfItem(item);
        const FileRow* file = row.isValid() ? controller_.model()->fileRow(row) : nullptr;
        if (!file) continue;
        const ThumbnailPictures::File source{item, controller_.nodeFullFilename(row), file->FileDate,
                                             file->fileId, file->storageMethod};
        if (pictures_.preCache(source, pictureBox())) ++queued;
    }
    if (queued > 0)
        debug(QStringLiteral("PreCacheThumbnails [%1 queued, %2 of %3 looked at]")
                  .arg(queued)
                  .arg(preCacheStep_)
                  .arg(preCacheSteps()));
}

void ThumbnailGrid::makeCurrentVisible()
{
    const int item = currentItem();
    if (item < 0 || grid_.colCount <= 0) return;
    // Scrolls as little as needed. Item 45 with 4 columns is row 11; with topRow_ 3 and 5 rows on
    // screen, 11 >= 8, so topRow_ becomes 7. updateScrollBars then clamps it.
    const int row = item / grid_.colCount;
    if (row < topRow_)
        topRow_ = row;
    else if (row >= topRow_ + rowsOnScreen())
        topRow_ = row - rowsOnScreen() + 1;
    updateScrollBars();
    setWantedRange();
    viewport()->update();
}

QRect ThumbnailGrid::itemRect(int item) const
{
    if (item < 0 || grid_.colCount <= 0) return {};
    // The rect is in viewport coordinates relative to the top row, so items above the screen get a
    // negative y. An item past the model still gets a rect.
    const int row = item / grid_.colCount - topRow_;
    const int col = item % grid_.colCount;
    return QRect(col * cell_.colWidth, headingHeight() + row * cell_.rowHeight, cell_.colWidth,
                 cell_.rowHeight);
}

int ThumbnailGrid::itemAt(const QPoint& pos) const
{
    // Gives -1 for the heading, left of the grid, right of the last column and past the last item.
    if (cell_.colWidth <= 0 || cell_.rowHeight <= 0 || pos.y() < headingHeight() || pos.x() < 0) return -1;
    const int col = pos.x() / cell_.colWidth;
    if (col >= grid_.colCount) return -1;
    const int item = (topRow_ + (pos.y() - headingHeight()) / cell_.rowHeight) * grid_.colCount + col;
    return item < itemCount() ? item : -1;
}

int ThumbnailGrid::keyIdAt(int x, int y) const
{
    // x and y are grid coordinates and are mapped to the viewport. The result is the row's KeyRole
    // value, or -1 off the items.
    const int item = itemAt(viewport()->mapFrom(this, QPoint(x, y)));
    const QModelIndex row = rowOfItem(item);
    return row.isValid() ? row.data(FileTableModel::KeyRole).toInt() : -1;
}

void ThumbnailGrid::setShown(bool shown)
{
    // shown_ is one of the conditions for making thumbnails ahead. When onShownChanged is set, it
    // decides visibility instead of setVisible.
    shown_ = shown;
    if (onShownChanged)
        onShownChanged(shown);
    else
        setVisible(shown);
}

void ThumbnailGrid::redrawCurrentCell()
{
    viewport()->update(itemRect(currentItem()));
}

void ThumbnailGrid::Repaint()
{
    viewport()->update();
}

void ThumbnailGrid::refreshThumbnails()
{
    cells_.clear();
    // Pictures kept in memory and painted cells are both dropped, then loads restart through a
    // relayout that keeps the scroll position.
    pictures_.clear(ThumbnailPictures::Scope::Memory);
    updateGrid(true, true, true, false);
}

void ThumbnailGrid::rememberCurrentCell()
{
    rememberedItem_ = currentItem();
}

void ThumbnailGrid::currentCellChanged(bool redraw)
{
    // The current cell is scrolled into view only if it moved since rememberCurrentCell.
    if (currentItem() != rememberedItem_) makeCurrentVisible();
    if (redraw) viewport()->update();
}

bool ThumbnailGrid::clearCache(ThumbnailPictures::Scope scope, const QString& fullName)
{
    // Clearing only the disk scope leaves painted cells. Otherwise an empty name drops every cell
    // and a given name drops only that file's cells.
    if (scope != ThumbnailPictures::Scope::Disk) {
        if (fullName.isEmpty())
            cells_.clear();
        else
            cells_.dropName(fullName);
    }
    const bool ok = pictures_.clear(scope, fullName, pictureBox());
    viewport()->update();
    return ok;
}

// ---- check boxes

void ThumbnailGrid::setShowCheckboxes(bool on)
{
    if (on == checkBoxes_) return;
    checkBoxes_ = on;
    // Check boxes change how every cell looks, so the cached cells are dropped.
    cells_.clear();
    viewport()->update();
}

void ThumbnailGrid::setCheckBoxPosition(CheckBoxPosition position)
{
    if (position == checkBoxPosition_) return;
    checkBoxPosition_ = position;
    cells_.clear();
    viewport()->update();
}

bool ThumbnailGrid::isChecked(int item) const
{
    const QModelIndex row = rowOfItem(item);
    if (!row.isValid()) return false;
    const QString fullName = controller_.nodeFullFilename(row);
    // Keys are upper-cased, so names that differ only in case share one mark. onGetCheckStatus may
    // overwrite the result through its reference.
    bool checked = checked_.contains(fullName.toUpper());
    if (onGetCheckStatus) onGetCheckStatus(fullName, checked);
    return checked;
}

void ThumbnailGrid::setChecked(int item, bool checked)
{
    const QModelIndex row = rowOfItem(item);
    // Nothing happens when the state, as isChecked reports it (callback included), already
    // matches; onCheckItem is called only on a real change.
    if (!row.isValid() || isChecked(item) == checked) return;
    const QString fullName = controller_.nodeFullFilename(row);
    if (checked)
        checked_.insert(fullName.toUpper());
    else
        checked_.remove(fullName.toUpper());
    viewport()->update(itemRect(item));
    if (onCheckItem) onCheckItem(item, fullName, checked);
}

void ThumbnailGrid::toggleCurrentCheck()
{
    const int current = currentItem();
    if (current < 0) return;
    // The new state comes from the current item. An unselected current item changes alone;
    // otherwise every selected row gets that same state, in ascending row order.
    const bool checked = !isChecked(current);
    if (!isSelected(current)) {
        setChecked(current, checked);
        return;
    }
    QList<int> items;
    for (const QModelIndex& row : controller_.selectionModel()->selectedRows())
        items << row.row();
    std::sort(items.begin(), items.end());
    for (int item : items)
        setChecked(item, checked);
}

QStringList ThumbnailGrid::checkedFiles() const
{
    QStringList files;
    for (int item = 0, count = itemCount(); item < count; ++item)
        if (isChecked(item)) files << controller_.nodeFullFilename(rowOfItem(item));
    return files;
}

void ThumbnailGrid::clearChecks()
{
    checked_.clear();
    viewport()->update();
}

bool ThumbnailGrid::inCheckArea(int item, const QPoint& viewportPos) const
{
    if (!checkBoxes_ || item < 0) return false;
    const QRect cell = itemRect(item);
    const QRect box = ThumbnailCellPainter::checkBoxRect(look(), cell);
    const int inset = ThumbnailCellPainter::checkBoxInset(layout_.cellPadding);
    // checkBoxClickArea decides how much of the cell, around the box, takes the click.
    return ThumbnailCheckBox::clickArea(cell, box, checkBoxPosition_, checkBoxClickArea, inset)
        .contains(viewportPos);
}

// ---- selection and keys

bool ThumbnailGrid::isSelected(int item) const
{
    const QModelIndex row = rowOfItem(item);
    return row.isValid() && controller_.selectionModel()->isSelected(row);
}

void ThumbnailGrid::clearSelection()
{
    controller_.selectionModel()->clearSelection();
}

void ThumbnailGrid::selectAll()
{
    const int count = itemCount();
    // An empty model selects nothing; otherwise rows 0 through count-1 are added to the selection.
    if (count == 0) return;
    const QItemSelection all(rowOfItem(0), rowOfItem(count - 1));
    controller_.selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ThumbnailGrid::selectIndex(int item, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex row = rowOfItem(item);
    if (!row.isValid()) return;
    QItemSelectionModel* selection = controller_.selectionModel();
    using F = QItemSelectionModel;
    // Shift with multipleSelect replaces the selection with the range from the anchor, clamped
    // into the items, to the target. It moves the current index without touching the selection and
    // keeps the anchor, so further Shift moves extend from the same start.
    if (multipleSelect && (modifiers & Qt::ShiftModifier)) {
        const int from = std::clamp(anchorItem_, 0, itemCount() - 1);
        const QItemSelection range(rowOfItem(std::min(from, item)), rowOfItem(std::max(from, item)));
        selection->select(range, F::ClearAndSelect | F::Rows);
        selection->setCurrentIndex(row, F::NoUpdate);
        return;
    }
    // Any other press moves the anchor. Ctrl toggles the row while keeping the rest of the
    // selection; a plain press selects only the row.
    anchorItem_ = item;
    if (multipleSelect && (modifiers & Qt::ControlModifier))
        selection->setCurrentIndex(row, F::Toggle | F::Rows);
    else
        selection->setCurrentIndex(row, F::ClearAndSelect | F::Rows);
}

std::optional<bool> ThumbnailGrid::keyDown(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Returns nullopt for keys that are not navigation keys. Returns true when there is nothing to
    // move (an empty grid, or the target is already current), and false after a move.
    if (!isNavigationKey(key)) return std::nullopt;
    const int count = itemCount();
    if (count == 0) return true;
    // With no current item the move starts from item 0, and even a target of 0 is selected then,
    // because currentItem() is negative.
    const int current = std::max(0, currentItem());
    const int target = ThumbnailGeometry::keyTarget(key, current, count, grid_.colCount, grid_.rowsVisible);
    if (target == current && currentItem() >= 0) return true;
    // Only Shift is passed on, so Ctrl does not toggle rows when moving by keyboard.
    selectIndex(target, modifiers & Qt::ShiftModifier);
    makeCurrentVisible();
    return false;
}

// ---- events

void ThumbnailGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The top row resets to 0, and makeCurrentVisible then scrolls back down to the current item.
    updateGrid(true, true, false, true);
}

void ThumbnailGrid::wheelEvent(QWheelEvent* event)
{
    // Deltas add up until a whole notch of 120 is reached, and the remainder is kept for
    // high-resolution wheels; two deltas of 60 make one step on the second event.
    wheelDelta_ += event->angleDelta().y();
    const int steps = wheelDelta_ / 120;
    if (steps == 0) return;
    wheelDelta_ -= steps * 120;
    // Ctrl steps through the presets starting from the one the current layout makes up, once per
    // notch; a negative step count sets the direction flag.
    if (event->modifiers() & Qt::ControlModifier) {
        ThumbnailPreset preset = presetOfLayout();
        for (int i = 0; i < std::abs(steps); ++i)
            preset = ThumbnailGeometry::stepPreset(preset, steps < 0);
        setDisplayMode(preset);
    } else {
        // A plain wheel scrolls one row per notch; turning up gives positive steps and lowers the
        // value.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    }
    event->accept();
}

void ThumbnailGrid::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken even when the press misses every item.
    setFocus(Qt::MouseFocusReason);
    const int item = itemAt(event->position().toPoint());
    if (item < 0) return;
    const bool right = event->button() == Qt::RightButton;
    // A right click selects only when rightClickSelects is set.
    if (right && !rightClickSelects) return;
    rememberCurrentCell();
    if (event->button() == Qt::LeftButton && inCheckArea(item, event->position().toPoint())) {
        // The box changes; the selection stays as it is.
        setChecked(item, !isChecked(item));
        controller_.selectionModel()->setCurrentIndex(rowOfItem(item), QItemSelectionModel::NoUpdate);
        currentCellChanged(true);
        Q_EMIT focusMovedByUser();
        return;
    }
    // A right click on a selected item keeps the whole selection and only moves the current index;
    // on an unselected item it selects just that item, ignoring modifiers.
    if (right && isSelected(item))
        controller_.selectionModel()->setCurrentIndex(rowOfItem(item), QItemSelectionModel::NoUpdate);
    else
        selectIndex(item, right ? Qt::NoModifier : event->modifiers());
    currentCellChanged(true);
    Q_EMIT focusMovedByUser();
}

void ThumbnailGrid::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextMenuWanted(event->globalPos());
    event->accept();
}

void ThumbnailGrid::keyPressEvent(QKeyEvent* event)
{
    // Navigation keys belong to the window, which moves through this grid's own key handling.
    if (isNavigationKey(event->key())) {
        // Ignoring the event lets it reach the parent widget.
        event->ignore();
        return;
    }
    // Space toggles checks only while boxes are shown and no modifier is held.
    if (checkBoxes_ && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        toggleCurrentCheck();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        Q_EMIT deletePressed();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ThumbnailGrid::focusInEvent(QFocusEvent* event)
{
    // Focus is part of each cell's cache key state, so the current cell is repainted on focus in
    // and out.
    QAbstractScrollArea::focusInEvent(event);
    redrawCurrentCell();
}

void ThumbnailGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    redrawCurrentCell();
}

void ThumbnailGrid::onPictureReady(int cell, const QString& fullName)
{
    // Every cached state of that file is dropped so the new picture is painted, and only that
    // item's rect is repainted.
    cells_.dropName(fullName);
    viewport()->update(itemRect(cell));
}

// ---- painting

CellLook ThumbnailGrid::look() const
{
    // Collects everything ThumbnailCellPainter needs for one paint pass.
    CellLook l;
    l.input = layout_;
    l.cell = cell_;
    l.measures = measures_;
    l.frame = style_;
    l.filmStrip = ThumbnailGeometry::filmStripLook(layout_.display, imagesModeAsFilmStrip);
    l.showSelected = showSelectedCells;
    l.highlightActive = highlightActiveCell;
    l.checkBoxes = checkBoxes_;
    l.checkBoxPosition = checkBoxPosition_;
    l.palette = palette();
    l.font = font();
    return l;
}

QImage ThumbnailGrid::iconImage(const QString& fullName, ThumbnailPictures::Icon icon, int side)
{
    // Missing, blob and zip pictures use fixed theme names with style icons as fallbacks. Other
    // files first ask iconFor, whose result is not cached, then use the mime type matched by
    // extension. Images are cached by theme name and side, and a theme icon wins over the
    // fallback.
    static const QMimeDatabase mimes;
    QString key;
    QIcon fallback;
    switch (icon) {
    case ThumbnailPictures::Icon::Missing:
        key = QStringLiteral("image-missing");
        fallback = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case ThumbnailPictures::Icon::Blob:
        key = QStringLiteral("application-x-sqlite3");
        fallback = style()->standardIcon(QStyle::SP_DriveHDIcon);
        break;
    case ThumbnailPictures::Icon::Zip:
        key = QStringLiteral("package-x-generic");
        fallback = style()->standardIcon(QStyle::SP_DirIcon);
        break;
    default:
        if (iconFor) {
            const QIcon own = iconFor(fullName);
            if (!own.isNull()) return own.pixmap(side, side).toImage();
        }
        key = mimes.mimeTypeForFile(fullName, QMimeDatabase::MatchExtension).iconName();
        fallback = style()->standardIcon(QStyle::SP_FileIcon);
        break;
    }
    const QString cacheKey = key + QLatin1Char('/') + QString::number(side);
    if (const auto it = icons_.constFind(cacheKey); it != icons_.constEnd()) return *it;
    const QIcon themed = QIcon::fromTheme(key);
    const QImage image = (themed.isNull() ? fallback : themed).pixmap(side, side).toImage();
    icons_.insert(cacheKey, image);
    return image;
}

bool ThumbnailGrid::fillContent(int item, CellContent& c, bool& pending)
{
    const QModelIndex row = rowOfItem(item);
    const FileRow* file = controller_.model()->fileRow(row);
    if (!file) return false;
    const QString fullName = controller_.nodeFullFilename(row);
    // hideFileExtensions keeps only the part before the last suffix, so "a.tar.gz" shows as
    // "a.tar".
    c.caption = hideFileExtensions ? QFileInfo(file->filename).completeBaseName() : file->filename;
    c.sizeText = formatFileSize(file->FileSize, 0);
    // Dimensions are only looked up when cells show text.
    if (layout_.text != CellText::None && onGetDimensions)
        c.dimensions = onGetDimensions(fullName, file->FileDate);
    c.dateText = shortDate(file->FileDate);
    // The callback may rewrite the caption, size and dimensions through references before they are
    // painted.
    if (onShowFilename) onShowFilename(item, fullName, c.caption, c.sizeText, c.dimensions);
    c.gray = onGrayBitmap && onGrayBitmap(fullName);
    if (layout_.display == ThumbnailSize::IconOnly) {
        c.icon = iconImage(fullName, ThumbnailPictures::Icon::File, kListIconSide);
        return true;
    }
    const ThumbnailPictures::File source{item, fullName, file->FileDate, file->fileId, file->storageMethod};
    const ThumbnailPictures::Picture picture =
        pictures_.pictureFor(source, pictureBox(), layout_.display == ThumbnailSize::Image);
    pending = picture.pending;
    c.picture = picture.image;
    // Half cells halve the picture, at least 1 pixel a side: 160x120 becomes 80x60, and 1x1 stays
    // 1x1.
    if (layout_.display == ThumbnailSize::Half && !c.picture.isNull())
        c.picture = c.picture.scaled(std::max(1, c.picture.width() / 2), std::max(1, c.picture.height() / 2),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With no picture, the icon of the kind pictures_ reports is shown instead.
    if (c.picture.isNull()) c.icon = iconImage(fullName, picture.icon, kLargeIconSide);
    return true;
}

void ThumbnailGrid::paintItem(QPainter& p, int item, const QRect& rect, const CellLook& l)
{
    const QModelIndex row = rowOfItem(item);
    const bool selected = isSelected(item);
    const bool current = item == currentItem();
    const bool checked = checkBoxes_ && isChecked(item);
    // State is 0 when the item is not current, 1 when current without focus and 2 with focus, plus
    // 4 when checked. A current, focused, checked cell is 6.
    const int state = (current ? (hasFocus() ? 2 : 1) : 0) + (checked ? 4 : 0);
    const QString fullName = controller_.nodeFullFilename(row);
    const bool gray = onGrayBitmap && onGrayBitmap(fullName);
    const QString key =
        ThumbnailCellCache::key(fullName, selected, gray, cell_.colWidth, cell_.rowHeight, state);
    if (const QImage* cached = cells_.find(key)) {
        p.drawImage(rect.topLeft(), *cached);
    } else {
        CellContent c;
        bool pending = false;
        if (!fillContent(item, c, pending)) return;
        c.selected = selected;
        c.current = current;
        c.focused = hasFocus();
        c.checked = checked;
        // The cell is painted at the origin of its own image. The painter ends with its scope,
        // before the image is stored or drawn.
        QImage cell(rect.size(), QImage::Format_RGB32);
        {
            QPainter cp(&cell);
            ThumbnailCellPainter::paint(cp, QRect(QPoint(0, 0), rect.size()), l, c);
        }
        // A cell still waiting for its picture is drawn again when the picture comes.
        if (!pending) cells_.insert(key, cell);
        p.drawImage(rect.topLeft(), cell);
    }
    // Runs after every cell, cached or freshly painted, on the viewport painter.
    if (onDrawThumbCell) onDrawThumbCell(p, rect, fullName);
}

void ThumbnailGrid::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QColor base = palette().color(QPalette::Base);
    // Inside an update bracket, while hidden, or before a cell size exists, only the background is
    // filled. A skip inside the bracket marks a redraw so that endUpdate repaints.
    if (updateCount_ > 0 || !isVisible() || cell_.colWidth <= 0 || cell_.rowHeight <= 0) {
        redrawPending_ = redrawPending_ || updateCount_ > 0;
        p.fillRect(event->rect(), base);
        return;
    }
    const CellLook l = look();
    const int count = itemCount();
    const int top = headingHeight();
    // Rows continue until one starts below the viewport, so a part row at the bottom is painted.
    // Cells outside the damaged rect are skipped, and cells past the last item are filled with the
    // background.
    for (int r = 0; top + r * cell_.rowHeight < viewport()->height(); ++r) {
        for (int col = 0; col < grid_.colCount; ++col) {
            const int item = (topRow_ + r) * grid_.colCount + col;
            const QRect rect(col * cell_.colWidth, top + r * cell_.rowHeight, cell_.colWidth,
                             cell_.rowHeight);
            if (!rect.intersects(event->rect())) continue;
            if (item < count)
                paintItem(p, item, rect, l);
            else
                p.fillRect(rect, base);
        }
    }
    // Fills the strip to the right of the last column, which the cell loop never covers.
    const int right = grid_.colCount * cell_.colWidth;
    if (right < viewport()->width())
        p.fillRect(QRect(right, top, viewport()->width() - right, viewport()->height()), base);
    // The heading is painted last, over the heading rows above the first cell row.
    if (grid_.heading > 0) ThumbnailCellPainter::paintHeading(p, QRect(0, 0, viewport()->width(), top), l);
}
