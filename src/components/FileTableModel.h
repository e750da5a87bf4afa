#pragma once

#include <functional>
#include <vector>

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QVariant>

#include "model/FileTable.h"

// The rows of one file table as the file grid shows them: filtered by the table's record filter,
// sorted by one column (stable; no sort column keeps table order), optionally grouped by one or
// more columns. Group rows are parents, file rows their children; with no grouping every file row
// is top-level. The walk helpers below step through the display order (a pre-order of that tree)
// in constant time.
//
// Table changes only mark the order stale; it is rebuilt once, on the next walk or from a queued
// call, so a bulk change (a folder refill of thousands of rows) costs one rebuild. While frozen
// nothing is rebuilt. The QAbstractItemModel overrides never rebuild: a view asking during a bulk
// change sees the old rows, each read again by key, so a row that has gone shows as empty.
class FileTableModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The table's fields, in table order; computed columns follow.
    enum Column
    {
        KeyIDColumn,
        FileIDColumn,
        FilenameColumn,
        PathIDColumn,
        PathColumn,
        OriginalExtensionColumn,
        FRNFileTypeColumn,
        FileDateColumn,
        FileSizeColumn,
        StorageMethodColumn,
        TableColumnCount
    };
    enum Role
    {
        KeyRole = Qt::UserRole + 1, // keyId of a file row, -1 for a group row
        IsGroupRole,
        GroupColumnRole, // for a group row, the column it groups by
        GroupValueRole,  // for a group row, the shared value
        ValueRole        // the raw value of the cell (what sorting and grouping compare)
    };
    using ValueProvider = std::function<QVariant(const FileRow&)>;
    // How a column reads in a view: its caption, the text of a value (unset: the value as is) and
    // whether a person may sort by it.
    struct Presentation
    {
        QString caption;
        std::function<QString(const QVariant& value)> text;
        bool sortable = true;
        bool captionHidden = false; // the header shows no text (the caption still names the column)
    };

    explicit FileTableModel(QObject* parent = nullptr);

    // Binds the model to a table (the folder or the favorites table); null shows nothing.
    void setTable(FileTable* table);
    FileTable* table() const { return table_; }

    // A column whose value is worked out per row (type text, attributes, dimensions, description).
    // Sorting and grouping compare the sort value when one is given (a cheaper stand-in), else
    // the value.
    int addComputedColumn(const QString& name, ValueProvider provider, ValueProvider sortValue = {});
    void setPresentation(int column, Presentation presentation);
    QString caption(int column) const; // the column name when no caption was set
    bool isSortable(int column) const;
    // The display text of a value of a column.
    QString text(int column, const QVariant& value) const;
    QString columnName(int column) const;
    int columnOf(const QString& name) const; // -1 when none; case-insensitive
    QVariant value(const QModelIndex& row, int column) const;
    QVariant rowValue(const FileRow& row, int column) const;

    // Sorting: column -1 = table order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Grouping, outermost column first.
    const QList<int>& groupColumns() const { return groupColumns_; }
    void setGroupColumns(const QList<int>& columns);
    int groupColumnCount() const { return int(groupColumns_.size()); }
    int groupIndexOf(int column) const { return int(groupColumns_.indexOf(column)); }
    // Places a column at a grouping level; -1 removes it from the grouping.
    void setGroupIndex(int column, int index);
    void clearGrouping() { setGroupColumns({}); }

    // Bulk changes: nothing is rebuilt until the last unfreeze.
    void freeze();
    void unfreeze();
    bool isFrozen() const { return freezeCount_ > 0; }
    // Rebuilds now when the table changed since the last build (and the model is not frozen).
    void ensureBuilt();
    // Rebuilds even without a table change, for computed columns whose values changed.
    void invalidate();
    quint64 buildCount() const { return builds_; }

    // Display order. Rows are column-0 indexes; an invalid index means none.
    int rowsCount() const;    // group and file rows
    int fileRowCount() const; // file rows only
    int topLevelCount() const;
    QModelIndex firstRow() const;
    QModelIndex lastRow() const;
    QModelIndex nextRow(const QModelIndex& row) const;
    QModelIndex previousRow(const QModelIndex& row) const;
    QModelIndex rowAt(int absoluteIndex) const;
    int absoluteIndex(const QModelIndex& row) const; // -1 for none
    int fileRowsBefore(const QModelIndex& row) const;
    bool isGroupRow(const QModelIndex& row) const;
    int keyOf(const QModelIndex& row) const; // -1 for none and for group rows
    QModelIndex findKey(int key) const;
    const FileRow* fileRow(const QModelIndex& row) const;
    // Every file key in display order.
    QList<int> fileKeys() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Kept small: a walk over a shuffled play order touches nodes at random.
    struct Node
    {
        int parent = -1; // node id, -1 for top level
        int rowInParent = 0;
        int key = -1;        // file rows
        int tableIndex = -1; // file rows, as of the build
        int group = -1;      // group rows: index into groups_
    };
    struct Group
    {
        int column = -1;
        QVariant value;
        std::vector<int> children; // node ids
    };
    struct SortKey;

    void onTableChanged();
    void rebuild();
    void build();
    std::vector<SortKey> sortKeys(const std::vector<int>& rows, int column) const;
    const Node* node(const QModelIndex& row) const;
    QModelIndex indexOfNode(int id, int column = 0) const;
    // The walk helpers rebuild a stale order before answering; views never trigger that.
    const FileTableModel& current() const;

    QPointer<FileTable> table_;
    QMetaObject::Connection tableConnection_;
    QStringList computedNames_;
    std::vector<ValueProvider> providers_;
    std::vector<ValueProvider> sortProviders_;
    QHash<int, Presentation> presentations_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QList<int> groupColumns_;
    int freezeCount_ = 0;
    bool dirty_ = false;
    bool rebuildQueued_ = false;
    quint64 builds_ = 0;

    // Node ids are display positions: node i is the i-th row of the display order.
    std::vector<Node> nodes_;
    std::vector<Group> groups_;
    std::vector<int> roots_;
    std::vector<int> fileBefore_; // file rows before node i
    QHash<int, int> keyToNode_;
    int fileRows_ = 0;
};
