#pragma once

#include <functional>
#include <random>

#include <QItemSelectionModel>
#include <QList>
#include <QObject>

#include "components/Fallible.h"
#include "components/FileTableModel.h"
#include "model/FileRecord.h"

class DataGridView;
class ThumbnailView;

// The one place every other part asks for the current, next and previous file, the selection and
// the slideshow's play order. It owns the model of the current file table and the selection model
// that both views show: the focused row is the selection model's current index, the selection its
// selected rows. The views are reached through small interfaces and may be absent.
//
// Rows are column-0 indexes of model(); an invalid index means "no row".
class FileListController : public QObject
{
    Q_OBJECT
public:
    enum class View
    {
        DataGrid,
        ThumbnailGrid
    };
    // R(n): a uniform integer from 0 to n - 1.
    using RandomGenerator = std::function<int(int n)>;
    // Asked for the wildcard value; the first argument is the value itself, to be filled in.
    using WildcardHook = std::function<void(QString& wildcard, const QString& testFile)>;

    explicit FileListController(QObject* parent = nullptr);
    ~FileListController() override;

    FileTableModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() const { return selection_; }

    void setAttachedDataGrid(DataGridView* grid) { grid_ = grid; }
    DataGridView* attachedDataGrid() const { return grid_; }
    void setAttachedThumbnailGrid(ThumbnailView* thumbs) { thumbs_ = thumbs; }
    ThumbnailView* attachedThumbnailGrid() const { return thumbs_; }

    // View and mode. -1 not chosen, 0 "Full Details", 1 "Filenames", 2 "Small Thumbs",
    // 3 "Thumbnails", 4 "Large Thumbnails", 5 "Huge Thumbnails".
    int fileDisplayMode() const { return fileDisplayMode_; }
    void setFileDisplayMode(int mode);
    void cycleFileDisplayMode();
    View activeView() const;
    void focusActiveView();
    void clearGrouping();
    void Repaint();
    void makeCurrentVisible();
    bool showFilenameWithSmallThumbs() const { return showFilenameWithSmallThumbs_; }
    void setShowFilenameWithSmallThumbs(bool on);
    bool showDetailsWithThumbnails() const { return showDetailsWithThumbnails_; }
    void setShowDetailsWithThumbnails(bool on);
    bool gridAutoWidth() const;
    void setGridAutoWidth(bool on);

    // Current file and rows.
    QModelIndex focusedNode() const; // may be a group row
    QModelIndex focusedFileNode() const;
    int nodeKeyId(const QModelIndex& row) const;
    int focusedKeyId() const { return nodeKeyId(focusedFileNode()); }
    QString nodeFilename(const QModelIndex& row) const;
    QString nodePath(const QModelIndex& row) const; // resolved, with a trailing separator
    QString nodeFullFilename(const QModelIndex& row) const;
    QString focusedFullFilename() const { return nodeFullFilename(focusedFileNode()); }
    QDateTime nodeFileDate(const QModelIndex& row) const; // invalid when none
    QModelIndex findNodeByKeyId(int id) const;
    QString keyIdToFilename(int id) const;
    bool gotoKeyId(int id);
    Fallible<bool> gotoKeyIdOrFail(int id); // error "Er"
    void fillFileRecord(const QModelIndex& row, FileRecord& record) const;
    int keyIdAt(int x, int y) const;

    // Counts and selection.
    int recordCount() const;
    bool hasFiles() const;
    int selectedCount();
    int selectedFileCount();
    QModelIndex selectedNode(int i);
    Fallible<int> selectedFileKey(int i); // error "Node not found!"
    bool hasSelection();
    bool hasMultipleSelection();
    void clearSelection();
    void selectAll();
    int currentIndex() const;
    void gotoIndex(int i);

    // Navigation in the configuration window: true when no move was possible.
    bool nextFile();
    bool previousFile();
    bool pageForward();
    bool pageBackward();
    bool lastFile();
    bool firstFile(bool force);
    bool KeyUp(int key, Qt::KeyboardModifiers shift, bool toThumbnails);
    bool KeyDown(int key, Qt::KeyboardModifiers shift, bool toThumbnails);
    int browseDirection() const { return browseDirection_; }
    void setBrowseDirection(int direction) { browseDirection_ = direction; }

    // Play order. 0 display order, 1 reverse display order, 2 random.
    int slideshowMethod() const { return slideshowMethod_; }
    void setSlideshowMethod(int method);
    bool loopSlideshow() const { return loopSlideshow_; }
    void setLoopSlideshow(bool on) { loopSlideshow_ = on; }
    void startPlayOrder();
    void buildPlayOrder(bool fromCurrent, int method);
    // True when the end was reached; isLast tells that the file moved to is the last one.
    bool playNext(bool* isLast = nullptr);
    bool playPrevious();
    void syncPlayPosition();
    QString nextPlayFilename() const;
    QString nextBrowseFilename() const;
    const QList<int>& PlayOrder() const { return playOrder_; }
    int playPosition() const { return playPosition_; }
    int playOrderCount() const { return playOrderCount_; }
    // The generator behind random play orders; reseed (when given) runs before every shuffle.
    // The default is a std::mt19937 reseeded from std::random_device each time.
    void setRandomGenerator(RandomGenerator generator, std::function<void()> reseed = {});

    // Other.
    void Refresh(bool full = true);
    void beginUpdate();
    void endUpdate(bool redraw = true);
    bool isBusy() const;
    const QString& wildcardValue() const { return wildcardValue_; }
    void setWildcardValue(const QString& value);
    WildcardHook GetWildcardValue;
    QString resolveWildcard(const QString& folder) const;
    QString fixPath(const QString& folder, bool withTrailingBackslash) const;
    QModelIndex nearestUnselectedNode(const QModelIndex& row) const;

Q_SIGNALS:
    void beforeFileDisplayModeChange(int newMode);
    void afterDisplayModeChange(int newMode);

private:
    bool inThumbnailMode() const { return fileDisplayMode_ > 0 && thumbs_; }
    void applyFileDisplayMode(int mode);
    void setThumbnailLayout();
    // Clears the selection, selects the row and makes it current and visible.
    void focusRow(const QModelIndex& row);
    bool stepFocus(int direction);
    bool isSelected(const QModelIndex& row) const;
    QModelIndex nextFileRow(const QModelIndex& row) const;
    QModelIndex previousFileRow(const QModelIndex& row) const;
    QModelIndex stepRows(QModelIndex row, int steps) const;
    void rebuildSelectedIDs();
    QString rowFolder(const FileRow& row) const;
    void select(const QModelIndexList& rows);
    void rememberSelection();
    void restoreSelection();
    int draw(int n);

    FileTableModel* model_;
    QItemSelectionModel* selection_;
    DataGridView* grid_ = nullptr;
    ThumbnailView* thumbs_ = nullptr;

    int fileDisplayMode_ = -1;
    int browseDirection_ = 1;
    int slideshowMethod_ = 0;
    bool loopSlideshow_ = true;
    mutable QString wildcardValue_; // the hook may fill it in while a path is resolved
    bool showFilenameWithSmallThumbs_ = true;
    bool showDetailsWithThumbnails_ = false;

    QList<int> playOrder_;
    int playPosition_ = -1;
    int playOrderCount_ = 0;
    bool playOrderRebuildable_ = false;
    bool playOrderStale_ = true;
    bool methodChanged_ = false;
    QList<int> selectedIDs_;
    bool selectedIDsStale_ = true;
    bool busy_ = false;

    RandomGenerator random_;
    std::function<void()> reseed_;
    std::mt19937 engine_;

    // Focus and selection by key across a model rebuild.
    // Keys belong to one table: nothing is carried over when the model changes tables.
    const FileTable* savedTable_ = nullptr;
    int savedFocusKey_ = -1;
    QList<int> savedSelection_;
};
