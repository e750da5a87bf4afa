#pragma once

#include <functional>

#include <QAbstractScrollArea>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QStringList>

#include "components/ThumbnailCellCache.h"
#include "components/ThumbnailCheckBox.h"
#include "components/ThumbnailGeometry.h"
#include "components/ThumbnailPictures.h"
#include "components/ThumbnailView.h"
#include "model/ThumbnailPreset.h"

class FileListController;
struct CellContent;
struct CellLook;

// The file list as a grid of cells, each with a thumbnail of the file (or its icon) and up to
// three lines of text. It shows the controller's rows in display order and shares its selection
// model, so the data grid and this grid always agree on the current and selected files.
//
// Cells are drawn from a cache of painted cells; a missing picture comes from the caches or is
// made on worker threads while the cell shows the file's icon.
class ThumbnailGrid : public QAbstractScrollArea, public ThumbnailView
{
    Q_OBJECT
public:
    explicit ThumbnailGrid(FileListController& controller, QWidget* parent = nullptr);
    ~ThumbnailGrid() override;

    // Layout. Sizes outside 1..9999 are ignored.
    int thumbnailWidth() const { return layout_.thumbnailWidth; }
    int thumbnailHeight() const { return layout_.thumbnailHeight; }
    void setThumbnailSize(int width, int height);
    ThumbnailSize thumbnailDisplay() const { return layout_.display; }
    TextPlacement thumbnailPosition() const { return layout_.position; }
    CellText textDisplay() const { return layout_.text; }
    void setThumbnailDisplay(ThumbnailSize display) override;
    void setThumbnailPosition(TextPlacement position) override;
    void setTextDisplay(CellText text) override;
    CellFrame thumbnailStyle() const { return style_; }
    void setThumbnailStyle(CellFrame style);
    // Padding, frame width, text margin and the fixed text widths (0 = measured).
    void setSpacing(int cellPadding, int cellSpacing, int textMargin);
    void setTextWidths(int filenameTextWidth, int thumbnailTextWidth);
    const ThumbnailGeometry::CellInput& layoutInput() const { return layout_; }
    // The preset: sets picture size, text placement and text in one update.
    ThumbnailPreset displayMode() const { return preset_; }
    void setDisplayMode(ThumbnailPreset preset);

    // Look and behaviour.
    bool hideFileExtensions = false;
    bool showSelectedCells = true;
    bool highlightActiveCell = true;
    bool multipleSelect = true;
    bool stretchIcons = true;
    bool imagesModeAsFilmStrip = false;
    // When idle, make the thumbnails of the pages below and above the one on screen.
    bool preCacheThumbnails = true;
    void setCellCacheMaxCacheCount(int count) { cells_.setMaxCount(count); }

    // Check boxes in the cells: where they sit and where a click toggles them.
    bool showCheckboxes() const { return checkBoxes_; }
    void setShowCheckboxes(bool on);
    CheckBoxPosition checkBoxPosition() const { return checkBoxPosition_; }
    void setCheckBoxPosition(CheckBoxPosition position);
    CheckBoxClickArea checkBoxClickArea = CheckBoxClickArea::OnCheckBox;
    // The grid keeps the checked files; onGetCheckStatus may answer otherwise for a file.
    bool isChecked(int item) const;
    // Changes the box of an item and raises onCheckItem when that changed it.
    void setChecked(int item, bool checked);
    // Space: the current cell's box flips, and every selected cell takes its new state.
    void toggleCurrentCheck();
    QStringList checkedFiles() const;
    void clearChecks();

    // The thumbnails: caches, workers and how pictures are made.
    ThumbnailPictures& pictures() { return pictures_; }
    ThumbnailCellCache& cellCache() { return cells_; }
    void setDiskCacheDirectory(const QString& folder) { pictures_.disk().setDirectory(folder); }
    // Empties the memory cells, the disk cache or both; with a file name only that file's.
    bool clearCache(ThumbnailPictures::Scope scope, const QString& fullName = QString());

    // Events.
    std::function<QString(const QString& fullName, const QDateTime& date)> onGetDimensions;
    std::function<void(int cell, const QString& fullName, QString& caption, QString& size,
                       QString& dimensions)>
        onShowFilename;
    std::function<bool(const QString& fullName)> onGrayBitmap;
    std::function<void(const QString& fullName, bool& checked)> onGetCheckStatus;
    std::function<void(int item, const QString& fullName, bool checked)> onCheckItem;
    std::function<void(QPainter& painter, const QRect& rect, const QString& fullName)> onDrawThumbCell;
    // The file's icon; the default asks the MIME database and the icon theme.
    std::function<QIcon(const QString& fullName)> iconFor;
    // Called before every layout, so the owner can bring the properties up to date.
    std::function<void(ThumbnailGrid&)> beforeLayout;
    // Shows or hides the grid over the data grid; the default shows or hides the widget.
    std::function<void(bool)> onShownChanged;
    // Whether files dropped from the file manager are taken now.
    std::function<bool()> acceptsDrops;
    // A right click makes the clicked cell current (and selects it when it was not) before the
    // pop-up menu opens; off, the menu opens over the selection as it is.
    bool rightClickSelects = true;

    // ThumbnailView
    bool isShown() const override { return shown_; }
    void setShown(bool shown) override;
    void beginUpdate() override;
    void endUpdate(bool redraw) override { endUpdate(redraw, false); }
    void endUpdate(bool redraw, bool onlyIfPending);
    bool isBusy() const override;
    void redrawCurrentCell() override;
    void updateScrollBars() override;
    void Repaint() override;
    void refreshThumbnails() override;
    void makeCurrentVisible() override;
    void rememberCurrentCell() override;
    void currentCellChanged(bool redraw) override;
    int keyIdAt(int x, int y) const override;
    std::optional<bool> keyDown(Qt::Key key, Qt::KeyboardModifiers modifiers) override;
    bool wantsPreCache() const override;
    void preCacheNext() override;
    bool canFocus() const override { return isEnabled() && isVisible(); }
    void SetFocus() override { setFocus(); }

    // Recomputes the cell size, columns and rows. resetLoads drops queued loads and lets failed
    // files be tried again; resetTop scrolls back to the first row.
    void updateGrid(bool repaint, bool redrawCurrent, bool resetLoads, bool resetTop);

    // Selection, by item (display position).
    void clearSelection();
    void selectAll();
    bool isSelected(int item) const;
    // As a click with these modifiers: alone selects only the item, Ctrl toggles it, Shift
    // selects from the last plain click to it.
    void selectIndex(int item, Qt::KeyboardModifiers modifiers);

    // State, for the window and tests.
    int itemCount() const;
    int currentItem() const;
    // Column and row of the current cell; (0, 0) without items.
    QPoint currentCell() const;
    const ThumbnailGeometry::Grid& gridShape() const { return grid_; }
    const ThumbnailGeometry::Cell& cellShape() const { return cell_; }
    int topRow() const { return topRow_; }
    int updateCount() const { return updateCount_; }
    // The item under a point of the viewport; -1 when none.
    int itemAt(const QPoint& viewportPos) const;
    QRect itemRect(int item) const;

Q_SIGNALS:
    // The user moved the current file with the mouse.
    void focusMovedByUser();
    void debugInfo(const QString& text);
    void filesDropped(const QStringList& fullNames, int keyId);
    void contextMenuWanted(const QPoint& globalPos);
    // Delete without modifiers, as the list view reports it.
    void deletePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layoutChanged();
    void measureText();
    QModelIndex rowOfItem(int item) const;
    int rowsOnScreen() const;
    int headingHeight() const;
    void setWantedRange();
    void paintItem(QPainter& p, int item, const QRect& rect, const CellLook& look);
    bool fillContent(int item, CellContent& content, bool& pending);
    QSize pictureBox() const;
    QImage iconImage(const QString& fullName, ThumbnailPictures::Icon icon, int side);
    CellLook look() const;
    ThumbnailPreset presetOfLayout() const;
    void onPictureReady(int cell, const QString& fullName);
    bool inCheckArea(int item, const QPoint& viewportPos) const;
    int preCacheSteps() const;
    int preCacheItem(int step) const;
    void debug(const QString& text);

    FileListController& controller_;
    ThumbnailPictures pictures_;
    ThumbnailCellCache cells_;
    ThumbnailGeometry::CellInput layout_;
    ThumbnailGeometry::TextMeasures measures_;
    ThumbnailGeometry::Cell cell_;
    ThumbnailGeometry::Grid grid_;
    CellFrame style_ = CellFrame::Flat;
    ThumbnailPreset preset_ = ThumbnailPreset::Thumbnails;
    QHash<QString, QImage> icons_;
    QSet<QString> checked_; // upper-cased full names
    bool checkBoxes_ = false;
    CheckBoxPosition checkBoxPosition_ = CheckBoxPosition::BottomLeft;

    int updateCount_ = 1; // until the owner's first endUpdate
    bool redrawPending_ = false;
    bool layoutPending_ = false;
    bool busy_ = false;
    bool shown_ = false;
    int topRow_ = 0;
    int rememberedItem_ = -1;
    int anchorItem_ = 0;
    int wheelDelta_ = 0;
    int preCacheStep_ = 0; // the next of the cells around the screen to make ahead
};
