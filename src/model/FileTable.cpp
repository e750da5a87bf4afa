/*
 * Keeps file rows in a vector whose order is the playing order, with lazy hash indexes beside it.
 * positions_ maps keys to vector indexes and is rebuilt whenever positionsValid_ is false; an
 * insertion before the end or any removal clears that flag. byFile_ and byFilename_ map names to
 * keys; once built they are kept current row by row, and clear() drops them. Changes to rows end
 * in touch(), which bumps revision_ and emits changed; moving the cursor does not.
 */
#include "FileTable.h"

#include <algorithm>

FileTable::FileTable(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

void FileTable::open()
{
    open_ = true;
}

void FileTable::close()
{
    clear();
    open_ = false;
}

// The 0x1F separator keeps ("ab", "c") and ("a", "bc") apart.
QString FileTable::fileKey(const QString& filename, const QString& path)
{
    return filename + QChar(0x1F) + path;
}

void FileTable::ensureFileIndex() const
{
    if (fileIndexValid_) return;
    byFile_.clear();
    byFilename_.clear();
    byFile_.reserve(qsizetype(rows_.size()));
    byFilename_.reserve(qsizetype(rows_.size()));
    for (const FileRow& row : rows_) {
        byFile_.insert(fileKey(row.filename, row.path), row.keyId);
        byFilename_.insert(row.filename, row.keyId);
    }
    fileIndexValid_ = true;
}

// While the index is unbuilt nothing is done; the next ensureFileIndex pass reads this row from
// rows_.
void FileTable::indexRow(const FileRow& row)
{
    if (!fileIndexValid_) return;
    byFile_.insert(fileKey(row.filename, row.path), row.keyId);
    byFilename_.insert(row.filename, row.keyId);
}

void FileTable::unindexRow(const FileRow& row)
{
    if (!fileIndexValid_) return;
    // Removes only the pair holding this keyId, so other rows with the same name stay findable.
    byFile_.remove(fileKey(row.filename, row.path), row.keyId);
    byFilename_.remove(row.filename, row.keyId);
}

void FileTable::touch()
{
    ++revision_;
    Q_EMIT changed();
}

void FileTable::ensurePositions() const
{
    if (positionsValid_) return;
    positions_.clear();
    positions_.reserve(qsizetype(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i)
        positions_.insert(rows_[size_t(i)].keyId, i);
    positionsValid_ = true;
}

int FileTable::indexOfKey(int key) const
{
    ensurePositions();
    return positions_.value(key, -1);
}

const FileRow* FileTable::rowByKey(int key) const
{
    const int i = indexOfKey(key);
    return i < 0 ? nullptr : &rows_[size_t(i)];
}

int FileTable::append(FileRow row)
{
    // Appending shifts no other row, so positions_ gets one entry instead of being invalidated;
    // the cursor moves only off -1.
    const int key = row.keyId = nextKey_++;
    indexRow(row);
    rows_.push_back(std::move(row));
    if (positionsValid_) positions_.insert(key, int(rows_.size()) - 1);
    if (current_ < 0) current_ = 0;
    touch();
    return key;
}

int FileTable::insertAt(int index, FileRow row)
{
    // A negative index, or one equal to count(), appends; e.g. insertAt(5, r) on five rows. Unlike
    // append, the cursor then moves to the new row.
    if (index < 0 || index >= int(rows_.size())) return append(std::move(row));
    row.keyId = nextKey_++;
    // Copied rather than moved, because row is still indexed and its key returned below.
    rows_.insert(rows_.begin() + index, row);
    positionsValid_ = false;
    indexRow(row);
    current_ = index;
    touch();
    return row.keyId;
}

bool FileTable::updateRow(int key, const FileRow& values)
{
    const int i = indexOfKey(key);
    if (i < 0) return false;
    FileRow& r = rows_[size_t(i)];
    unindexRow(r);
    r = values;
    r.keyId = key;
    indexRow(r);
    touch();
    return true;
}

bool FileTable::removeKey(int key)
{
    if (indexOfKey(key) < 0) return false;
    // The first look-up keeps the hook from running for a missing key.
    if (beforeDelete) beforeDelete(*this, key);
    const int i = indexOfKey(key); // the hook may have changed the table
    if (i < 0) return false;
    unindexRow(rows_[size_t(i)]);
    rows_.erase(rows_.begin() + i);
    positionsValid_ = false;
    // Only a cursor past the new end moves: with three rows and the cursor on 2, it becomes 1;
    // emptying the table gives -1.
    if (current_ >= int(rows_.size())) current_ = int(rows_.size()) - 1;
    touch();
    if (afterDelete) afterDelete(*this, key);
    return true;
}

int FileTable::removeIf(const std::function<bool(const FileRow&)>& predicate)
{
    const auto before = rows_.size();
    // Each removed row is unindexed while remove_if tests it, before a later kept row can be moved
    // into its slot.
    auto it = std::remove_if(rows_.begin(), rows_.end(), [&](const FileRow& r) {
        if (!predicate(r)) return false;
        unindexRow(r);
        return true;
    });
    rows_.erase(it, rows_.end());
    const int removed = int(before - rows_.size());
    if (removed > 0) {
        positionsValid_ = false;
        // With every row removed this gives -1.
        current_ = std::min(current_, int(rows_.size()) - 1);
        touch();
    }
    return removed;
}

void FileTable::clear()
{
    rows_.clear();
    byFile_.clear();
    byFilename_.clear();
    fileIndexValid_ = false;
    positions_.clear();
    positionsValid_ = false;
    current_ = -1;
    touch();
}

// Multi-hash values come in no table order, so the smallest index wins; e.g. keys at indexes 7 and
// 2 give 2.
int FileTable::firstIndexOf(const QList<int>& keys) const
{
    int best = -1;
    for (int key : keys) {
        const int i = indexOfKey(key);
        if (i >= 0 && (best < 0 || i < best)) best = i;
    }
    return best;
}

int FileTable::findFile(const QString& filename, const QString& path) const
{
    ensureFileIndex();
    return firstIndexOf(byFile_.values(fileKey(filename, path)));
}

int FileTable::findFilename(const QString& filename) const
{
    ensureFileIndex();
    return firstIndexOf(byFilename_.values(filename));
}

void FileTable::setCurrentIndex(int index)
{
    // E.g. 10 on a four-row table gives 3.
    current_ = rows_.empty() ? -1 : std::clamp(index, 0, int(rows_.size()) - 1);
}

bool FileTable::locateKey(int key)
{
    const int i = indexOfKey(key);
    if (i < 0) return false;
    current_ = i;
    return true;
}

void FileTable::setFiltered(bool on)
{
    if (filtered_ == on) return;
    filtered_ = on;
    touch();
}

void FileTable::setFilterText(const QString& text)
{
    if (filterText_ == text) return;
    filterText_ = text;
    if (filtered_) touch();
}

bool FileTable::accepts(const FileRow& row) const
{
    return !filtered_ || !filterRecord || filterRecord(*this, row);
}
