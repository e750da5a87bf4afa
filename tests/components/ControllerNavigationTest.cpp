#include "ControllerFixture.h"

namespace {

using ControllerNavigation = ControllerFixture;

TEST_F(ControllerNavigation, PageDownTwentyBeforeTheEndLandsOnTheLastRow)
{
    fill(50);
    controller.GotoKeyID(keyAt(29)); // 20 rows before the last (49)
    EXPECT_FALSE(controller.PageForward());
    EXPECT_EQ(focusedPosition(), 49);
    EXPECT_TRUE(controller.PageForward());
    EXPECT_EQ(focusedPosition(), 49);
}

TEST_F(ControllerNavigation, PagesMoveTwentyRows)
{
    fill(50);
    controller.GotoKeyID(keyAt(5));
    EXPECT_FALSE(controller.PageForward());
    EXPECT_EQ(focusedPosition(), 25);
    EXPECT_FALSE(controller.PageBackward());
    EXPECT_EQ(focusedPosition(), 5);
    EXPECT_FALSE(controller.PageBackward()); // fewer than 20 left: stops at the first row
    EXPECT_EQ(focusedPosition(), 0);
    EXPECT_TRUE(controller.PageBackward());
}

struct KeyCase
{
    int key;
    int fromPosition;
    int toPosition;
    bool noMove;
    int direction;
};

class ControllerKeys : public ControllerFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ControllerKeys, KeyUpMovesAsTheKeyAsks)
{
    const KeyCase& c = GetParam();
    fill(30);
    controller.SetBrowseDirection(0);
    controller.GotoKeyID(keyAt(c.fromPosition));
    EXPECT_FALSE(controller.KeyDown(c.key, Qt::NoModifier, true)); // key-down only notes the direction
    EXPECT_EQ(focusedPosition(), c.fromPosition);
    EXPECT_EQ(controller.KeyUp(c.key, Qt::NoModifier, true), c.noMove);
    EXPECT_EQ(focusedPosition(), c.toPosition);
    EXPECT_EQ(controller.BrowseDirection(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(Codes, ControllerKeys,
                         ::testing::Values(KeyCase{33, 25, 5, false, -1},  // page up (ends in PreviousFile)
                                           KeyCase{34, 5, 25, false, 1},   // page down (ends in NextFile)
                                           KeyCase{35, 5, 29, false, 0},   // end
                                           KeyCase{35, 29, 29, true, 0},   // end at the end
                                           KeyCase{36, 5, 0, false, 0},    // home
                                           KeyCase{36, 0, 0, true, 0},     // home at the top
                                           KeyCase{37, 5, 4, false, -1},   // left
                                           KeyCase{38, 0, 0, true, -1},    // up at the top
                                           KeyCase{39, 5, 6, false, 1},    // right
                                           KeyCase{40, 29, 29, true, 1},   // down at the end
                                           KeyCase{13, 5, 5, false, 0}));  // other keys: ignored

TEST_F(ControllerNavigation, KeysGoToTheThumbnailGridInAThumbnailMode)
{
    RecordingThumbnails thumbs;
    RecordingGrid grid;
    controller.SetAttachedThumbnailGrid(&thumbs);
    controller.SetAttachedDXDBGrid(&grid);
    fill(10);
    controller.GotoKeyID(keyAt(3));
    controller.SetFileDisplayMode(3);
    thumbs.calls.clear();
    controller.KeyDown(37, Qt::ShiftModifier, true);
    controller.KeyUp(37, Qt::ShiftModifier, true);
    EXPECT_EQ(thumbs.calls, QStringList({"keyDown 37", "keyUp 37"}));
    EXPECT_EQ(focusedPosition(), 3);
    EXPECT_EQ(controller.BrowseDirection(), -1);
    // Full screen (not to the thumbnails): the controller moves and the grid redraws the cells.
    thumbs.calls.clear();
    controller.KeyUp(39, Qt::NoModifier, false);
    EXPECT_EQ(focusedPosition(), 4);
    EXPECT_EQ(thumbs.calls, QStringList({"remember", "cellChanged"}));
}

TEST_F(ControllerNavigation, NextAndPreviousAtTheEnds)
{
    EXPECT_TRUE(controller.NextFile()); // no rows
    fill(3);
    EXPECT_FALSE(controller.NextFile()); // no focused row: the first
    EXPECT_EQ(focusedPosition(), 0);
    EXPECT_TRUE(controller.PreviousFile());
    EXPECT_FALSE(controller.LastFile());
    EXPECT_TRUE(controller.NextFile());
    EXPECT_EQ(controller.BrowseDirection(), 1);
    EXPECT_FALSE(controller.PreviousFile());
    EXPECT_EQ(focusedPosition(), 1);
    EXPECT_EQ(controller.BrowseDirection(), -1);
}

TEST_F(ControllerNavigation, FirstFile)
{
    EXPECT_FALSE(controller.FirstFile(false)); // no rows
    fill(3);
    controller.GotoKeyID(1);
    EXPECT_TRUE(controller.FirstFile(false));
    EXPECT_FALSE(controller.FirstFile(true));
    controller.GotoKeyID(3);
    EXPECT_FALSE(controller.FirstFile(false));
    EXPECT_EQ(focusedKey(), 1);
}

class ControllerGrouped : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // /a: keys 1, 3, 5; /b: keys 2, 4 — display: [/a] 1 3 5 [/b] 2 4
        for (int i = 0; i < 5; ++i) {
            FileRow r;
            r.Filename = QString("g%1.jpg").arg(i);
            r.Path = i % 2 ? "/b" : "/a";
            table.append(r);
        }
        controller.model()->setGroupColumns({FileTableModel::PathColumn});
    }
};

TEST_F(ControllerGrouped, FileMovesPassOverGroupRows)
{
    EXPECT_FALSE(controller.FirstFile(true));
    EXPECT_EQ(focusedKey(), 1);
    EXPECT_TRUE(controller.FirstFile(false)); // its parent is the first row
    controller.GotoKeyID(5);
    EXPECT_FALSE(controller.NextFile());
    EXPECT_EQ(focusedKey(), 2);
    EXPECT_FALSE(controller.PreviousFile());
    EXPECT_EQ(focusedKey(), 5);
    controller.GotoKeyID(1);
    EXPECT_TRUE(controller.PreviousFile()); // nothing before it but its group row
    EXPECT_EQ(focusedKey(), 1);
}

TEST_F(ControllerGrouped, CurrentIndexCountsFileRowsBeforeTheFocusedRow)
{
    struct Case
    {
        int key;
        int index;
    };
    for (Case c : {Case{1, 0}, Case{3, 1}, Case{5, 2}, Case{2, 3}, Case{4, 4}}) {
        controller.GotoKeyID(c.key);
        EXPECT_EQ(controller.CurrentIndex(), c.index) << "key " << c.key;
    }
    // Focused on the group row of /b: three files come before it.
    controller.selectionModel()->setCurrentIndex(controller.model()->rowAt(4),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller.CurrentIndex(), 3);
    EXPECT_FALSE(controller.FocusedFileNode().isValid());
    EXPECT_EQ(controller.FocusedKeyID(), -1);
    EXPECT_FALSE(controller.HasSelection()); // one row selected, and it is a group row
}

TEST_F(ControllerGrouped, GroupingLeavesWhenTheThumbnailsCome)
{
    controller.SetFileDisplayMode(1);
    EXPECT_EQ(controller.model()->groupColumnCount(), 0);
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    controller.ClearGrouping(); // only in "Full Details"
    EXPECT_EQ(controller.model()->groupColumnCount(), 1);
}

TEST_F(ControllerNavigation, CurrentIndexRoundTripsThroughGotoIndex)
{
    fill(10);
    for (int i : {0, 1, 5, 9}) {
        controller.GotoKeyID(keyAt(9 - i)); // somewhere else first
        controller.GotoIndex(i);
        EXPECT_EQ(controller.CurrentIndex(), i);
    }
    controller.GotoIndex(50);
    EXPECT_EQ(controller.CurrentIndex(), 9);
    controller.GotoIndex(-1); // ignored
    EXPECT_EQ(controller.CurrentIndex(), 9);
    controller.SetFileDisplayMode(-1);
    EXPECT_EQ(controller.CurrentIndex(), -1);
}

TEST_F(ControllerNavigation, NextBrowseFilenameFollowsTheDirection)
{
    fill(3);
    EXPECT_EQ(controller.NextBrowseFilename(), QString()); // no focused row
    controller.GotoKeyID(2);
    controller.SetBrowseDirection(1);
    EXPECT_EQ(controller.NextBrowseFilename(), "/pics/f2.jpg");
    controller.SetBrowseDirection(-1);
    EXPECT_EQ(controller.NextBrowseFilename(), "/pics/f0.jpg");
    controller.SetBrowseDirection(0);
    EXPECT_EQ(controller.NextBrowseFilename(), QString());
    controller.GotoKeyID(3);
    controller.SetBrowseDirection(1);
    EXPECT_EQ(controller.NextBrowseFilename(), QString());
}

TEST_F(ControllerNavigation, GotoKeyID)
{
    fill(3);
    RecordingGrid grid;
    controller.SetAttachedDXDBGrid(&grid);
    EXPECT_TRUE(controller.GotoKeyID(2));
    EXPECT_EQ(focusedKey(), 2);
    EXPECT_EQ(controller.SelectedFileCount(), 1);
    EXPECT_EQ(grid.madeVisible, 1);
    EXPECT_FALSE(controller.GotoKeyID(99));
    EXPECT_EQ(focusedKey(), 2);
    EXPECT_TRUE(controller.GotoKeyIDOrFail(3).ok());
    const Fallible<bool> failed = controller.GotoKeyIDOrFail(42);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error, "Er");
}

TEST_F(ControllerNavigation, FocusAndSelectionSurviveARebuild)
{
    fill(5);
    controller.GotoKeyID(4);
    controller.selectionModel()->select(controller.FindNodeByKeyID(2),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table.insertAt(0, FileRow{}); // shifts every row down
    controller.model()->sort(FileTableModel::KeyIDColumn, Qt::DescendingOrder);
    EXPECT_EQ(focusedKey(), 4);
    EXPECT_EQ(controller.SelectedFileCount(), 2);
    EXPECT_EQ(controller.SelectedFileKey(0).value, 4); // display order: descending keys
    EXPECT_EQ(controller.SelectedFileKey(1).value, 2);
}

TEST_F(ControllerNavigation, SwitchingTablesCarriesNoFocus)
{
    // Both tables number their rows from 1: key 2 of the favorites is another file.
    fill(3);
    FileTable favorites("memMode4");
    for (int i = 0; i < 3; ++i)
        favorites.append(FileRow{});
    controller.GotoKeyID(2);
    controller.model()->setTable(&favorites);
    EXPECT_FALSE(controller.FocusedNode().isValid());
    EXPECT_EQ(controller.SelectedFileCount(), 0);
    controller.model()->setTable(&table);
}

TEST_F(ControllerNavigation, BulkUpdateRebuildsOnceAndKeepsTheFocus)
{
    fill(5);
    controller.GotoKeyID(3);
    const quint64 builds = controller.model()->buildCount();
    controller.BeginUpdate();
    EXPECT_TRUE(controller.IsBusy());
    for (int i = 0; i < 100; ++i)
        table.append(FileRow{});
    EXPECT_EQ(controller.RecordCount(), 5); // the model waits
    controller.EndUpdate();
    EXPECT_FALSE(controller.IsBusy());
    EXPECT_EQ(controller.model()->buildCount(), builds + 1);
    EXPECT_EQ(controller.RecordCount(), 105);
    EXPECT_EQ(focusedKey(), 3);
}

TEST_F(ControllerNavigation, RefreshWithoutAFocusedRowGoesToTheFirstFile)
{
    fill(3);
    controller.Refresh();
    EXPECT_EQ(focusedKey(), 1);
    table.clear();
    controller.Refresh();
    EXPECT_EQ(focusedKey(), -1);
    EXPECT_FALSE(controller.HasFiles());
}

TEST_F(ControllerNavigation, NearestUnselectedNode)
{
    fill(6);
    auto selectKeys = [&](QList<int> keys) {
        controller.ClearSelection();
        for (int k : keys)
            controller.selectionModel()->select(controller.FindNodeByKeyID(k),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    selectKeys({2, 3});
    EXPECT_EQ(controller.NodeKeyID(controller.NearestUnselectedNode(controller.FindNodeByKeyID(2))), 4);
    selectKeys({5, 6});
    EXPECT_EQ(controller.NodeKeyID(controller.NearestUnselectedNode(controller.FindNodeByKeyID(5))), 4);
    controller.SelectAll();
    EXPECT_FALSE(controller.NearestUnselectedNode(controller.FindNodeByKeyID(1)).isValid());
}

} // namespace
