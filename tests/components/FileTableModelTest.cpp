/*
 * Exercises the table model that shows a file table to Qt views: its columns including added
 * computed ones, case-insensitive stable sorting, record filtering, nested grouping under group
 * rows, walking rows in display order, and when it rebuilds. The model builds its row structure
 * from the table lazily, either when first queried or from a queued rebuild after changes. It can
 * also be frozen so that changes wait for the last unfreeze. Qt's model tester watches every test
 * for broken model invariants.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "model/FileTable.h"
#include "components/FileTableModel.h"
#include "ControllerFixture.h"

namespace {

// The extension is the uppercased text from the last dot, and the date grows by one day per unit
// of size, so sorting by date follows sorting by size.
FileRow fileRow(const QString& name, const QString& path, int size = 0, int frn = 1)
{
    FileRow r;
    r.filename = name;
    r.path = path;
    r.FileSize = size;
    r.FRNFileType = frn;
    r.originalExtension = name.contains('.') ? name.mid(name.lastIndexOf('.')).toUpper() : QString();
    r.FileDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addDays(size);
    return r;
}

class FileTableModelTest : public ::testing::Test
{
protected:
    void SetUp() override { model.setTable(&table); }
    // Display order as "name" for file rows and "[value]" for group rows, indented by level.
    QStringList displayOrder()
    {
        QStringList out;
        for (QModelIndex r = model.firstRow(); r.isValid(); r = model.nextRow(r)) {
            int level = 0;
            // The nesting depth is the number of parents above the row; top-level rows have an
            // invalid parent.
            for (QModelIndex p = r.parent(); p.isValid(); p = p.parent())
                ++level;
            const QString text =
                model.isGroupRow(r) ? "[" + r.data().toString() + "]" : model.fileRow(r)->filename;
            out.append(QString(level * 2, ' ') + text);
        }
        return out;
    }
    QStringList names()
    {
        QStringList out;
        // fileKeys lists only file rows, in display order, so group rows never appear here.
        for (int key : model.fileKeys())
            out.append(model.table()->rowByKey(key)->filename);
        return out;
    }

    FileTable table{"folderTable"};
    FileTableModel model;
    // The tester checks the model's structure and signals after each change and aborts on the
    // first violation; declared after the model, it is built after it and destroyed before it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FileTableModelTest, ShowsEveryFieldOfARowAndComputedColumns)
{
    FileRow r = fileRow("Beach.JPG", "/pics", 1234, 1);
    const int key = table.append(r);
    // The computed column's value comes from the lambda applied to the row.
    const int kind = model.addComputedColumn(
        "Windows Type", [](const FileRow& row) { return QVariant(row.originalExtension + " file"); });
    // TableColumnCount is the first free column number; eleven columns means ten table columns
    // plus this one.
    EXPECT_EQ(kind, FileTableModel::TableColumnCount);
    EXPECT_EQ(model.columnCount(), 11);
    // Lookup by name ignores case: "windows type" finds "Windows Type".
    EXPECT_EQ(model.columnOf("windows type"), kind);
    EXPECT_EQ(model.columnOf("FRNFileType"), FileTableModel::FRNFileTypeColumn);

    const QModelIndex row = model.findKey(key);
    ASSERT_TRUE(row.isValid());
    // One expected value per column in column order, the computed text last.
    const QList<QVariant> expected = {key, -5,         "Beach.JPG", -5, "/pics",    ".JPG",
                                      1,   r.FileDate, 1234,        -5, ".JPG file"};
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.index(row.row(), c).data(), expected.at(c)) << "column " << c;
    EXPECT_EQ(model.headerData(FileTableModel::PathColumn, Qt::Horizontal).toString(), "Path");
}

TEST_F(FileTableModelTest, SortsStablyWithoutRegardToCase)
{
    // Sizes tell the rows apart: equal names keep table order in both directions.
    for (auto [name, size] : {std::pair{"b.jpg", 1}, {"A.jpg", 2}, {"a.jpg", 3}, {"C.jpg", 4}, {"B.jpg", 5}})
        table.append(fileRow(name, "/p", size));
    EXPECT_EQ(names(), QStringList({"b.jpg", "A.jpg", "a.jpg", "C.jpg", "B.jpg"}));
    model.sort(FileTableModel::FilenameColumn, Qt::AscendingOrder);
    // Names compare without case and equal names keep table order: A.jpg (size 2) stays ahead of
    // a.jpg (size 3), and b.jpg ahead of B.jpg.
    EXPECT_EQ(names(), QStringList({"A.jpg", "a.jpg", "b.jpg", "B.jpg", "C.jpg"}));
    model.sort(FileTableModel::FilenameColumn, Qt::DescendingOrder);
    // Descending reverses the names but not the order among equal ones, so b.jpg still precedes
    // B.jpg and A.jpg precedes a.jpg.
    EXPECT_EQ(names(), QStringList({"C.jpg", "b.jpg", "B.jpg", "A.jpg", "a.jpg"}));
    // A column of -1 drops the sort and brings back table order.
    model.sort(-1);
    EXPECT_EQ(names(), QStringList({"b.jpg", "A.jpg", "a.jpg", "C.jpg", "B.jpg"}));
}

TEST_F(FileTableModelTest, SortsNumbersAndDatesAsValues)
{
    for (auto [name, size] : {std::pair{"x", 10}, {"y", 9}, {"z", 100}})
        table.append(fileRow(name, "/p", size));
    // Compared as text the sizes would order 10, 100, 9; as numbers 9, 10, 100 they give y, x, z.
    model.sort(FileTableModel::FileSizeColumn);
    EXPECT_EQ(names(), QStringList({"y", "x", "z"}));
    // Dates grow with size, so descending dates follow descending sizes: z, x, y.
    model.sort(FileTableModel::FileDateColumn, Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringList({"z", "x", "y"}));
}

TEST_F(FileTableModelTest, HonoursTheRecordFilter)
{
    table.append(fileRow("a.jpg", "/p", 1, 1));
    table.append(fileRow("b.mp3", "/p", 2, 4));
    table.append(fileRow("c.jpg", "/p", 3, 1));
    // The filter keeps rows of file type 1, so b.mp3 (type 4) is left out.
    table.filterRecord = [](const FileTable&, const FileRow& r) { return r.FRNFileType == 1; };
    table.setFiltered(true);
    EXPECT_EQ(names(), QStringList({"a.jpg", "c.jpg"}));
    EXPECT_EQ(model.fileRowCount(), 2);
    // Key 2, the hidden b.mp3, has no row while the filter is on.
    EXPECT_FALSE(model.findKey(2).isValid());
    table.setFiltered(false);
    EXPECT_EQ(names(), QStringList({"a.jpg", "b.mp3", "c.jpg"}));
}

TEST_F(FileTableModelTest, GroupsRowsUnderGroupRowsInDisplayOrder)
{
    table.append(fileRow("b.jpg", "/two", 1));
    table.append(fileRow("a.png", "/one", 2));
    table.append(fileRow("c.jpg", "/ONE", 3)); // groups compare without regard to case
    table.append(fileRow("d.png", "/two", 4));
    model.sort(FileTableModel::FilenameColumn, Qt::DescendingOrder);
    model.setGroupColumns({FileTableModel::PathColumn});
    // A group row shows the value of its first row.
    EXPECT_EQ(displayOrder(), QStringList({"[/ONE]", "  c.jpg", "  a.png", "[/two]", "  d.png", "  b.jpg"}));
    // Two top-level rows, the groups; six rows in all, four of them files.
    EXPECT_EQ(model.topLevelCount(), 2);
    EXPECT_EQ(model.rowsCount(), 6);
    EXPECT_EQ(model.fileRowCount(), 4);

    const QModelIndex group = model.firstRow();
    EXPECT_TRUE(model.isGroupRow(group));
    // Group rows have no key, so keyOf gives -1, and they carry their grouping column in
    // GroupColumnRole.
    EXPECT_EQ(model.keyOf(group), -1);
    EXPECT_EQ(group.data(FileTableModel::GroupColumnRole).toInt(), FileTableModel::PathColumn);
    EXPECT_EQ(model.rowCount(group), 2);
    // Display positions 0 to 4 are [/ONE], c.jpg, a.png, [/two], d.png, so rowAt(4) is d.png with
    // c.jpg and a.png as the file rows ahead of it.
    EXPECT_EQ(model.fileRowsBefore(model.rowAt(4)), 2); // d.png: two files before it
    // Keys in display order: c.jpg 3, a.png 2, d.png 4, b.jpg 1.
    EXPECT_EQ(model.fileKeys(), QList<int>({3, 2, 4, 1}));

    // A second level nests inside the first.
    model.setGroupIndex(FileTableModel::OriginalExtensionColumn, 1);
    EXPECT_EQ(displayOrder(), QStringList({"[/ONE]", "  [.JPG]", "    c.jpg", "  [.PNG]", "    a.png",
                                           "[/two]", "  [.JPG]", "    b.jpg", "  [.PNG]", "    d.png"}));
    // Level -1 removes the path column from the grouping and leaves the extension level.
    model.setGroupIndex(FileTableModel::PathColumn, -1);
    EXPECT_EQ(model.groupColumns(), QList<int>({FileTableModel::OriginalExtensionColumn}));
    model.clearGrouping();
    // Without groups the rows fall back to the descending name sort.
    EXPECT_EQ(displayOrder(), QStringList({"d.png", "c.jpg", "b.jpg", "a.png"}));
}

TEST_F(FileTableModelTest, WalksTheDisplayOrder)
{
    // An empty table has no first or last row.
    EXPECT_FALSE(model.firstRow().isValid());
    EXPECT_FALSE(model.lastRow().isValid());
    for (int i = 0; i < 5; ++i)
        table.append(fileRow(QString("f%1").arg(i), "/p", i));
    const QModelIndex first = model.firstRow();
    const QModelIndex last = model.lastRow();
    // absoluteIndex counts from zero over the display order.
    EXPECT_EQ(model.absoluteIndex(first), 0);
    EXPECT_EQ(model.absoluteIndex(last), 4);
    EXPECT_FALSE(model.previousRow(first).isValid());
    EXPECT_FALSE(model.nextRow(last).isValid());
    // Keys start at 1, so the row after the first has key 2 and rowAt(3) has key 4.
    EXPECT_EQ(model.keyOf(model.nextRow(first)), 2);
    EXPECT_EQ(model.keyOf(model.previousRow(last)), 4);
    EXPECT_EQ(model.keyOf(model.rowAt(3)), 4);
    // Five rows end at index 4, so index 5 is past the end.
    EXPECT_FALSE(model.rowAt(5).isValid());
    EXPECT_EQ(model.absoluteIndex(QModelIndex()), -1);
    table.removeKey(3);
    EXPECT_FALSE(model.findKey(3).isValid());
    // Removing key 3 closes the gap: key 4 moves from position 3 to 2.
    EXPECT_EQ(model.absoluteIndex(model.findKey(4)), 2);
}

TEST_F(FileTableModelTest, BulkChangeCostsOneRebuild)
{
    const quint64 before = model.buildCount();
    for (int i = 0; i < 1000; ++i)
        table.append(fileRow(QString("f%1").arg(i), "/p"));
    // rowsCount builds the pending rows on demand, so the thousand appends before it cost a single
    // build.
    EXPECT_EQ(model.rowsCount(), 1000);
    EXPECT_EQ(model.buildCount(), before + 1);
    QCoreApplication::processEvents(); // the queued rebuild finds nothing left to do
    EXPECT_EQ(model.buildCount(), before + 1);
}

TEST_F(FileTableModelTest, FrozenModelWaitsForTheLastUnfreeze)
{
    table.append(fileRow("a", "/p"));
    // Built now so the count taken below already includes any pending build.
    model.ensureBuilt();
    const quint64 before = model.buildCount();
    // Freezes nest, and each needs its own unfreeze.
    model.freeze();
    model.freeze();
    table.clear();
    table.append(fileRow("b", "/p"));
    // While frozen the model keeps the row structure built before, which holds one row.
    EXPECT_EQ(model.rowsCount(), 1);
    // The old row is gone from the table: a view asking now sees an empty row, not a stale one.
    EXPECT_EQ(model.index(0, FileTableModel::FilenameColumn).data(), QVariant());
    model.unfreeze();
    // One unfreeze still leaves the model frozen, so no rebuild yet.
    EXPECT_EQ(model.buildCount(), before);
    model.unfreeze();
    // The last unfreeze rebuilds once, picking up the cleared table and the new row.
    EXPECT_EQ(model.buildCount(), before + 1);
    EXPECT_EQ(names(), QStringList({"b"}));
}

TEST_F(FileTableModelTest, ViewsLearnOfChangesFromTheEventLoop)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    table.append(fileRow("a", "/p"));
    table.append(fileRow("b", "/p"));
    // Appending alone does not reset the model; views hear of it only once the event loop runs the
    // queued rebuild, and the two appends share one reset.
    EXPECT_EQ(resets.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(FileTableModelTest, SwitchesBetweenTables)
{
    FileTable favorites("favoritesTable");
    table.append(fileRow("folder.jpg", "/p"));
    favorites.append(fileRow("fav1.jpg", "/q"));
    favorites.append(fileRow("fav2.jpg", "/q"));
    EXPECT_EQ(model.fileRowCount(), 1);
    model.setTable(&favorites);
    EXPECT_EQ(names().size(), 2);
    // Changes to a table the model no longer shows do not reach it, so the count stays at the
    // favorites' two.
    table.append(fileRow("ignored.jpg", "/p")); // no longer shown
    EXPECT_EQ(model.fileRowCount(), 2);
    // A null table leaves the model empty.
    model.setTable(nullptr);
    EXPECT_EQ(model.rowsCount(), 0);
}

} // namespace
