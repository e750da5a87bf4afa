/*
 * Checks how the controller moves the focus over the file table: page moves of twenty rows, the
 * key map in moveByKey, first/next/previous/last file, jumps by key id and by file index, and the
 * browse direction each move leaves behind. Page, key and next/previous moves return true when the
 * focus could not move and false when it did. firstFile follows its own rule, which is tested on
 * its own. The grouped cases add folder group rows and check that file moves and currentIndex pass
 * over them. Later tests cover cell notifications to the thumbnail grid, bulk update brackets and
 * Refresh.
 */
#include "ControllerFixture.h"

namespace {

using ControllerNavigation = ControllerFixture;

// From position 29, 29 + 20 = 49 is exactly the last row, so the first page lands there and
// returns false. The second page has no room and returns true without moving the focus.
TEST_F(ControllerNavigation, PageDownTwentyBeforeTheEndLandsOnTheLastRow)
{
    fill(50);
    controller.gotoKeyId(keyAt(29)); // 20 rows before the last (49)
    EXPECT_FALSE(controller.pageForward());
    EXPECT_EQ(focusedPosition(), 49);
    EXPECT_TRUE(controller.pageForward());
    EXPECT_EQ(focusedPosition(), 49);
}

// 5 → 25 forward and 25 → 5 back. From 5 a full page back would reach -15, so it clamps to 0 and
// still counts as a move; one more page back from 0 returns true.
TEST_F(ControllerNavigation, PagesMoveTwentyRows)
{
    fill(50);
    controller.gotoKeyId(keyAt(5));
    EXPECT_FALSE(controller.pageForward());
    EXPECT_EQ(focusedPosition(), 25);
    EXPECT_FALSE(controller.pageBackward());
    EXPECT_EQ(focusedPosition(), 5);
    EXPECT_FALSE(controller.pageBackward()); // fewer than 20 left: stops at the first row
    EXPECT_EQ(focusedPosition(), 0);
    EXPECT_TRUE(controller.pageBackward());
}

// One moveByKey expectation: the start and end display positions, the expected return (true when
// nothing moved) and the browse direction left behind (-1 back, 1 forward, 0 when the reset value
// is untouched).
struct KeyCase
{
    Qt::Key key;
    int fromPosition;
    int toPosition;
    bool noMove;
    int direction;
};

class ControllerKeys : public ControllerFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ControllerKeys, KeyMovesAsTheKeyAsks)
{
    const KeyCase& c = GetParam();
    fill(30);
    // Reset to 0 so that keys which leave the direction alone, such as Home and End, show 0.
    controller.setBrowseDirection(0);
    controller.gotoKeyId(keyAt(c.fromPosition));
    EXPECT_EQ(controller.moveByKey(c.key), c.noMove);
    EXPECT_EQ(focusedPosition(), c.toPosition);
    EXPECT_EQ(controller.browseDirection(), c.direction);
}

// Page keys move twenty rows, as in the tests above. Up at the first row and Down at the last
// still set the direction although nothing moves. Return is not mapped, so it returns false and
// leaves both position and direction as they were.
INSTANTIATE_TEST_SUITE_P(
    Keys, ControllerKeys,
    ::testing::Values(KeyCase{Qt::Key_PageUp, 25, 5, false, -1},  // ends in previousFile
                      KeyCase{Qt::Key_PageDown, 5, 25, false, 1}, // ends in nextFile
                      KeyCase{Qt::Key_End, 5, 29, false, 0}, KeyCase{Qt::Key_End, 29, 29, true, 0},
                      KeyCase{Qt::Key_Home, 5, 0, false, 0}, KeyCase{Qt::Key_Home, 0, 0, true, 0},
                      KeyCase{Qt::Key_Left, 5, 4, false, -1}, KeyCase{Qt::Key_Up, 0, 0, true, -1},
                      KeyCase{Qt::Key_Right, 5, 6, false, 1}, KeyCase{Qt::Key_Down, 29, 29, true, 1},
                      KeyCase{Qt::Key_Return, 5, 5, false, 0})); // other keys: ignored

// In a thumbnail mode a one-step move only tells the thumbnail grid to remember the current cell
// and then reports the cell change; no repaint or scroll-bar update is recorded.
TEST_F(ControllerNavigation, MovesInAThumbnailModeRedrawTheGridsCells)
{
    RecordingThumbnails thumbs;
    RecordingGrid grid;
    controller.setAttachedThumbnailGrid(&thumbs);
    controller.setAttachedDataGrid(&grid);
    fill(10);
    controller.gotoKeyId(keyAt(3));
    controller.setFileDisplayMode(ThumbnailPreset::Thumbnails);
    // Drops the calls made while switching mode, so only the move's own calls are compared.
    thumbs.calls.clear();
    controller.moveByKey(Qt::Key_Right);
    EXPECT_EQ(focusedPosition(), 4);
    EXPECT_EQ(thumbs.calls, QStringList({"remember", "cellChanged"}));
}

// In order: with no rows nextFile returns true; with rows but no focus it focuses the first row;
// previousFile at the first row returns true; lastFile moves to key 3; nextFile at the last row
// returns true but still sets the direction to 1; previousFile then moves to position 1 and sets
// -1.
TEST_F(ControllerNavigation, NextAndPreviousAtTheEnds)
{
    EXPECT_TRUE(controller.nextFile()); // no rows
    fill(3);
    EXPECT_FALSE(controller.nextFile()); // no focused row: the first
    EXPECT_EQ(focusedPosition(), 0);
    EXPECT_TRUE(controller.previousFile());
    EXPECT_FALSE(controller.lastFile());
    EXPECT_TRUE(controller.nextFile());
    EXPECT_EQ(controller.browseDirection(), 1);
    EXPECT_FALSE(controller.previousFile());
    EXPECT_EQ(focusedPosition(), 1);
    EXPECT_EQ(controller.browseDirection(), -1);
}

// firstFile(false) returns false with no rows and after a move, and true when the focus is already
// on the first file. firstFile(true) returns false even then. From key 3 it moves to key 1.
TEST_F(ControllerNavigation, firstFile)
{
    EXPECT_FALSE(controller.firstFile(false)); // no rows
    fill(3);
    controller.gotoKeyId(1);
    EXPECT_TRUE(controller.firstFile(false));
    EXPECT_FALSE(controller.firstFile(true));
    controller.gotoKeyId(3);
    EXPECT_FALSE(controller.firstFile(false));
    EXPECT_EQ(focusedKey(), 1);
}

// Adds five rows after the fixture's setup and groups them by path, so the model shows a group row
// before each folder's files.
class ControllerGrouped : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // /a: keys 1, 3, 5; /b: keys 2, 4 — display: [/a] 1 3 5 [/b] 2 4
        for (int i = 0; i < 5; ++i) {
            FileRow r;
            r.filename = QString("g%1.jpg").arg(i);
            r.path = i % 2 ? "/b" : "/a";
            table.append(r);
        }
        // Grouping is set after the rows are in, so the display holds seven rows, two of them
        // group rows.
        controller.model()->setGroupColumns({FileTableModel::PathColumn});
    }
};

TEST_F(ControllerGrouped, FileMovesPassOverGroupRows)
{
    // firstFile(true) skips the /a group row, lands on key 1 and returns false because the focus
    // moved.
    EXPECT_FALSE(controller.firstFile(true));
    EXPECT_EQ(focusedKey(), 1);
    EXPECT_TRUE(controller.firstFile(false)); // its parent is the first row
    controller.gotoKeyId(5);
    // Key 5 is the last file of /a, so nextFile passes over the /b group row to key 2, and
    // previousFile passes back over it to key 5.
    EXPECT_FALSE(controller.nextFile());
    EXPECT_EQ(focusedKey(), 2);
    EXPECT_FALSE(controller.previousFile());
    EXPECT_EQ(focusedKey(), 5);
    controller.gotoKeyId(1);
    EXPECT_TRUE(controller.previousFile()); // nothing before it but its group row
    EXPECT_EQ(focusedKey(), 1);
}

// currentIndex counts only the file rows above the focus. Key 2 sits at display position 5 but has
// index 3.
TEST_F(ControllerGrouped, CurrentIndexCountsFileRowsBeforeTheFocusedRow)
{
    struct Case
    {
        int key;
        int index;
    };
    for (Case c : {Case{1, 0}, Case{3, 1}, Case{5, 2}, Case{2, 3}, Case{4, 4}}) {
        controller.gotoKeyId(c.key);
        EXPECT_EQ(controller.currentIndex(), c.index) << "key " << c.key;
    }
    // Focused on the group row of /b: three files come before it.
    controller.selectionModel()->setCurrentIndex(
        controller.model()->rowAt(4), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller.currentIndex(), 3);
    // A group row is not a file node, so the focused file node is invalid and the focused key is
    // -1.
    EXPECT_FALSE(controller.focusedFileNode().isValid());
    EXPECT_EQ(controller.focusedKeyId(), -1);
    EXPECT_FALSE(controller.hasSelection()); // one row selected, and it is a group row
}

// Switching to a thumbnail mode drops the grouping, while clearGrouping outside Full Details
// leaves a grouping set afterwards in place.
TEST_F(ControllerGrouped, GroupingLeavesWhenTheThumbnailsCome)
{
    controller.setFileDisplayMode(ThumbnailPreset::FileNames);
    EXPECT_EQ(controller.model()->groupColumnCount(), 0);
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    controller.clearGrouping(); // only in "Full Details"
    EXPECT_EQ(controller.model()->groupColumnCount(), 1);
}

// gotoIndex(i) followed by currentIndex() gives back i for in-range values. 50 clamps to the last
// file (9), -1 is ignored, and with no display mode currentIndex is -1.
TEST_F(ControllerNavigation, CurrentIndexRoundTripsThroughGotoIndex)
{
    fill(10);
    for (int i : {0, 1, 5, 9}) {
        controller.gotoKeyId(keyAt(9 - i)); // somewhere else first
        controller.gotoIndex(i);
        EXPECT_EQ(controller.currentIndex(), i);
    }
    controller.gotoIndex(50);
    EXPECT_EQ(controller.currentIndex(), 9);
    controller.gotoIndex(-1); // ignored
    EXPECT_EQ(controller.currentIndex(), 9);
    controller.setFileDisplayMode(std::nullopt);
    EXPECT_EQ(controller.currentIndex(), -1);
}

// nextBrowseFilename looks one file along the browse direction without moving the focus. From key
// 2 (f1.jpg), forward gives f2.jpg and back gives f0.jpg. Direction 0 gives an empty name, and so
// does forward from the last key.
TEST_F(ControllerNavigation, NextBrowseFilenameFollowsTheDirection)
{
    fill(3);
    EXPECT_EQ(controller.nextBrowseFilename(), QString()); // no focused row
    controller.gotoKeyId(2);
    controller.setBrowseDirection(1);
    EXPECT_EQ(controller.nextBrowseFilename(), "/pics/f2.jpg");
    controller.setBrowseDirection(-1);
    EXPECT_EQ(controller.nextBrowseFilename(), "/pics/f0.jpg");
    controller.setBrowseDirection(0);
    EXPECT_EQ(controller.nextBrowseFilename(), QString());
    controller.gotoKeyId(3);
    controller.setBrowseDirection(1);
    EXPECT_EQ(controller.nextBrowseFilename(), QString());
}

// A successful gotoKeyId selects just that row and asks the attached data grid to reveal it once.
// An unknown key returns false and keeps the focus where it was. gotoKeyIdOrFail reports a miss as
// an error value with a message.
TEST_F(ControllerNavigation, gotoKeyId)
{
    fill(3);
    RecordingGrid grid;
    controller.setAttachedDataGrid(&grid);
    EXPECT_TRUE(controller.gotoKeyId(2));
    EXPECT_EQ(focusedKey(), 2);
    EXPECT_EQ(controller.selectedFileCount(), 1);
    EXPECT_EQ(grid.madeVisible, 1);
    EXPECT_FALSE(controller.gotoKeyId(99));
    EXPECT_EQ(focusedKey(), 2);
    EXPECT_TRUE(controller.gotoKeyIdOrFail(3).ok());
    const Fallible<bool> failed = controller.gotoKeyIdOrFail(42);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error, "Er");
}

// Between beginUpdate and endUpdate the controller is busy and the model does not pick up table
// changes, so recordCount stays 5. endUpdate rebuilds exactly once, giving 105 records, and puts
// the focus back on key 3.
TEST_F(ControllerNavigation, BulkUpdateRebuildsOnceAndKeepsTheFocus)
{
    fill(5);
    controller.gotoKeyId(3);
    const quint64 builds = controller.model()->buildCount();
    controller.beginUpdate();
    EXPECT_TRUE(controller.isBusy());
    for (int i = 0; i < 100; ++i)
        table.append(FileRow{});
    EXPECT_EQ(controller.recordCount(), 5); // the model waits
    controller.endUpdate();
    EXPECT_FALSE(controller.isBusy());
    EXPECT_EQ(controller.model()->buildCount(), builds + 1);
    EXPECT_EQ(controller.recordCount(), 105);
    EXPECT_EQ(focusedKey(), 3);
}

// With rows and no focus, Refresh focuses key 1. After the table is emptied, Refresh leaves no
// focused key and hasFiles turns false.
TEST_F(ControllerNavigation, RefreshWithoutAFocusedRowGoesToTheFirstFile)
{
    fill(3);
    controller.Refresh();
    EXPECT_EQ(focusedKey(), 1);
    table.clear();
    controller.Refresh();
    EXPECT_EQ(focusedKey(), -1);
    EXPECT_FALSE(controller.hasFiles());
}

} // namespace
