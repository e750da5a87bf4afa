#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class MessageService;
class FileTables;

// The known Favorites Lists as the configuration window's list box shows them (most recently
// used first), the current list, its unsaved changes and the commands that open, merge, save,
// create, delete, clear and update lists. The box's items are full file names or one of the
// texts "<Default Favorites List>" (the data folder's "Default.fvt") and "<New Favorites List>".
class FavoritesLists : public QObject
{
    Q_OBJECT
public:
    FavoritesLists(FileTables& tables, MessageService& messages, QObject* parent = nullptr);

    static QString defaultListText();
    static QString newListText();

    void setProgramFolder(const QString& folder);
    void setConfigurationMode(bool on) { configurationMode_ = on; }
    // The box's change handler acts only once the start-up settings are applied.
    void setSettingsApplied(bool on) { settingsApplied_ = on; }

    // The save dialog: given the proposed name, the chosen one; empty when cancelled.
    std::function<QString(const QString& proposed)> chooseSaveFileName;
    std::function<void()> stopPreview;
    // A list was read into the favorites table: show its first file, the status line and caption.
    std::function<void()> listLoaded;
    // The favorites table changed in bulk: refresh the controller and the status line.
    std::function<void()> refreshController;

    const QStringList& items() const { return items_; }
    int selectedIndex() const { return selected_; }
    // "<Default Favorites List>" for the default list, else the name without folder and
    // extension; " (" + number of lines + ")" follows when the file can be read.
    QString itemText(int index) const;
    bool isRearranging() const { return rearranging_; }
    // Whether a list was read into the favorites table (or a new one started) in this run.
    bool isListRead() const { return listRead_; }

    QString getCurrentBookmarkListFilename() const;
    void setBookmarkFileChanged(bool changed);
    const QString& changedListName() const { return changedName_; }

    void addToBookmarkListAndPosition(const QString& name);
    bool loadBookmarkFile(const QString& name);
    // The user picked an item of the box.
    bool chooseItem(int index);
    bool cmbBookmarkFileChange();
    bool promptToSaveBookmarkFileChanges();
    bool saveBookmarkFile(const QString& name);
    bool saveBookmarkFileAs(const QString& name);
    // "FavoritesList.fvt" in the data folder, or the first of "FavoritesList 2.fvt", ... not taken.
    QString freeListName() const;

    // Commands of the favorites menu, after their file dialogs.
    bool openList(const QString& fileName);
    bool mergeList(const QString& fileName);
    bool newList();
    bool canDeleteCurrentList() const;
    bool deleteCurrentList();
    bool clearAll();
    int updateList();
    // "Favorites": adds files at the end, asking about unsupported formats; stops at the first
    // that answers false. Gives the number of files handled.
    int addFiles(const QStringList& fullNames);
    // "Remove from Favorites": removes rows by key, stopping at the first that fails.
    int removeFiles(const QList<int>& keys);
    // Names dropped on the grid, inserted before the row with `positionKey` (-1: at the end): a
    // folder adds the files directly in it without the format question, a file with it.
    bool doBookmarksStrings(const QStringList& names, int positionKey);

    // "bkmklist.dat" in the data folder.
    bool readKnownLists();
    bool writeKnownLists() const;
    // The start-up choice of the current list, then reading it.
    bool chooseStartupList();
    bool setToDefaultBookmark();

    // The background music list "BackgroundMusic.fvt".
    QString bgMusicFile() const;
    QStringList loadBgMusicFile() const;
    bool saveBgMusicFile(const QStringList& lines) const;
    // When the music list is the current Favorites List: save it and give its lines.
    std::optional<QStringList> checkBookmarksModeForBgMusicFile();
    bool reloadBgMusicList();
    // Whether the current Favorites List is the music list itself.
    bool bgMusicListIsCurrent() const { return sameList(getCurrentBookmarkListFilename(), bgMusicFile()); }

Q_SIGNALS:
    void itemsChanged();

private:
    QString resolved(const QString& name) const;
    bool isDefault(const QString& name) const;
    bool sameList(const QString& a, const QString& b) const;
    int lineCount(const QString& fileName) const;

    FileTables& db_;
    MessageService& messages_;
    QString programFolder_;
    bool configurationMode_ = false;
    bool settingsApplied_ = true;
    QStringList items_;
    int selected_ = -1;
    QString changedName_;
    bool rearranging_ = false;
    bool listRead_ = false;

    struct CountCache
    {
        QDateTime time;
        qint64 size = -1;
        int lines = 0;
    };
    mutable QHash<QString, CountCache> counts_;
};
