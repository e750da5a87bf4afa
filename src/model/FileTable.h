#pragma once

#include <functional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

// One row of a file table. Field sizes follow the stored list formats: filename at most 200
// characters, path at most 250, originalExtension at most 5.
struct FileRow
{
    qint32 keyId = 0;
    qint32 fileId = -5;
    QString filename;
    qint32 pathId = -5;
    QString path; // without a trailing separator
    QString originalExtension;
    qint32 FRNFileType = -1;
    QDateTime FileDate;
    qint32 FileSize = 0;
    qint32 storageMethod = -5;
};

// An ordered in-memory table of files: row order is playing order; every row gets an
// auto-incremented keyId. Look-ups by key and by file are hashed, so per-file operations stay flat
// on large tables. Listeners learn of changes through `changed`.
class FileTable : public QObject
{
    Q_OBJECT
public:
    explicit FileTable(const QString& name, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    bool isOpen() const { return open_; }
    void open();
    void close(); // closing empties the table

    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const FileRow& at(int index) const { return rows_[size_t(index)]; }
    int indexOfKey(int key) const;
    const FileRow* rowByKey(int key) const;

    // Both give the new row's keyId; the insertion index is clamped to the table.
    int append(FileRow row);
    int insertAt(int index, FileRow row);
    // Replaces the values of a row, keeping its keyId.
    bool updateRow(int key, const FileRow& values);
    bool removeKey(int key);
    // Removes many rows in one pass, without the per-row delete hooks; gives the number removed.
    int removeIf(const std::function<bool(const FileRow&)>& predicate);
    void clear();

    // First row (in table order) with exactly that name and folder; -1 when none.
    int findFile(const QString& filename, const QString& path) const;
    int findFilename(const QString& filename) const;

    // The table's cursor: the current row, -1 when the table is empty.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    bool locateKey(int key);

    // Record filter; `filterRecord` decides when filtering is on.
    bool isFiltered() const { return filtered_; }
    void setFiltered(bool on);
    const QString& filterText() const { return filterText_; }
    void setFilterText(const QString& text);
    bool accepts(const FileRow& row) const;
    std::function<bool(const FileTable&, const FileRow&)> filterRecord;

    // Delete hooks, given the key of the row being deleted.
    std::function<void(FileTable&, int key)> beforeDelete;
    std::function<void(FileTable&, int key)> afterDelete;

    quint64 revision() const { return revision_; }

Q_SIGNALS:
    void changed();

private:
    static QString fileKey(const QString& filename, const QString& path);
    void indexRow(const FileRow& row);
    void unindexRow(const FileRow& row);
    void ensureFileIndex() const;
    void ensurePositions() const;
    int firstIndexOf(const QList<int>& keys) const;
    void touch();

    QString name_;
    bool open_ = false;
    std::vector<FileRow> rows_;
    qint32 nextKey_ = 1;
    int current_ = -1;
    bool filtered_ = false;
    QString filterText_;
    quint64 revision_ = 0;

    // Built on the first look-up after the table was emptied and kept up to date from then on, so
    // filling a table in bulk pays for no index that nobody reads.
    mutable QMultiHash<QString, int> byFile_;     // name + folder -> keys
    mutable QMultiHash<QString, int> byFilename_; // name -> keys
    mutable bool fileIndexValid_ = false;
    mutable QHash<int, int> positions_; // key -> index
    mutable bool positionsValid_ = false;
};
