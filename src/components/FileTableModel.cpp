/*
 * Presents the rows of a FileTable as a Qt item model whose display order is a flattened tree.
 * build() filters the table through accepts(), stable-sorts the row positions by the group columns
 * and then the sort column, and lays out group and file nodes in pre-order, so a node's id is its
 * display position. Group nodes point into groups_, which holds each group's column, shared value
 * and child ids; file nodes hold the row's key and its table position as of the build. Changes to
 * the table, sort or grouping set dirty_, and ensureBuilt() rebuilds only when no freeze is held.
 * The walk helpers go through current() to rebuild first, while the QAbstractItemModel overrides
 * read the arrays as they stand.
 */
#include "FileTableModel.h"

#include <algorithm>
#include <numeric>

#include <QDateTime>

namespace {

// Indexed by the Column enum: columnName() returns these and columnOf() matches against them, so
// the order must follow the enum.
const char* const kFieldNames[FileTableModel::TableColumnCount] = {
    "KeyID",       "FileID",   "Filename", "PathID",       "Path", "OriginalExtension",
    "FRNFileType", "FileDate", "FileSize", "StorageMethod"};

} // namespace

// What sorting and grouping compare: numbers and dates as numbers, texts case-folded (names
// compare without regard to case, as the folder listings do).
struct FileTableModel::SortKey
{
    // Selects which of number or text holds the key; the other member stays at its default.
    bool isText = false;
    double number = 0;
    QString text;

    static SortKey of(const QVariant& v)
    {
        SortKey k;
        // Every numeric type, Bool included, becomes a double, and a QDateTime becomes epoch
        // milliseconds. Anything else, a null QVariant included, is compared as case-folded text;
        // a null value gives an empty string.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            k.number = v.toDouble();
            break;
        case QMetaType::QDateTime:
            k.number = date(v.toDateTime());
            break;
        default:
            k.isText = true;
            k.text = v.toString().toCaseFolded();
        }
        return k;
    }
    // An invalid date maps to -1e300, so it sorts before every valid date in ascending order.
    static double date(const QDateTime& d) { return d.isValid() ? double(d.toMSecsSinceEpoch()) : -1e300; }
    static SortKey ofText(const QString& s)
    {
        SortKey k;
        k.isText = true;
        k.text = s.toCaseFolded();
        return k;
    }
    static SortKey ofNumber(double n)
    {
        SortKey k;
        k.number = n;
        return k;
    }
    // In a column that mixes numbers and texts, numbers come first: a computed column giving 5 for
    // one row and "n/a" for another puts 5 first when ascending. A result of 0 leaves the tie to
    // the next key level or to table order.
    int compare(const SortKey& o) const
    {
        if (isText != o.isText) return isText ? 1 : -1;
        // The texts are already folded, so this compares by UTF-16 code unit values without regard
        // to locale.
        if (isText) return text.compare(o.text);
        return number < o.number ? -1 : (number > o.number ? 1 : 0);
    }
};

FileTableModel::FileTableModel(QObject* parent) : QAbstractItemModel(parent) {}

void FileTableModel::setTable(FileTable* table)
{
    beginResetModel();
    // Dropped before rebinding, so changes to the previous table no longer mark this model stale.
    if (tableConnection_) disconnect(tableConnection_);
    table_ = table;
    if (table) tableConnection_ = connect(table, &FileTable::changed, this, &FileTableModel::onTableChanged);
    build();
    // build() has just run for the new table, so nothing is pending.
    dirty_ = false;
    endResetModel();
}

int FileTableModel::addComputedColumn(const QString& name, ValueProvider provider, ValueProvider sortValue)
{
    beginResetModel();
    // The three lists grow together, so index column - TableColumnCount reaches a computed
    // column's name, provider and sort provider alike.
    computedNames_.append(name);
    providers_.push_back(std::move(provider));
    sortProviders_.push_back(std::move(sortValue));
    endResetModel();
    // With 10 table fields, the first computed column is 10 and the second is 11. Existing sort
    // and group column numbers keep their meaning because new columns only append.
    return TableColumnCount + int(providers_.size()) - 1;
}

void FileTableModel::setPresentation(int column, Presentation presentation)
{
    // Replaces any earlier presentation for the same column.
    presentations_.insert(column, std::move(presentation));
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString FileTableModel::caption(int column) const
{
    const auto it = presentations_.constFind(column);
    // A presentation with an empty caption still falls back to the column name.
    return it != presentations_.constEnd() && !it->caption.isEmpty() ? it->caption : columnName(column);
}

bool FileTableModel::isSortable(int column) const
{
    const auto it = presentations_.constFind(column);
    // A column without a presentation is sortable; a column out of range never is.
    return column >= 0 && column < columnCount() && (it == presentations_.constEnd() || it->sortable);
}

QString FileTableModel::text(int column, const QVariant& value) const
{
    const auto it = presentations_.constFind(column);
    if (it != presentations_.constEnd() && it->text) return it->text(value);
    return value.toString();
}

QString FileTableModel::columnName(int column) const
{
    if (column >= 0 && column < TableColumnCount) return QString::fromLatin1(kFieldNames[column]);
    // Past the table fields, the computed columns' names; out of range gives an empty string.
    const int c = column - TableColumnCount;
    return c >= 0 && c < computedNames_.size() ? computedNames_.at(c) : QString();
}

int FileTableModel::columnOf(const QString& name) const
{
    // This is a linear scan where the first match wins. A computed column named "filename" is
    // therefore never found, because FilenameColumn matches first.
    for (int c = 0; c < columnCount(); ++c)
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant FileTableModel::rowValue(const FileRow& r, int column) const
{
    switch (column) {
    case KeyIDColumn:
        return r.keyId;
    case FileIDColumn:
        return r.fileId;
    case FilenameColumn:
        return r.filename;
    case PathIDColumn:
        return r.pathId;
    case PathColumn:
        return r.path;
    case OriginalExtensionColumn:
        return r.originalExtension;
    case FRNFileTypeColumn:
        return r.FRNFileType;
    case FileDateColumn:
        return r.FileDate;
    case FileSizeColumn:
        return r.FileSize;
    case StorageMethodColumn:
        return r.storageMethod;
    default:
        break;
    }
    const size_t c = size_t(column - TableColumnCount);
    // The column < TableColumnCount test catches negative columns, which also fall through the
    // switch. A computed column with an empty provider gives a null value.
    if (column < TableColumnCount || c >= providers_.size() || !providers_[c]) return {};
    return providers_[c](r);
}

QVariant FileTableModel::value(const QModelIndex& row, int column) const
{
    const FileRow* r = fileRow(row);
    // Group rows and rows gone from the table read as a null value.
    return r ? rowValue(*r, column) : QVariant();
}

void FileTableModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column falls back to table order. The model rebuilds at once unless it is
    // frozen.
    sortColumn_ = column >= 0 && column < columnCount() ? column : -1;
    sortOrder_ = order;
    dirty_ = true;
    ensureBuilt();
}

void FileTableModel::setGroupColumns(const QList<int>& columns)
{
    QList<int> valid;
    // Drops out-of-range and repeated columns and keeps the first occurrence: {2, 99, 2, 4}
    // becomes {2, 4}.
    for (int c : columns)
        if (c >= 0 && c < columnCount() && !valid.contains(c)) valid.append(c);
    // Returning early on an unchanged list avoids a model reset.
    if (valid == groupColumns_) return;
    groupColumns_ = valid;
    dirty_ = true;
    ensureBuilt();
}

void FileTableModel::setGroupIndex(int column, int index)
{
    QList<int> columns = groupColumns_;
    columns.removeAll(column);
    // With groups {2, 4, 7}, setGroupIndex(7, 0) gives {7, 2, 4}. An index past the end is
    // clamped, so setGroupIndex(5, 10) appends 5.
    if (index >= 0) columns.insert(std::min<qsizetype>(index, columns.size()), column);
    setGroupColumns(columns);
}

void FileTableModel::freeze()
{
    // Freezes nest: each freeze needs its own unfreeze.
    ++freezeCount_;
}

void FileTableModel::unfreeze()
{
    // An unmatched unfreeze does nothing. Only the outermost one rebuilds, and only when something
    // changed meanwhile.
    if (freezeCount_ > 0 && --freezeCount_ == 0) ensureBuilt();
}

void FileTableModel::ensureBuilt()
{
    if (dirty_ && freezeCount_ == 0) rebuild();
}

void FileTableModel::invalidate()
{
    dirty_ = true;
    ensureBuilt();
}

void FileTableModel::onTableChanged()
{
    dirty_ = true;
    // While a call is queued, further changes only set dirty_, so any number of changes before the
    // event loop runs cost one rebuild. While frozen, the last unfreeze rebuilds instead.
    if (rebuildQueued_ || freezeCount_ > 0) return;
    // Views learn of the change once control returns to the event loop; walks rebuild earlier.
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If a walk has already rebuilt, dirty_ is false and this does nothing. With this as
            // the context object, the queued call is dropped when the model is destroyed first.
            rebuildQueued_ = false;
            ensureBuilt();
        },
        Qt::QueuedConnection);
}

void FileTableModel::rebuild()
{
    // Cleared first: listeners of the reset signals walk the model and must not start another build.
    dirty_ = false;
    // The reset tells views that every index is void, since node ids are reused by the new build.
    beginResetModel();
    build();
    endResetModel();
}

std::vector<FileTableModel::SortKey> FileTableModel::sortKeys(const std::vector<int>& rows, int column) const
{
    // keys[i] belongs to rows[i], not to table row i. Text fields and the date are keyed straight
    // from the row, without a QVariant round trip.
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (int i : rows) {
        const FileRow& r = table_->at(i);
        switch (column) {
        case FilenameColumn:
            keys.push_back(SortKey::ofText(r.filename));
            break;
        case PathColumn:
            keys.push_back(SortKey::ofText(r.path));
            break;
        case OriginalExtensionColumn:
            keys.push_back(SortKey::ofText(r.originalExtension));
            break;
        case FileDateColumn:
            keys.push_back(SortKey::ofNumber(SortKey::date(r.FileDate)));
            break;
        default: {
            const size_t c = size_t(column - TableColumnCount);
            // Computed columns use their sort provider when one is set. Other table columns go
            // through rowValue() and SortKey::of().
            const bool cheaper = column >= TableColumnCount && c < sortProviders_.size() && sortProviders_[c];
            keys.push_back(SortKey::of(cheaper ? sortProviders_[c](r) : rowValue(r, column)));
        }
        }
    }
    return keys;
}

void FileTableModel::build()
{
    // Counts every build, including those from setTable().
    ++builds_;
    nodes_.clear();
    groups_.clear();
    roots_.clear();
    fileBefore_.clear();
    keyToNode_.clear();
    fileRows_ = 0;
    // With no table, the model stays empty.
    if (!table_) return;

    std::vector<int> rows;
    rows.reserve(size_t(table_->count()));
    for (int i = 0; i < table_->count(); ++i)
        if (table_->accepts(table_->at(i))) rows.push_back(i);

    // Compare by the grouping columns, then by the sort column.
    QList<int> columns = groupColumns_;
    // Only the group columns create group nodes; the sort column is one more comparison level.
    const int levels = int(columns.size());
    if (sortColumn_ >= 0) columns.append(sortColumn_);
    std::vector<std::vector<SortKey>> keys;
    std::vector<bool> descending;
    for (int c : columns) {
        keys.push_back(sortKeys(rows, c));
        // Only the sort column's level can be descending. When the sort column is also a group
        // column, that grouping level sorts descending too.
        descending.push_back(c == sortColumn_ && sortOrder_ == Qt::DescendingOrder);
    }
    std::vector<int> order(rows.size());
    // order holds positions into rows and into each key vector. With no columns the sort is
    // skipped and table order stays.
    std::iota(order.begin(), order.end(), 0);
    if (!columns.isEmpty())
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t l = 0; l < keys.size(); ++l) {
                const int c = keys[l][size_t(a)].compare(keys[l][size_t(b)]);
                // Flipping the sign keeps equal keys equal, so stable_sort keeps table order among
                // ties in descending order as well.
                if (c != 0) return descending[l] ? c > 0 : c < 0;
            }
            return false;
        });

    // This only hints at capacity, allowing one group node per four rows; the vector grows if
    // there are more groups.
    nodes_.reserve(rows.size() + (levels > 0 ? rows.size() / 4 : 0));
    fileBefore_.reserve(nodes_.capacity());
    keyToNode_.reserve(qsizetype(rows.size()));
    // Nodes are appended in pre-order, a group before its children, so each id equals the display
    // position. rowInParent counts the siblings already added. fileBefore_ records the file rows
    // appended so far, which for a file node is its zero-based file position.
    auto addNode = [&](Node n) {
        const int id = int(nodes_.size());
        if (n.parent < 0) {
            n.rowInParent = int(roots_.size());
            roots_.push_back(id);
        } else {
            // The parent is always a group node here, since only group nodes are opened.
            std::vector<int>& siblings = groups_[size_t(nodes_[size_t(n.parent)].group)].children;
            n.rowInParent = int(siblings.size());
            siblings.push_back(id);
        }
        fileBefore_.push_back(fileRows_);
        nodes_.push_back(std::move(n));
        return id;
    };

    // open[l] is the id of the group node currently open at level l.
    std::vector<int> open(size_t(levels), -1);
    for (size_t k = 0; k < order.size(); ++k) {
        const int p = order[k];
        int first = levels;
        for (int l = 0; l < levels; ++l) {
            // Because rows are sorted by these levels, equal keys are adjacent. The first
            // differing level closes that group and every deeper one. Grouping by Path then
            // extension, ("a", "jpg") followed by ("a", "png") gives first = 1: the "a" group is
            // reused and a new "png" group opens inside it.
            if (k == 0 || keys[size_t(l)][size_t(p)].compare(keys[size_t(l)][size_t(order[k - 1])]) != 0) {
                first = l;
                break;
            }
        }
        const FileRow& r = table_->at(rows[size_t(p)]);
        for (int l = first; l < levels; ++l) {
            Node g;
            g.parent = l == 0 ? -1 : open[size_t(l - 1)];
            g.group = int(groups_.size());
            // The group's value is the first row's raw value. Keys compare case-folded, so "A" and
            // "a" share one group that shows whichever came first.
            groups_.push_back({columns.at(l), rowValue(r, columns.at(l)), {}});
            open[size_t(l)] = addNode(g);
        }
        Node f;
        f.parent = levels > 0 ? open[size_t(levels - 1)] : -1;
        f.key = r.keyId;
        f.tableIndex = rows[size_t(p)];
        // insert replaces, so with a repeated keyId findKey() gives the node built last.
        keyToNode_.insert(r.keyId, addNode(f));
        ++fileRows_;
    }
}

const FileTableModel& FileTableModel::current() const
{
    // Walks come from the controller, outside any view's painting, so rebuilding here is safe.
    const_cast<FileTableModel*>(this)->ensureBuilt();
    return *this;
}

const FileTableModel::Node* FileTableModel::node(const QModelIndex& row) const
{
    // Indexes from another model are rejected. An id past the end, from an index kept across a
    // rebuild, gives null.
    if (!row.isValid() || row.model() != this) return nullptr;
    const size_t id = size_t(row.internalId());
    return id < nodes_.size() ? &nodes_[id] : nullptr;
}

QModelIndex FileTableModel::indexOfNode(int id, int column) const
{
    if (id < 0 || size_t(id) >= nodes_.size()) return {};
    // The index's row is the position among siblings; internalId carries the node id.
    return createIndex(nodes_[size_t(id)].rowInParent, column, quintptr(id));
}

int FileTableModel::rowsCount() const
{
    return int(current().nodes_.size());
}

int FileTableModel::fileRowCount() const
{
    return current().fileRows_;
}

int FileTableModel::topLevelCount() const
{
    return int(current().roots_.size());
}

QModelIndex FileTableModel::firstRow() const
{
    return current().indexOfNode(0);
}

QModelIndex FileTableModel::lastRow() const
{
    const FileTableModel& m = current();
    // On an empty model this asks for node -1 and gets an invalid index.
    return m.indexOfNode(int(m.nodes_.size()) - 1);
}

QModelIndex FileTableModel::nextRow(const QModelIndex& row) const
{
    const int i = absoluteIndex(row);
    // Ids are pre-order positions, so i + 1 steps into a group's first child or out of its last
    // child without walking the tree. Past the end, indexOfNode gives an invalid index.
    return i < 0 ? QModelIndex() : indexOfNode(i + 1);
}

QModelIndex FileTableModel::previousRow(const QModelIndex& row) const
{
    const int i = absoluteIndex(row);
    // i < 1 covers both an unknown row and the first row.
    return i < 1 ? QModelIndex() : indexOfNode(i - 1);
}

QModelIndex FileTableModel::rowAt(int absoluteIndex) const
{
    return current().indexOfNode(absoluteIndex);
}

int FileTableModel::absoluteIndex(const QModelIndex& row) const
{
    return current().node(row) ? int(row.internalId()) : -1;
}

int FileTableModel::fileRowsBefore(const QModelIndex& row) const
{
    const int i = absoluteIndex(row);
    // For nodes G1, f, f, G2, f, fileBefore_ is 0, 0, 1, 2, 2: G2 has two file rows above it, and
    // so does the last file.
    return i < 0 ? -1 : fileBefore_[size_t(i)];
}

bool FileTableModel::isGroupRow(const QModelIndex& row) const
{
    const Node* n = current().node(row);
    return n && n->group >= 0;
}

int FileTableModel::keyOf(const QModelIndex& row) const
{
    const Node* n = current().node(row);
    return n ? n->key : -1;
}

QModelIndex FileTableModel::findKey(int key) const
{
    const auto it = current().keyToNode_.constFind(key);
    return it == keyToNode_.constEnd() ? QModelIndex() : indexOfNode(*it);
}

const FileRow* FileTableModel::fileRow(const QModelIndex& row) const
{
    const Node* n = node(row);
    // This never calls current(), so views reading cells never trigger a rebuild.
    if (!n || n->key < 0 || !table_) return nullptr;
    // Checking the key at the recorded position catches rows shifted by inserts or removals since
    // the build.
    if (n->tableIndex < table_->count()) {
        const FileRow& r = table_->at(n->tableIndex);
        if (r.keyId == n->key) return &r;
    }
    return table_->rowByKey(n->key); // the table moved on since the last build
}

QList<int> FileTableModel::fileKeys() const
{
    QList<int> keys;
    // After current() has rebuilt, the loop reads the fresh nodes_ in id order, which is display
    // order.
    keys.reserve(current().fileRows_);
    for (const Node& n : nodes_)
        if (n.key >= 0) keys.append(n.key);
    return keys;
}

QModelIndex FileTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount()) return {};
    // Top-level rows come from roots_; nested ones need a column-0 group parent, which matches
    // rowCount().
    if (!parent.isValid())
        return row < int(roots_.size()) ? indexOfNode(roots_[size_t(row)], column) : QModelIndex();
    const Node* p = node(parent);
    if (!p || p->group < 0 || parent.column() != 0) return {};
    const std::vector<int>& children = groups_[size_t(p->group)].children;
    return row < int(children.size()) ? indexOfNode(children[size_t(row)], column) : QModelIndex();
}

QModelIndex FileTableModel::parent(const QModelIndex& child) const
{
    const Node* n = node(child);
    // A top-level node has parent -1, which gives an invalid index. Parents are always column-0
    // indexes.
    return n ? indexOfNode(n->parent) : QModelIndex();
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return int(roots_.size());
    const Node* p = node(parent);
    return p && p->group >= 0 && parent.column() == 0 ? int(groups_[size_t(p->group)].children.size()) : 0;
}

int FileTableModel::columnCount(const QModelIndex&) const
{
    return TableColumnCount + int(providers_.size());
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    const Node* n = node(index);
    if (!n) return {};
    // Only group rows have a Group; file rows get null here.
    const Group* group = n->group >= 0 ? &groups_[size_t(n->group)] : nullptr;
    switch (role) {
    case KeyRole:
        return n->key;
    case IsGroupRole:
        return group != nullptr;
    case GroupColumnRole:
        return group ? QVariant(group->column) : QVariant();
    case GroupValueRole:
        return group ? group->value : QVariant();
    case Qt::DisplayRole:
        // A group row shows text in column 0 only, through the grouped column's presentation.
        // Grouping by FileSize with a size formatter shows the group as a formatted size.
        if (group) return index.column() == 0 ? QVariant(text(group->column, group->value)) : QVariant();
        // A presentation without a text function still ends in QVariant::toString() inside text().
        // Without any presentation the raw value goes to the view to format.
        if (presentations_.contains(index.column()))
            return text(index.column(), value(index, index.column()));
        return value(index, index.column());
    case Qt::EditRole:
    case ValueRole:
        // A group row's raw value sits in column 0 only, matching the display text.
        if (group) return index.column() == 0 ? group->value : QVariant();
        return value(index, index.column());
    default:
        return {};
    }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    // The tooltip names the column even when the header text is hidden.
    if (role == Qt::ToolTipRole) return caption(section);
    if (role != Qt::DisplayRole) return {};
    const auto it = presentations_.constFind(section);
    return it != presentations_.constEnd() && it->captionHidden ? QString() : caption(section);
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const
{
    // Indexes from other models and stale ids get no flags.
    return node(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
