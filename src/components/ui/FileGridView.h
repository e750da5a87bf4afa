#pragma once

#include <functional>

#include <QTreeView>

#include "components/DataGridView.h"

class FileGridDelegate;
class FileListController;
class FileTableModel;
class QLabel;
struct FileRow;

// The "Full Details" view of the file list: a grid over the controller's model and selection with
// a column per field, a footer that counts the files, group rows when grouped, and the header's
// pop-up menu. The grid only reports what the user does (moves the focus, presses a row, drops
// files, asks for the pop-up menu); the page acts on it.
class FileGridView : public QTreeView, public DataGridView
{
    Q_OBJECT
public:
    // One column of the grid: the store's name, the model's column name, the width and whether
    // it shows at first.
    struct Column
    {
        const char* gridName;
        const char* modelName;
        int width;
        bool visible;
    };
    static const std::vector<Column>& columns();

    FileGridView(FileListController& controller, QWidget* parent = nullptr);

    // The model column behind a grid column name; -1 when none.
    int modelColumn(const QString& gridName) const;
    void setIconProvider(std::function<QIcon(const FileRow&)> iconOf);
    // Whether dropped files are taken (the favorites mode only).
    std::function<bool()> acceptsDrops;
    QPoint pressPoint() const { return pressPoint_; }
    QLabel* footerLabel() const { return footerLabel_; }

    // DataGridView
    void makeRowVisible(const QModelIndex& row) override;
    void Repaint() override;
    int keyIdAt(int x, int y) const override;
    bool autoWidth() const override { return autoWidth_; }
    void setAutoWidth(bool on) override;
    bool canFocus() const override { return isEnabled() && isVisible(); }
    void SetFocus() override { setFocus(); }
    void applyColumnLayout(const GridLayout& layout) override;
    void captureColumnLayout(GridLayout& layout) const override;

    // The controller has put the selection back by key when the view hears of a new model state;
    // the view's own reset would empty it again.
    void reset() override;
    // A hidden column (the key the selection holds) scrolls as the first shown column.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The header's pop-up menu for a column, for tests and the keyboard.
    void showHeaderMenu(int column, const QPoint& globalPos);

Q_SIGNALS:
    // A click or a navigation key moved the focus: the page shows the focused file.
    void focusMovedByUser();
    // A mouse button went down over the grid.
    void rowPressed();
    void filesDropped(const QStringList& fullNames, int keyId);
    void contextMenuWanted(const QPoint& globalPos);
    void deletePressed();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    FileTableModel& model() const;
    void setUpColumns();
    void afterReset();
    void headerClicked(int column);
    void placeFooter();
    bool isGridColumn(int modelColumn) const;

    FileListController& controller_;
    FileGridDelegate* delegate_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* footerLabel_ = nullptr;
    QPoint pressPoint_;
    bool userMove_ = false;
    bool moved_ = false;
    bool autoWidth_ = false;
};
