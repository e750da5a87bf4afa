/*
 * Shows the controller's file model as a multi-column tree, with a strip under it that counts the
 * files. Rows, selection and the current row come from the controller, so they are shared with
 * anything else that uses those models. Columns are mapped from the columns() table to model
 * columns by name. setUpColumns lays them out first, applyColumnLayout later, and
 * captureColumnLayout reads them back. User moves of the current row are reported through
 * focusMovedByUser, tracked with the userMove_ and moved_ flags.
 */
#include "FileGridView.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include "components/ui/FileDropTarget.h"
#include "components/FileListController.h"
#include "components/FileTableModel.h"
#include "components/ui/FileGridDelegate.h"

namespace {
// Height of the count strip; updateGeometries reserves it as the bottom viewport margin.
constexpr int kFooterHeight = 20;

// Keys whose release ends a user move in keyReleaseEvent.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}
} // namespace

// Built once. Each entry pairs the grid's name for a column with the model's column name, a
// default width and whether the column starts shown. List order is the default left-to-right
// order.
const std::vector<FileGridView::Column>& FileGridView::columns()
{
    static const std::vector<Column> all = {
        {"FileGridIcon", "Icon", 20, true},
        {"FileGridFileID", "FileID", 60, false},
        {"FileGridFilename", "Filename", 90, true},
        {"FileGridPath", "Path", 100, false},
        {"FileGridPathID", "PathID", 60, false},
        {"FileGridSize", "FileSize", 70, true},
        {"FileGridFRNType", "FRNFileType", 70, false},
        {"FileGridFileType", "WindowsType", 70, true},
        {"FileGridDate", "FileDate", 70, true},
        {"FileGridAttributes", "Attributes", 50, false},
        {"FileGridDescription", "Description", 120, false},
        {"FileGridStorageMethod", "StorageMethod", 60, false},
        {"FileGridDimensions", "Dimensions", 75, true},
    };
    return all;
}

FileGridView::FileGridView(FileListController& controller, QWidget* parent)
    : QTreeView(parent), controller_(controller)
{
    setObjectName("DBGrid");
    setAccessibleName("Files");
    // Using the controller's own models keeps selection and the current row in one place.
    setModel(controller.model());
    setSelectionModel(controller.selectionModel());
    // The header would share the selection and empty it on every reset of the model.
    header()->setSelectionModel(new QItemSelectionModel(controller.model(), header()));
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setIndentation(0);
    setDragEnabled(false); // files are never dragged out of the list
    setAcceptDrops(true);
    // Drops are taken on the viewport only while acceptsDrops is set and returns true.
    auto* drops = new FileDropTarget(
        viewport(), [this] { return acceptsDrops && acceptsDrops(); },
        [this](const QPoint& at) { return keyIdAt(at.x(), at.y()); });
    connect(drops, &FileDropTarget::filesDropped, this, &FileGridView::filesDropped);
    setIconSize(QSize(16, 16));
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);

    // Must exist before setUpColumns, which writes the icon and right-aligned columns into it.
    delegate_ = new FileGridDelegate(this);
    setItemDelegate(delegate_);

    footer_ = new QWidget(this);
    footer_->setObjectName("DBGridFooter");
    footer_->setAutoFillBackground(true);
    footer_->setBackgroundRole(QPalette::Window);
    footerLabel_ = new QLabel(footer_);
    footerLabel_->setObjectName("lblFileCount");
    footerLabel_->setContentsMargins(4, 0, 4, 0);

    QHeaderView* head = header();
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    head->setStretchLastSection(true);
    head->setHighlightSections(false);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(head, &QHeaderView::sectionClicked, this, &FileGridView::headerClicked);
    // logicalIndexAt gives -1 to the right of the last section, and showHeaderMenu then disables
    // the column actions.
    connect(head, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        showHeaderMenu(header()->logicalIndexAt(pos), header()->mapToGlobal(pos));
    });
    // The count label sits under a column, so a resized or moved section must move it too.
    for (auto signal : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
        connect(head, signal, this, [this] { placeFooter(); });
    connect(controller.model(), &QAbstractItemModel::modelReset, this, &FileGridView::afterReset);
    // Columns are laid out first; afterReset then sets grouping, the sort arrow and the count,
    // just as it does after every later reset.
    setUpColumns();
    afterReset();
}

FileTableModel& FileGridView::model() const
{
    return *controller_.model();
}

// Linear search by grid name. Gives -1 for a name not in the table, and otherwise whatever
// columnOf gives for the model name.
int FileGridView::modelColumn(const QString& gridName) const
{
    for (const Column& c : columns())
        if (gridName == QLatin1String(c.gridName)) return model().columnOf(QString::fromLatin1(c.modelName));
    return -1;
}

// The column >= 0 test means -1 is never a grid column, even if columnOf yields -1 for some entry.
bool FileGridView::isGridColumn(int column) const
{
    for (const Column& c : columns())
        if (model().columnOf(QString::fromLatin1(c.modelName)) == column) return column >= 0;
    return false;
}

void FileGridView::setUpColumns()
{
    QHeaderView* head = header();
    // The widths were chosen for a small dialog font; a larger font widens them alike.
    const double scale = qMax(1.0, fontMetrics().averageCharWidth() / 5.5);
    // The grid's columns in their order; the model's bookkeeping columns stay hidden at the end.
    int visual = 0;
    for (const Column& c : columns()) {
        const int column = modelColumn(QString::fromLatin1(c.gridName));
        if (column < 0) continue;
        // Each column the model has goes to the next visual slot. Found columns take slots 0, 1, 2
        // in table order, and missing ones leave no gap.
        head->moveSection(head->visualIndex(column), visual++);
        head->resizeSection(column, c.visible && c.width > 20 ? int(c.width * scale) : c.width);
        head->setSectionHidden(column, !c.visible);
    }
    // Any model column that no table entry maps to is hidden.
    for (int column = 0; column < model().columnCount(); ++column)
        if (!isGridColumn(column)) head->setSectionHidden(column, true);
    delegate_->iconColumn = modelColumn("FileGridIcon");
    delegate_->rightAlignedColumn = FileTableModel::FileSizeColumn;
    if (delegate_->iconColumn >= 0) head->setSectionResizeMode(delegate_->iconColumn, QHeaderView::Fixed);
}

void FileGridView::setIconProvider(std::function<QIcon(const FileRow&)> iconOf)
{
    // Adapts a provider of file rows to the delegate's per-index callback. An index without a file
    // row, or a missing provider, gives a null icon.
    delegate_->iconOf = [this, iconOf = std::move(iconOf)](const QModelIndex& index) {
        const FileRow* row = model().fileRow(index);
        return row && iconOf ? iconOf(*row) : QIcon();
    };
}

void FileGridView::afterReset()
{
    const FileTableModel& m = model();
    // Branch decoration appears only when the model groups, so a flat list has no indent. Every
    // group is opened after each reset.
    const bool grouped = m.groupColumnCount() > 0;
    setRootIsDecorated(grouped);
    if (grouped) expandAll();
    // The header's arrow follows the model's sort, which headerClicked changes.
    header()->setSortIndicator(m.sortColumn(), m.sortOrder());
    const int files = m.table() ? m.fileRowCount() : 0;
    footerLabel_->setText(QStringLiteral("(%1 Files)").arg(files));
    placeFooter();
}

void FileGridView::placeFooter()
{
    // The strip spans the viewport's width in the bottom margin, starting one pixel below the
    // viewport's last row.
    const QRect area = viewport()->geometry();
    footer_->setGeometry(area.left(), area.bottom() + 1, area.width(), kFooterHeight);
    // Under the folder column, as the count of the files of its folders; under the names without it.
    int column = modelColumn("FileGridPath");
    // With Path hidden or absent, the label goes under Filename. With neither found, it sits at x
    // 0 and is 200 wide.
    if (column < 0 || header()->isSectionHidden(column)) column = modelColumn("FileGridFilename");
    const int x = column >= 0 ? header()->sectionViewportPosition(column) : 0;
    // The label is at least its own width, so a narrow column never clips the count.
    const int width =
        column >= 0 ? qMax(header()->sectionSize(column), footerLabel_->sizeHint().width()) : 200;
    footerLabel_->setGeometry(x, 0, width, kFooterHeight);
}

void FileGridView::updateGeometries()
{
    QTreeView::updateGeometries(); // sets the top margin for the header and no other
    // The top margin is the header's height, or 0 when the header is hidden. Margins are set only
    // when they differ from those in place.
    const int top = header()->isHidden() ? 0 : header()->sizeHint().height();
    if (viewportMargins() != QMargins(0, top, 0, kFooterHeight)) setViewportMargins(0, top, 0, kFooterHeight);
    placeFooter();
}

void FileGridView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    placeFooter();
}

void FileGridView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // Only sideways scrolling moves the column the label follows.
    if (dx != 0) placeFooter();
}

void FileGridView::headerClicked(int column)
{
    FileTableModel& m = model();
    // Resetting the arrow from the model keeps it on the real sort when the clicked column cannot
    // be sorted.
    if (!m.isSortable(column)) {
        header()->setSortIndicator(m.sortColumn(), m.sortOrder());
        return;
    }
    // A click on the column already sorted ascending sorts it descending; any other click sorts
    // ascending. Example: ascending by FileSize, a click gives descending, and another click gives
    // ascending.
    const Qt::SortOrder order = m.sortColumn() == column && m.sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    m.sort(column, order);
    controller_.Refresh(true);
    controller_.makeCurrentVisible();
}

void FileGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    // Ordinary rows are drawn by the tree view and the delegate.
    if (!index.data(FileTableModel::IsGroupRole).toBool()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // A group row: the grouping column's caption and value across the whole row, no cell texts.
    const bool selected = selectionModel()->isSelected(index);
    painter->fillRect(option.rect, palette().brush(selected ? QPalette::Highlight : QPalette::AlternateBase));
    // Depth counts parents, and each level indents the branch arrow 16 pixels, so a group inside
    // one group puts it 20 pixels from the left.
    int level = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++level;
    QStyleOption branch;
    branch.rect = QRect(option.rect.left() + 4 + level * 16, option.rect.top(), 12, option.rect.height());
    branch.palette = palette();
    branch.state = QStyle::State_Children | (isExpanded(index) ? QStyle::State_Open : QStyle::State_None);
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
    // GroupColumnRole names the column this group splits on. Its caption prefixes the value, and
    // the count is this group's child rows.
    const int column = index.data(FileTableModel::GroupColumnRole).toInt();
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = model().caption(column) + ": " + index.data().toString() + "  (" +
                         QString::number(model().rowCount(index)) + ")";
    painter->drawText(option.rect.adjusted(branch.rect.right() + 6, 0, 0, 0),
                      Qt::AlignVCenter | Qt::AlignLeft, text);
}

void FileGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // moved_ is raised only while userMove_ brackets the base handling of a user press, drag or
    // key. Current-row changes made by code are therefore never reported as user moves.
    if (userMove_ && current != previous) moved_ = true;
}

void FileGridView::mousePressEvent(QMouseEvent* event)
{
    pressPoint_ = event->position().toPoint();
    const QModelIndex index = indexAt(pressPoint_);
    // A left click on a group row toggles it before the base press handling runs.
    if (index.isValid() && model().isGroupRow(index) && event->button() == Qt::LeftButton) {
        setExpanded(index, !isExpanded(index));
    }
    moved_ = false;
    userMove_ = true;
    QTreeView::mousePressEvent(event);
    userMove_ = false;
    // rowPressed follows every press; focusMovedByUser follows only a press that changed the
    // current row.
    Q_EMIT rowPressed();
    if (moved_) Q_EMIT focusMovedByUser();
}

void FileGridView::mouseMoveEvent(QMouseEvent* event)
{
    // A held button extends the selection as the pointer moves; nothing is ever dragged out.
    userMove_ = true;
    QTreeView::mouseMoveEvent(event);
    userMove_ = false;
}

void FileGridView::keyPressEvent(QKeyEvent* event)
{
    // Unmodified Delete becomes deletePressed and never reaches the tree view.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        Q_EMIT deletePressed();
        event->accept();
        return;
    }
    // For other keys, focusMovedByUser waits for the key release.
    userMove_ = true;
    QTreeView::keyPressEvent(event);
    userMove_ = false;
}

void FileGridView::keyReleaseEvent(QKeyEvent* event)
{
    // Alt or Ctrl combinations and non-navigation keys go to the base class untouched.
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (!plain || !isNavigationKey(event->key())) {
        QTreeView::keyReleaseEvent(event);
        return;
    }
    // The grid has moved the focus already; the window must not move it again.
    event->accept();
    // Auto-repeat releases are skipped, so a held arrow keeps moved_ set until the key really
    // comes up. One focusMovedByUser follows.
    if (moved_ && !event->isAutoRepeat()) {
        moved_ = false;
        Q_EMIT focusMovedByUser();
    }
}

void FileGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // Whoever listens builds the menu; the grid only reports where it was asked for.
    Q_EMIT contextMenuWanted(event->globalPos());
    event->accept();
}

void FileGridView::makeRowVisible(const QModelIndex& row)
{
    if (!row.isValid()) return;
    scrollTo(row);
}

// The view's own reset would empty the shared selection model. The selection and current index are
// saved first and put back with signals blocked.
void FileGridView::reset()
{
    QItemSelectionModel* selection = selectionModel();
    const QItemSelection kept = selection ? selection->selection() : QItemSelection();
    const QModelIndex current = selection ? selection->currentIndex() : QModelIndex();
    QTreeView::reset();
    if (!selection) return;
    const QSignalBlocker quiet(selection); // nothing changed for the listeners
    selection->select(kept, QItemSelectionModel::Select);
    if (current.isValid()) selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

void FileGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // An invalid index, or one in a shown column, takes the normal scroll.
    if (!index.isValid() || !header()->isSectionHidden(index.column())) {
        QTreeView::scrollTo(index, hint);
        return;
    }
    // Only the row counts; the view stays where it is sideways.
    const int x = horizontalScrollBar()->value();
    // The row is reached through the first visual column, or column 0 when that one is hidden, and
    // the saved sideways position is then restored. Example: scrolling to a row by its hidden Path
    // cell moves only up or down.
    const int first = header()->logicalIndex(0);
    QTreeView::scrollTo(index.siblingAtColumn(first >= 0 && !header()->isSectionHidden(first) ? first : 0),
                        hint);
    horizontalScrollBar()->setValue(x);
}

void FileGridView::Repaint()
{
    viewport()->update();
}

int FileGridView::keyIdAt(int x, int y) const
{
    return model().keyOf(indexAt(QPoint(x, y)));
}

void FileGridView::setAutoWidth(bool on)
{
    // Stretch shares the width among columns, and Interactive lets the user drag them. The icon
    // column is never switched, so it stays Fixed.
    autoWidth_ = on;
    const int icon = modelColumn("FileGridIcon");
    for (int column = 0; column < model().columnCount(); ++column)
        if (column != icon)
            header()->setSectionResizeMode(column, on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void FileGridView::applyColumnLayout(const GridLayout& layout)
{
    QHeaderView* head = header();
    // Placed in the order of their stored positions, so each lands where it was.
    std::vector<GridColumnLayout> ordered(layout.columns.begin(), layout.columns.end());
    // stable_sort keeps entries with equal stored positions in their stored order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.index < b.index; });
    for (const GridColumnLayout& c : ordered) {
        const int column = modelColumn(c.name);
        if (column < 0) continue;
        // Positions are clamped to the table's range: with 13 entries, a stored 20 becomes 12 and
        // -3 becomes 0.
        head->moveSection(head->visualIndex(column), qBound(0, c.index, int(columns().size()) - 1));
        // A stored width of 0 or less keeps the current width, and the icon column's width is
        // never replaced.
        if (c.width > 0 && column != delegate_->iconColumn) head->resizeSection(column, c.width);
        // FileGridStorageMethod is hidden whatever the stored layout says.
        const bool forbidden = c.name == QLatin1String("FileGridStorageMethod");
        head->setSectionHidden(column, forbidden || !c.visible);
    }
    setAutoWidth(layout.autoWidth);
    placeFooter();
}

void FileGridView::captureColumnLayout(GridLayout& layout) const
{
    const QHeaderView* head = header();
    // Only entries already in the layout are filled in. Names the model lacks keep their stored
    // values, and no entry is added.
    for (GridColumnLayout& c : layout.columns) {
        const int column = modelColumn(c.name);
        if (column < 0) continue;
        c.visible = !head->isSectionHidden(column);
        c.index = head->visualIndex(column);
        c.width = head->sectionSize(column);
    }
}

void FileGridView::showHeaderMenu(int column, const QPoint& globalPos)
{
    QMenu menu(this);
    FileTableModel& m = model();
    QHeaderView* head = header();
    // column is -1 off the sections, and then every action tied to one column is disabled.
    const bool onColumn = column >= 0 && isGridColumn(column);
    QAction* width = menu.addAction("Column Width...");
    width->setEnabled(onColumn);
    connect(width, &QAction::triggered, this, [this, column, head] {
        bool ok = false;
        const int w = QInputDialog::getInt(this, "Column Width", model().caption(column) + ":",
                                           head->sectionSize(column), 10, 2000, 1, &ok);
        if (ok) head->resizeSection(column, w);
    });
    QAction* remove = menu.addAction("Remove This Column");
    // The last shown section cannot be removed: with two columns shown the action is on, and with
    // one it is off.
    remove->setEnabled(onColumn && head->count() - head->hiddenSectionCount() > 1);
    connect(remove, &QAction::triggered, this, [head, column] { head->setSectionHidden(column, true); });
    QMenu* selector = menu.addMenu("Column Selector");
    for (const Column& c : columns()) {
        const int shown = modelColumn(QString::fromLatin1(c.gridName));
        // Lists each table column the model has except FileGridStorageMethod, checked when it is
        // shown.
        if (shown < 0 || QLatin1String(c.gridName) == QLatin1String("FileGridStorageMethod")) continue;
        QAction* item = selector->addAction(m.caption(shown));
        item->setCheckable(true);
        item->setChecked(!head->isSectionHidden(shown));
        connect(item, &QAction::toggled, this, [this, head, shown](bool on) {
            head->setSectionHidden(shown, !on);
            placeFooter();
        });
    }
    menu.addSeparator();
    QAction* fit = menu.addAction("Best Fit");
    fit->setEnabled(onColumn);
    connect(fit, &QAction::triggered, this, [this, column] { resizeColumnToContents(column); });
    QAction* fitAll = menu.addAction("Best Fit (all columns)");
    connect(fitAll, &QAction::triggered, this, [this, head] {
        for (int c = 0; c < model().columnCount(); ++c)
            if (!head->isSectionHidden(c) && c != delegate_->iconColumn) resizeColumnToContents(c);
    });
    menu.addSeparator();
    QAction* group = menu.addAction("Group By This Column");
    // Grouping needs a sortable column that is not grouped yet. It is added as the next level
    // after the existing ones.
    group->setEnabled(onColumn && m.isSortable(column) && m.groupIndexOf(column) < 0);
    connect(group, &QAction::triggered, this, [this, column] {
        model().setGroupIndex(column, model().groupColumnCount());
        controller_.Refresh(true);
    });
    QAction* ungroup = menu.addAction("Clear Grouping");
    ungroup->setEnabled(m.groupColumnCount() > 0);
    connect(ungroup, &QAction::triggered, this, [this] {
        model().clearGrouping();
        controller_.Refresh(true);
    });
    QAction* fitWidth = menu.addAction("Auto Width");
    fitWidth->setCheckable(true);
    fitWidth->setChecked(autoWidth_);
    connect(fitWidth, &QAction::toggled, this, [this](bool on) { setAutoWidth(on); });
    // exec blocks until the menu closes, so the actions and their captured column and header run
    // only while the menu is open.
    menu.exec(globalPos);
}
