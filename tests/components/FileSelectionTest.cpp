/*
 * Checks the selection wrapper over a file table model: which rows it counts as selected files, in
 * what order it walks them, and how focus and selection follow rows by key across sorts, inserts
 * and table switches. Each test fills the fixture's folder table and reorders or regroups the
 * model. It then selects rows through the underlying Qt selection model by key and reads the
 * wrapper's counts, keys and focus.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileSelection.h"
#include "components/FileTableModel.h"
#include "model/FileTable.h"

namespace {

// A selection over the model of a folder table of files f0.jpg, f1.jpg, ... (keys from 1).
class FileSelectionFixture : public ::testing::Test
{
protected:
    void SetUp() override { model.setTable(&table); }
    // Rows are appended after any existing ones, so a second call continues the keys where the
    // first stopped.
    void fill(int count, const QString& path = "/pics")
    {
        for (int i = 0; i < count; ++i) {
            FileRow r;
            r.filename = QString("f%1.jpg").arg(i);
            r.path = path;
            table.append(r);
        }
    }
    void selectKeys(const QList<int>& keys)
    {
        for (int k : keys)
            selection.selectionModel()->select(model.findKey(k),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int focusedKey() const { return model.keyOf(selection.focusedFileNode()); }

    // Declared before the model and the selection so both can be built on it; members are
    // destroyed in reverse order, so the selection goes before the model it refers to.
    FileTable table{"folderTable"};
    FileTableModel model;
    FileSelection selection{model};
};

TEST_F(FileSelectionFixture, SelectionIsWalkedInDisplayOrder)
{
    fill(6);
    // Descending by name puts f5.jpg (key 6) first, so display order runs from key 6 down to key
    // 1.
    model.sort(FileTableModel::FilenameColumn, Qt::DescendingOrder); // keys 6..1
    selectKeys({2, 5, 3});
    ASSERT_EQ(selection.selectedFileCount(), 3);
    EXPECT_EQ(selection.selectedCount(), 3);
    QList<int> keys;
    // Keys come back in display order (5, 3, 2), not in the order 2, 5, 3 they were selected.
    for (int i = 0; i < 3; ++i)
        keys.append(selection.selectedFileKey(i).value);
    EXPECT_EQ(keys, QList<int>({5, 3, 2}));
    // Selected node 0 is key 5, which fill named f4.jpg because keys start at 1.
    EXPECT_EQ(model.fileRow(selection.selectedNode(0))->filename, "f4.jpg");
    // Index 3 is one past the three selected files, so the call gives an error text instead of a
    // key.
    const Fallible<int> missing = selection.selectedFileKey(3);
    EXPECT_EQ(missing.error, "Node not found!");
    EXPECT_TRUE(selection.hasSelection());
    EXPECT_TRUE(selection.hasMultipleSelection());
    selection.clearSelection();
    EXPECT_FALSE(selection.hasSelection());
    EXPECT_EQ(selection.selectedFileCount(), 0);
}

TEST_F(FileSelectionFixture, GroupedSelectionCountsFileRowsOnly)
{
    fill(3, "/a");
    fill(2, "/b");
    model.setGroupColumns({FileTableModel::PathColumn});
    selection.selectAll(); // group rows too
    // Two path groups plus five files make seven selected rows, but the counts below include only
    // the five file rows.
    EXPECT_EQ(selection.selectionModel()->selectedRows().size(), 7);
    EXPECT_EQ(selection.selectedCount(), 5);
    EXPECT_EQ(selection.selectedFileCount(), 5);
    EXPECT_TRUE(selection.hasMultipleSelection());
    selection.clearSelection();
    // Display row 0 is the group row of the first path.
    selection.selectionModel()->select(model.rowAt(0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectKeys({4});
    EXPECT_TRUE(selection.hasSelection());
    EXPECT_FALSE(selection.hasMultipleSelection()); // one file and one group row
}

TEST_F(FileSelectionFixture, FocusAndSelectionSurviveARebuild)
{
    fill(5);
    selection.focusRow(model.findKey(4));
    selectKeys({2});
    table.insertAt(0, FileRow{}); // shifts every row down
    model.sort(FileTableModel::KeyIDColumn, Qt::DescendingOrder);
    // Focus and selection are kept by key, so after the insert and the re-sort they still name
    // keys 4 and 2.
    EXPECT_EQ(focusedKey(), 4);
    // Two files, not one: the count includes the focused key 4 as well as key 2.
    EXPECT_EQ(selection.selectedFileCount(), 2);
    EXPECT_EQ(selection.selectedFileKey(0).value, 4); // display order: descending keys
    EXPECT_EQ(selection.selectedFileKey(1).value, 2);
}

TEST_F(FileSelectionFixture, SwitchingTablesCarriesNoFocus)
{
    // Both tables number their rows from 1: key 2 of the favorites is another file.
    fill(3);
    FileTable favorites("favoritesTable");
    for (int i = 0; i < 3; ++i)
        favorites.append(FileRow{});
    selection.focusRow(model.findKey(2));
    // Key 2 exists in both tables, so keeping focus by key would land on an unrelated favorite;
    // the switch drops the focus and the selection instead.
    model.setTable(&favorites);
    EXPECT_FALSE(selection.focusedNode().isValid());
    EXPECT_EQ(selection.selectedFileCount(), 0);
    // favorites is destroyed when the test body ends while the fixture's model lives on, so the
    // model is pointed back at the fixture's table first.
    model.setTable(&table);
}

TEST_F(FileSelectionFixture, nearestUnselectedNode)
{
    fill(6);
    // Maps a key to the key of the nearest row that is not selected.
    auto nearestTo = [&](int key) {
        return model.keyOf(selection.nearestUnselectedNode(model.findKey(key)));
    };
    selectKeys({2, 3});
    // With keys 2 and 3 selected, the first unselected row after the run, key 4, is taken ahead of
    // key 1 before it.
    EXPECT_EQ(nearestTo(2), 4);
    selection.clearSelection();
    selectKeys({5, 6});
    // Keys 5 and 6 end the table, so nothing follows them and key 4 before them is taken.
    EXPECT_EQ(nearestTo(5), 4);
    selection.selectAll();
    // With every row selected there is no unselected row, so the index is invalid.
    EXPECT_FALSE(selection.nearestUnselectedNode(model.findKey(1)).isValid());
}

} // namespace
