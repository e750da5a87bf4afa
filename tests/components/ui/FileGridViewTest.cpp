/*
 * These tests cover a tree-style file grid view bound to a file list controller. The fixture fills
 * a 30-row table whose rows point at real files in a temporary directory. It attaches the grid to
 * the controller in details mode and shows it under a parent widget that counts the key releases
 * reaching it. The model is built and pending events are processed last, after the grid is
 * attached, sized and shown, so geometry reads such as visualRect see a laid-out view. The tests
 * then send header clicks, mouse clicks, keys, drag-and-drop events and model sorts or groupings,
 * and check the controller's focus and selection and the grid's columns and footer.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileIcons.h"
#include "components/FileListController.h"
#include "components/ui/FileGridView.h"
#include "display/FileGridColumns.h"
#include "model/FileTable.h"

namespace {
// Counts the key releases that reach the grid's parent (the window's own key handling).
struct KeyCounter : QWidget
{
    // Stays 0 while the grid consumes a key itself, which is how the navigation test tells the
    // grid's keys from the window's.
    int releases = 0;
    void keyReleaseEvent(QKeyEvent*) override { ++releases; }
};

class FileGridViewTest : public ::testing::Test
{
protected:
    FileGridViewTest()
    {
        controller.model()->setTable(&table);
        // Names are zero-padded to two digits, so name order matches number order. Sizes grow by
        // 1000 per row, so for example i=1 gives "f01.jpg" of 1000 bytes, which the first test
        // expects to show as "1 KB".
        for (int i = 0; i < 30; ++i)
            add(QString("f%1.jpg").arg(i, 2, 10, QChar('0')), 1000 * i);
        grid = new FileGridView(controller, &parent);
        grid->setIconProvider([this](const FileRow& r) { return columns.icon(r); });
        controller.setAttachedDataGrid(grid);
        controller.setFileDisplayMode(ThumbnailPreset::Details);
        parent.resize(700, 400);
        grid->resize(700, 400);
        parent.show();
        controller.model()->ensureBuilt();
        QApplication::processEvents();
    }
    // Writes a real 16-byte file so the row names something on disk, but the row's FileSize is the
    // value passed in, not the file's length. Returns whatever table.append returns.
    int add(const QString& name, int size)
    {
        writeFile(dir.filePath(name), QByteArray(16, 'x'));
        FileRow r;
        r.filename = name;
        r.path = dir.path();
        r.FileSize = size;
        r.FRNFileType = 1;
        r.originalExtension = ".JPG";
        r.FileDate = QDateTime(QDate(2022, 1, 1), QTime(0, 0));
        return table.append(r);
    }
    QModelIndex rowOf(int i) { return controller.model()->rowAt(i); }
    // The cell's centre in viewport coordinates, as visualRect gives them, so it suits events sent
    // to grid->viewport().
    QPoint centreOf(int i, int column = FileTableModel::FilenameColumn)
    {
        return grid->visualRect(rowOf(i).siblingAtColumn(column)).center();
    }
    // Walks the header in visual order and maps each position to its logical column, so moved
    // sections are reported where the user sees them and hidden ones are left out.
    QStringList visibleCaptions()
    {
        QStringList out;
        QHeaderView* h = grid->header();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!h->isSectionHidden(c)) out << controller.model()->caption(c);
        }
        return out;
    }

    QTemporaryDir dir;
    FileTable table{"folderTable"};
    FileListController controller;
    FileIcons icons;
    // Must be declared after controller because its initializer calls controller.model(), and
    // members are initialized in declaration order. Only the first service is given: it joins path
    // and filename with "/".
    FileGridColumns columns{
        *controller.model(), icons,
        FileGridColumns::Services{[](const FileRow& r) { return r.path + "/" + r.filename; }, {}, {}, {}}};
    // Owns grid through Qt's parent-child ownership, so the raw pointer below is never deleted by
    // the fixture.
    KeyCounter parent;
    FileGridView* grid = nullptr;
};
} // namespace

TEST_F(FileGridViewTest, ShowsTheGridsColumnsInOrderWithEighteenPixelRows)
{
    // The default visible order, read through visibleCaptions, so a reordered or newly shown
    // section would change this list.
    EXPECT_EQ(visibleCaptions(),
              QStringList({"Icon", "Filename", "File Size", "Windows Type", "File Date", "Dimensions"}));
    EXPECT_EQ(grid->visualRect(rowOf(3).siblingAtColumn(FileTableModel::FilenameColumn)).height(), 18);
    EXPECT_EQ(controller.model()->headerData(grid->modelColumn("FileGridIcon"), Qt::Horizontal).toString(),
              "");
    // The footer counts all 30 rows, including those scrolled out of view.
    EXPECT_EQ(grid->footerLabel()->text(), "(30 Files)");
    EXPECT_EQ(rowOf(1).siblingAtColumn(FileTableModel::FileSizeColumn).data().toString(), "1 KB");
}

TEST_F(FileGridViewTest, LayoutIsAppliedAndCapturedByTheStoresNames)
{
    GridLayout layout;
    // Starts from the view's own column table; captureColumnLayout then overwrites the entries
    // with the grid's current state.
    for (const FileGridView::Column& c : FileGridView::columns())
        layout.columns.push_back({c.gridName, c.visible, 0, -1, c.width, 0});
    // Throws with the missing name so a mistyped column fails the test instead of yielding a
    // reference to nothing.
    auto find = [&](const char* name) -> GridColumnLayout& {
        for (GridColumnLayout& c : layout.columns)
            if (c.name == name) return c;
        throw std::runtime_error(name);
    };
    grid->captureColumnLayout(layout);
    EXPECT_EQ(find("FileGridFilename").index, 2);
    EXPECT_FALSE(find("FileGridPath").visible);
    find("FileGridPath").visible = true;
    find("FileGridPath").index = 1;
    find("FileGridPath").width = 140;
    find("FileGridDimensions").visible = false;
    // Asking for this column to be visible has no effect, and the recapture below checks that it
    // stays hidden.
    find("FileGridStorageMethod").visible = true; // never shown
    grid->applyColumnLayout(layout);
    EXPECT_EQ(visibleCaptions(),
              QStringList({"Icon", "Path", "Filename", "File Size", "Windows Type", "File Date"}));
    GridLayout again = layout;
    // A second capture into a copy must give back exactly the visibility, width and position that
    // were applied.
    grid->captureColumnLayout(again);
    for (const GridColumnLayout& c : again.columns) {
        if (c.name == "FileGridStorageMethod") {
            EXPECT_FALSE(c.visible);
            continue;
        }
        // The temporary char buffer lives until the end of this statement, and find returns a
        // reference into layout, not into the temporary.
        const GridColumnLayout& set = find(c.name.toLatin1().constData());
        EXPECT_EQ(c.visible, set.visible) << c.name.toStdString();
        if (c.name == "FileGridPath") {
            EXPECT_EQ(c.width, 140);
            EXPECT_EQ(c.index, 1);
        }
    }
}

TEST_F(FileGridViewTest, HeaderClicksSortUpThenDownButNotByDimensions)
{
    FileTableModel& m = *controller.model();
    QHeaderView* h = grid->header();
    const int size = FileTableModel::FileSizeColumn;
    // Clicks 5 pixels into the section so the hit lands on the section itself rather than on its
    // resize edge.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(size) + 5, 5));
    EXPECT_EQ(m.sortColumn(), size);
    EXPECT_EQ(m.sortOrder(), Qt::AscendingOrder);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(size) + 5, 5));
    EXPECT_EQ(m.sortOrder(), Qt::DescendingOrder);
    // Sizes are 1000 × i, so after a descending sort the largest, 29000 for f29.jpg, comes first.
    EXPECT_EQ(m.fileRow(m.firstRow())->filename, "f29.jpg");
    const int dimensions = grid->modelColumn("FileGridDimensions");
    // Dimensions does not sort: both the model's sort column and the header's indicator stay on
    // File Size.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(dimensions) + 5, 5));
    EXPECT_EQ(m.sortColumn(), size);
    EXPECT_EQ(h->sortIndicatorSection(), size);
}

TEST_F(FileGridViewTest, AClickOrANavigationKeyMovesTheFocusForTheUser)
{
    QSignalSpy moved(grid, &FileGridView::focusMovedByUser);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(4));
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(controller.focusedKeyId(), controller.model()->keyOf(rowOf(4)));
    // Row 6 is only hit-tested here; the focus stays on row 4.
    EXPECT_EQ(grid->keyIdAt(centreOf(6).x(), centreOf(6).y()), controller.model()->keyOf(rowOf(6)));
    grid->setFocus();
    // Down moves from row 4 to row 5 and counts as a second user move.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(moved.size(), 2);
    EXPECT_EQ(controller.focusedKeyId(), controller.model()->keyOf(rowOf(5)));
    EXPECT_EQ(parent.releases, 0); // the window does not move the focus a second time
    QTest::keyClick(grid, Qt::Key_S);
    EXPECT_EQ(parent.releases, 1);                             // other keys reach the window
    // Moving through the controller changes the focus without emitting focusMovedByUser, so the
    // spy count stays at 2.
    controller.gotoKeyId(controller.model()->keyOf(rowOf(9))); // the program's own moves are not the user's
    EXPECT_EQ(moved.size(), 2);
}

TEST_F(FileGridViewTest, DroppedFilesGoWithTheRowUnderThePoint)
{
    QSignalSpy dropped(grid, &FileGridView::filesDropped);
    // Sends the enter and the drop to the viewport in that order and reports whether the enter was
    // accepted.
    auto drop = [&](const QPoint& at) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/pics/a.jpg"), QUrl::fromLocalFile("/pics/folder")});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &event);
        return enter.isAccepted();
    };
    EXPECT_FALSE(drop(centreOf(2))); // refused unless the page takes drops
    EXPECT_TRUE(dropped.isEmpty());
    grid->acceptsDrops = [] { return true; };
    EXPECT_TRUE(drop(centreOf(2)));
    ASSERT_EQ(dropped.size(), 1);
    // Both URLs arrive as local paths, the folder as well as the file, together with the key of
    // the row under the drop point.
    EXPECT_EQ(dropped.first().at(0).toStringList(), QStringList({"/pics/a.jpg", "/pics/folder"}));
    EXPECT_EQ(dropped.first().at(1).toInt(), controller.model()->keyOf(rowOf(2)));
}

TEST_F(FileGridViewTest, GroupRowsHoldTheirFiles)
{
    FileTableModel& m = *controller.model();
    // Every row has the extension ".JPG", so grouping by it gives a single group at row 0 holding
    // all 30 files.
    m.setGroupColumns({FileTableModel::OriginalExtensionColumn});
    QApplication::processEvents();
    EXPECT_TRUE(grid->rootIsDecorated());
    const QModelIndex group = m.index(0, 0);
    ASSERT_TRUE(m.isGroupRow(group));
    EXPECT_TRUE(grid->isExpanded(group));
    // The footer still counts the 30 files; the group row is not counted.
    EXPECT_EQ(grid->footerLabel()->text(), "(30 Files)");
}

TEST_F(FileGridViewTest, ASortKeepsTheFocusedRowAndTheSelection)
{
    FileTableModel& m = *controller.model();
    m.sort(FileTableModel::FilenameColumn, Qt::DescendingOrder);
    // After the descending sort, row 3 holds f26.jpg, and its key is the one that must survive the
    // next two calls.
    controller.gotoKeyId(m.keyOf(m.rowAt(3)));
    const int key = controller.focusedKeyId();
    // Sorting again with column -1 reorders the rows, yet the controller must keep the same
    // focused key and a single selected file.
    m.sort(-1);
    EXPECT_EQ(controller.focusedKeyId(), key);
    EXPECT_EQ(controller.selectedFileCount(), 1);
    controller.Refresh(true);
    EXPECT_EQ(controller.focusedKeyId(), key);
}
