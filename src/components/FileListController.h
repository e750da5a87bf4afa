#pragma once

#include <functional>
#include <random>

#include <QItemSelectionModel>
#include <QList>
#include <QObject>

#include "components/Fallible.h"
#include "components/FileTableModel.h"
#include "components/FileRecord.h"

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
    enum class View { DataGrid, ThumbnailGrid };
    // R(n): a uniform integer from 0 to n - 1.
    using RandomGenerator = std::function<int(int n)>;
    // Asked for the wildcard value; the first argument is the value itself, to be filled in.
    using WildcardHook = std::function<void(QString& wildcard, const QString& testFile)>;

    explicit FileListController(QObject* parent = nullptr);
    ~FileListController() override;

    FileTableModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() const { return selection_; }

    void SetAttachedDXDBGrid(DataGridView* grid) { grid_ = grid; }
    DataGridView* AttachedDXDBGrid() const { return grid_; }
    void SetAttachedThumbnailGrid(ThumbnailView* thumbs) { thumbs_ = thumbs; }
    ThumbnailView* AttachedThumbnailGrid() const { return thumbs_; }

    // View and mode. -1 not chosen, 0 "Full Details", 1 "Filenames", 2 "Small Thumbs",
    // 3 "Thumbnails", 4 "Large Thumbnails", 5 "Huge Thumbnails".
    int FileDisplayMode() const { return fileDisplayMode_; }
    void SetFileDisplayMode(int mode);
    void CycleFileDisplayMode();
    View ActiveView() const;
    void FocusActiveView();
    void ClearGrouping();
    void Repaint();
    void MakeCurrentVisible();
    bool ShowFilenameWithSmallThumbs() const { return showFilenameWithSmallThumbs_; }
    void SetShowFilenameWithSmallThumbs(bool on);
    bool ShowDetailsWithThumbnails() const { return showDetailsWithThumbnails_; }
    void SetShowDetailsWithThumbnails(bool on);
    bool GridAutoWidth() const;
    void SetGridAutoWidth(bool on);

    // Current file and rows.
    QModelIndex FocusedNode() const; // may be a group row
    QModelIndex FocusedFileNode() const;
    int NodeKeyID(const QModelIndex& row) const;
    int FocusedKeyID() const { return NodeKeyID(FocusedFileNode()); }
    QString NodeFilename(const QModelIndex& row) const;
    QString NodePath(const QModelIndex& row) const; // resolved, with a trailing separator
    QString NodeFullFilename(const QModelIndex& row) const;
    QString FocusedFullFilename() const { return NodeFullFilename(FocusedFileNode()); }
    QDateTime NodeFileDate(const QModelIndex& row) const; // invalid when none
    QModelIndex FindNodeByKeyID(int id) const;
    QString KeyIDToFilename(int id) const;
    bool GotoKeyID(int id);
    Fallible<bool> GotoKeyIDOrFail(int id); // error "Er"
    void FillFileRecord(const QModelIndex& row, FileRecord& record) const;
    int KeyIDAt(int x, int y) const;

    // Counts and selection.
    int RecordCount() const;
    bool HasFiles() const;
    int SelectedCount();
    int SelectedFileCount();
    QModelIndex SelectedNode(int i);
    Fallible<int> SelectedFileKey(int i); // error "Node not found!"
    bool HasSelection();
    bool HasMultipleSelection();
    void ClearSelection();
    void SelectAll();
    int CurrentIndex() const;
    void GotoIndex(int i);

    // Navigation in the configuration window: true when no move was possible.
    bool NextFile();
    bool PreviousFile();
    bool PageForward();
    bool PageBackward();
    bool LastFile();
    bool FirstFile(bool force);
    bool KeyUp(int key, Qt::KeyboardModifiers shift, bool toThumbnails);
    bool KeyDown(int key, Qt::KeyboardModifiers shift, bool toThumbnails);
    int BrowseDirection() const { return browseDirection_; }
    void SetBrowseDirection(int direction) { browseDirection_ = direction; }

    // Play order. 0 display order, 1 reverse display order, 2 random.
    int SlideshowMethod() const { return slideshowMethod_; }
    void SetSlideshowMethod(int method);
    bool LoopSlideshow() const { return loopSlideshow_; }
    void SetLoopSlideshow(bool on) { loopSlideshow_ = on; }
    void StartPlayOrder();
    void BuildPlayOrder(bool fromCurrent, int method);
    // True when the end was reached; isLast tells that the file moved to is the last one.
    bool PlayNext(bool* isLast = nullptr);
    bool PlayPrevious();
    void SyncPlayPosition();
    QString NextPlayFilename() const;
    QString NextBrowseFilename() const;
    const QList<int>& PlayOrder() const { return playOrder_; }
    int PlayPosition() const { return playPosition_; }
    int PlayOrderCount() const { return playOrderCount_; }
    // The generator behind random play orders; reseed (when given) runs before every shuffle.
    // The default is a std::mt19937 reseeded from std::random_device each time.
    void SetRandomGenerator(RandomGenerator generator, std::function<void()> reseed = {});

    // Other.
    void Refresh(bool full = true);
    void BeginUpdate();
    void EndUpdate(bool redraw = true);
    bool IsBusy() const;
    const QString& WildcardValue() const { return wildcardValue_; }
    void SetWildcardValue(const QString& value);
    WildcardHook GetWildcardValue;
    QString ResolveWildcard(const QString& folder) const;
    QString FixPath(const QString& folder, bool withTrailingBackslash) const;
    QModelIndex NearestUnselectedNode(const QModelIndex& row) const;

Q_SIGNALS:
    void BeforeFileDisplayModeChange(int newMode);
    void AfterDisplayModeChange(int newMode);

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
