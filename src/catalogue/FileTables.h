#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include "model/FileTable.h"
#include "model/FileRecord.h"
#include "model/SourceMode.h"

class FormatCatalogue;
class MessageService;
struct DirEntry;
struct KivroSettings;

// The data module: the folder table folderTable and the favorites table favoritesTable, the operations
// that add, find, rename, move and remove their rows, and the reading and writing of Favorites
// List files. One instance lives for the whole process.
//
// Full names are `path` + "/" + `filename` (a folder written with "\" keeps "\"); readers accept
// both separators.
class FileTables : public QObject
{
    Q_OBJECT
public:
    FileTables(FormatCatalogue& formats, const KivroSettings& settings, MessageService& messages,
               QObject* parent = nullptr);
    ~FileTables() override;

    FileTable folderTable;
    FileTable favoritesTable;

    // What the rest of the program supplies; every hook may stay unset.
    // The controller's path resolution (removable-drive wildcard, volume label); unset, a folder
    // is only trimmed and given or stripped of its final separator.
    std::function<QString(const QString& folder, bool withTrailingSeparator)> fixPath;
    // The file display controller's update bracket (beginUpdate / endUpdate(refresh)).
    std::function<void()> freezeController;
    std::function<void(bool refresh)> releaseController;
    // Whether a dialog bracket of the configuration window is open.
    std::function<bool()> dialogBracketOpen;
    // The file grid's side of keeping the focus across a deletion: report the focused row's
    // neighbour (the row after it, or before it when it is the last; the focused row itself when
    // another row is going) and the top visible index; false when there is no focused row or no
    // neighbour. Unset, the table's own order and current row stand in for the grid.
    struct FocusMemory
    {
        QString key; // the neighbour's keyId as text
        int topIndex = -1;
    };
    std::function<bool(FileTable& table, int deletingKey, FocusMemory& memory)> rememberFocusNeighbour;
    // Puts the focus back on the remembered row (or the first file when it is gone). Unset, the
    // table's current row moves to the remembered key.
    std::function<void(FileTable& table, const FocusMemory& memory)> restoreFocus;
    // Drops a deleted list file's picture from the thumbnail cache.
    std::function<void(const QString& fileName)> dropThumbnail;
    // Whether a file lies on a CD-ROM or removable drive (such rows survive "Update").
    std::function<bool(const QString& fullName)> isOnRemovableDrive;

    // None until the engine picks a source.
    void setCurrentMode(std::optional<SourceMode> mode) { currentMode_ = mode; }
    std::optional<SourceMode> currentMode() const { return currentMode_; }
    void setConfigurationMode(bool on) { configurationMode_ = on; }
    void setDataFolder(const QString& folder);
    const QString& dataFolder() const { return dataFolder_; }
    QString defaultListFile() const; // the data folder's "Default.fvt"

    void openTables();
    void closeTables();
    FileTable* getTable(SourceMode mode);
    const FileTable* getTable(SourceMode mode) const;
    bool clearTable(FileTable& table);

    // Gives the new row's keyId.
    int addFileRecord(FileTable& table, const QString& name, const QString& folder, qint32 size,
                      const QDateTime& date, bool append);
    // False when the entry was refused.
    bool addFoundFile(FileTable& table, const DirEntry& entry, bool append, const QString& folder);
    // False only when the row could not be added (a refused file is no error).
    bool addFile(FileTable& table, const QString& fullName, bool append);
    // False tells the caller to stop its batch.
    bool addToFavorites(const FileRecord& record, int positionKey, bool ask);

    bool locateKey(FileTable& table, int key);
    bool locateFile(FileTable& table, const QString& fullName);
    int getKeyOfFile(const QString& fullName) const;
    int getKeyOfFile(std::optional<SourceMode> mode, const QString& fullName) const;
    bool deleteKey(FileTable& table, int key);
    bool removeFavorite(int key);
    bool updateEntry(SourceMode mode, int key, const QString& newFolder, const QString& newName);
    QString getFavoriteFullName() const;
    QString fullNameOf(const FileRow& row) const;
    bool moveFavorite(bool up);
    int removeMissingFavorites(); // gives the number of rows removed

    void setTableFilter(bool filtered, const QString& filterText, bool refreshGrid);
    bool isTableFiltered() const;
    static bool folderTableFilterRecord(const FileTable& table, const FileRow& row);

    void beforeTableDelete(FileTable& table, int key);
    void afterTableDelete(FileTable& table, int key);
    const FocusMemory& rememberedFocus() const { return focus_; }
    // The restore of afterTableDelete, also run at the end of a dialog bracket.
    void restoreRememberedFocus(FileTable& table);

    // Favorites List files.
    bool saveFavoritesFile(const QString& fileName);
    bool loadFavoritesFile(const QString& fileName, bool merge);
    // With skipListed, a file already in the favorites table is not added again (merging).
    bool addFavoritesLine(const QString& line, bool append, bool skipListed = false);

    // The stored form of a folder: trimmed, without trailing separators.
    static QString normaliseFolder(const QString& folder);
    // Name and folder parts of a full name; either separator counts.
    static QString namePart(const QString& fullName);
    static QString folderPart(const QString& fullName);
    // Upper-cased extension with its dot, at most five characters; empty without one.
    static QString storedExtension(const QString& name);
    static QString joinPath(const QString& folder, const QString& name);

Q_SIGNALS:
    // The favorites list gained unsaved changes (true) or was saved or read (false).
    void bookmarkFileChanged(bool changed);

private:
    void taskBeep();
    // Worked out at the first call and kept for the module's life (one module per process), so a
    // changed "ShowHiddenFiles" counts from the next start.
    bool hiddenAllowed();
    QString resolvedFolder(const QString& folder, bool withTrailingSeparator) const;
    void freeze();
    void release(bool refresh);
    FileRow rowValues(const FileRow& from, const FileRow& moved) const;
    bool isDefaultList(const QString& fileName) const;
    // What a row stores, worked out once for runs of rows that share it (a scan adds thousands
    // of rows from the same folder, with a few extensions and dates): the rows share the text.
    QString storedFolder(const QString& folder);
    QString storedExtensionOf(const QString& name);
    QDateTime localDate(qint64 msecsSinceEpoch);

    FormatCatalogue& formats_;
    const KivroSettings& settings_;
    MessageService& messages_;
    bool open_ = false;
    std::optional<bool> hiddenAllowed_;
    std::optional<SourceMode> currentMode_;
    bool configurationMode_ = false;
    QString dataFolder_;
    FocusMemory focus_;
    QString lastFolder_, lastStoredFolder_;
    QHash<quint64, QString> extensions_; // by FormatCatalogue::extensionKey
    QHash<qint64, QDateTime> dates_;
};
