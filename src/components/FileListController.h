#pragma once

#include <functional>
#include <random>

#include <QObject>

#include "components/FileNavigation.h"
#include "components/FileRows.h"
#include "components/FileSelection.h"
#include "components/FileTableModel.h"
#include "components/FileViews.h"
#include "components/FolderResolver.h"
#include "components/PlayOrder.h"

// The one place every other part asks for the current, next and previous file, the selection and
// the slideshow's play order. It owns the model of the current file table and puts together the
// parts that do the work: the views and their mode, the selection, the rows' contents and
// folders, the navigation and the play order. The views are reached through small interfaces and
// may be absent.
//
// Rows are column-0 indexes of model(); an invalid index means "no row".
class FileListController : public QObject
{
    Q_OBJECT
public:
    using View = FileViews::View;
    using RandomGenerator = PlayOrder::RandomGenerator;
    using WildcardHook = FolderResolver::WildcardHook;

    explicit FileListController(QObject* parent = nullptr);
    ~FileListController() override;

    FileTableModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() { return selection_.selectionModel(); }
    FolderResolver& folders() { return folders_; }

    void setAttachedDataGrid(DataGridView* grid) { views_.setDataGrid(grid); }
    DataGridView* attachedDataGrid() const { return views_.dataGrid(); }
    void setAttachedThumbnailGrid(ThumbnailView* thumbs) { views_.setThumbnailGrid(thumbs); }
    ThumbnailView* attachedThumbnailGrid() const { return views_.thumbnailGrid(); }

    // View and mode; none until one is chosen.
    std::optional<ThumbnailPreset> fileDisplayMode() const { return views_.mode(); }
    void setFileDisplayMode(std::optional<ThumbnailPreset> mode);
    void cycleFileDisplayMode() { setFileDisplayMode(FileViews::nextInCycle(views_.mode())); }
    View activeView() const { return views_.activeView(); }
    void focusActiveView() { views_.focusActiveView(); }
    void clearGrouping() { views_.clearGrouping(); }
    void Repaint() { views_.repaint(); }
    void makeCurrentVisible() { views_.makeCurrentVisible(); }
    bool showFilenameWithSmallThumbs() const { return views_.showFilenameWithSmallThumbs(); }
    void setShowFilenameWithSmallThumbs(bool on) { views_.setShowFilenameWithSmallThumbs(on); }
    bool showDetailsWithThumbnails() const { return views_.showDetailsWithThumbnails(); }
    void setShowDetailsWithThumbnails(bool on) { views_.setShowDetailsWithThumbnails(on); }
    bool gridAutoWidth() const { return views_.gridAutoWidth(); }
    void setGridAutoWidth(bool on) { views_.setGridAutoWidth(on); }
    int keyIdAt(int x, int y) const { return views_.keyIdAt(x, y); }

    // Current file and rows.
    QModelIndex focusedNode() const { return selection_.focusedNode(); } // may be a group row
    QModelIndex focusedFileNode() const { return selection_.focusedFileNode(); }
    int nodeKeyId(const QModelIndex& row) const { return rows_.nodeKeyId(row); }
    int focusedKeyId() const { return nodeKeyId(focusedFileNode()); }
    QString nodeFilename(const QModelIndex& row) const { return rows_.nodeFilename(row); }
    QString nodePath(const QModelIndex& row) const { return rows_.nodePath(row); }
    QString nodeFullFilename(const QModelIndex& row) const { return rows_.nodeFullFilename(row); }
    QString focusedFullFilename() const { return nodeFullFilename(focusedFileNode()); }
    QDateTime nodeFileDate(const QModelIndex& row) const { return rows_.nodeFileDate(row); }
    QModelIndex findNodeByKeyId(int id) const { return rows_.findNodeByKeyId(id); }
    QString keyIdToFilename(int id) const { return rows_.keyIdToFilename(id); }
    void fillFileRecord(const QModelIndex& row, FileRecord& record) const
    {
        rows_.fillFileRecord(row, record);
    }
    bool gotoKeyId(int id) { return navigation_.gotoKeyId(id); }
    Fallible<bool> gotoKeyIdOrFail(int id) { return navigation_.gotoKeyIdOrFail(id); }

    // Counts and selection.
    int recordCount() const { return rows_.recordCount(); }
    bool hasFiles() const { return rows_.hasFiles(); }
    int selectedCount() { return selection_.selectedCount(); }
    int selectedFileCount() { return selection_.selectedFileCount(); }
    QModelIndex selectedNode(int i) { return selection_.selectedNode(i); }
    Fallible<int> selectedFileKey(int i) { return selection_.selectedFileKey(i); }
    bool hasSelection() { return selection_.hasSelection(); }
    bool hasMultipleSelection() { return selection_.hasMultipleSelection(); }
    void clearSelection() { selection_.clearSelection(); }
    void selectAll() { selection_.selectAll(); }
    QModelIndex nearestUnselectedNode(const QModelIndex& row) const
    {
        return selection_.nearestUnselectedNode(row);
    }
    int currentIndex() const { return navigation_.currentIndex(); }
    void gotoIndex(int i) { navigation_.gotoIndex(i); }

    // Navigation in the configuration window: true when no move was possible.
    bool nextFile() { return navigation_.nextFile(); }
    bool previousFile() { return navigation_.previousFile(); }
    bool pageForward() { return navigation_.pageForward(); }
    bool pageBackward() { return navigation_.pageBackward(); }
    bool lastFile() { return navigation_.lastFile(); }
    bool firstFile(bool force) { return navigation_.firstFile(force); }
    bool moveByKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return navigation_.moveByKey(key, modifiers);
    }
    int browseDirection() const { return navigation_.browseDirection(); }
    void setBrowseDirection(int direction) { navigation_.setBrowseDirection(direction); }
    QString nextBrowseFilename() const { return nodeFullFilename(navigation_.nextBrowseRow()); }

    // Play order. 0 display order, 1 reverse display order, 2 random.
    PlayOrder::Method slideshowMethod() const { return order_.method(); }
    void setSlideshowMethod(PlayOrder::Method method) { order_.setMethod(method); }
    bool loopSlideshow() const { return order_.loop(); }
    void setLoopSlideshow(bool on) { order_.setLoop(on); }
    void startPlayOrder() { order_.start(); }
    void buildPlayOrder(bool fromCurrent, int method)
    {
        order_.build(fromCurrent, PlayOrder::Method(method));
    }
    // True when the end was reached; isLast tells that the file moved to is the last one.
    bool playNext(bool* isLast = nullptr);
    bool playPrevious();
    void syncPlayPosition() { order_.syncTo(focusedKeyId()); }
    QString nextPlayFilename() const;
    const QList<int>& playOrderKeys() const { return order_.keys(); }
    int playPosition() const { return order_.position(); }
    int playOrderCount() const { return order_.count(); }
    // The generator behind random play orders; reseed (when given) runs before every shuffle.
    // Without a generator, a std::mt19937 reseeded from std::random_device each time.
    void setRandomGenerator(RandomGenerator generator, std::function<void()> reseed = {});

    // Other.
    void Refresh(bool full = true);
    void beginUpdate();
    void endUpdate(bool redraw = true);
    bool isBusy() const;
    const QString& wildcardValue() const { return folders_.wildcardValue(); }
    void setWildcardValue(const QString& value) { folders_.setWildcardValue(value); }
    QString resolveWildcard(const QString& folder) const { return folders_.resolveWildcard(folder); }
    QString fixPath(const QString& folder, bool withTrailingBackslash) const
    {
        return folders_.fixPath(folder, withTrailingBackslash);
    }

Q_SIGNALS:
    void beforeFileDisplayModeChange(std::optional<ThumbnailPreset> newMode);
    void afterDisplayModeChange(std::optional<ThumbnailPreset> newMode);

private:
    FileTableModel* model_;
    FolderResolver folders_;
    FileSelection selection_;
    FileViews views_;
    FileRows rows_;
    FileNavigation navigation_;
    PlayOrder order_;
    std::mt19937 engine_;
    bool busy_ = false;
};
