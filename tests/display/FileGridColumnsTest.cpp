/*
 * Checks FileGridColumns, which adds worked-out columns (type, description, attributes,
 * dimensions) to a FileTableModel and supplies row icons. The desktop and file lookups are
 * injected so the test can count them. The fixture writes real 16-byte files into a temporary
 * folder, appends rows, and reads cell text through the model's data(), the same path a view uses.
 * desktopQueries and measured record every icon query and every dimensions measurement, which is
 * how the tests prove caching and that work happens only for rows asked about.
 */
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileIcons.h"
#include "components/FileTableModel.h"
#include "display/FileGridColumns.h"
#include "model/FileTable.h"

namespace {
class FileGridColumnsTest : public ::testing::Test
{
protected:
    FileGridColumnsTest()
    {
        model.setTable(&table);
        // Wraps the real desktop lookup so that every call is counted.
        icons.query = [this](const QString& file) {
            ++desktopQueries;
            return FileIcons::askDesktop(file);
        };
    }
    // With onDisk false no file is written and the date stays null, which together with a size of
    // -9 gives a missing-file row. originalExtension is the text from the last dot, upper-cased,
    // such as .JPG. ensureBuilt runs after each append so that findKey sees the new row.
    int add(const QString& name, qint32 size, bool onDisk = true)
    {
        if (onDisk) writeFile(dir.filePath(name), QByteArray(16, 'x'));
        FileRow r;
        r.filename = name;
        r.path = dir.path();
        r.FileSize = size;
        r.FRNFileType = 1;
        r.originalExtension = name.mid(name.lastIndexOf('.')).toUpper();
        r.FileDate = onDisk ? QDateTime(QDate(2021, 3, 4), QTime(5, 6)) : QDateTime();
        const int key = table.append(r);
        model.ensureBuilt();
        return key;
    }
    // Reads the display text of one cell by the row's key, through the model's data().
    QString shown(int key, int column)
    {
        return model.index(model.findKey(key).row(), column).data().toString();
    }

    QTemporaryDir dir;
    FileTable table{"folderTable"};
    FileTableModel model;
    FileIcons icons;
    int desktopQueries = 0;
    QStringList measured;
    // The services build a full name from path and filename, return a two-line description only
    // for b.jpg, return no text from the third lookup, and answer 640x480x24bit for every
    // dimensions request while recording the file name.
    FileGridColumns columns{
        model, icons,
        FileGridColumns::Services{
            [this](const FileRow& r) { return r.path + "/" + r.filename; },
            [](const QString& f) { return f.endsWith("b.jpg") ? QString("two\r\nlines") : QString(); },
            [](const QString&) { return QString(); },
            [this](const QString& f, const QDateTime&) {
                measured << QFileInfo(f).fileName();
                return QString("640x480x24bit");
            }}};
};
} // namespace

// 1048575 bytes shows as 1024 KB and 1048576 as 1.00 MB, so megabytes begin at exactly 1048576.
// The two-line description comes out as "two lines".
TEST_F(FileGridColumnsTest, SizesShowInKilobytesUpToOneMegabyteLessOneByte)
{
    const int kb = add("a.jpg", 1048575);
    const int mb = add("b.jpg", 1048576);
    const int gone = add("c.jpg", -9, false);
    EXPECT_EQ(shown(kb, FileTableModel::FileSizeColumn), "1024 KB");
    EXPECT_EQ(shown(mb, FileTableModel::FileSizeColumn), "1.00 MB");
    EXPECT_EQ(shown(gone, FileTableModel::FileSizeColumn), ""); // a missing file's -9
    EXPECT_EQ(shown(kb, FileTableModel::FRNFileTypeColumn), "Image file");
    EXPECT_EQ(shown(gone, FileTableModel::FileDateColumn), "");
    EXPECT_FALSE(shown(kb, FileTableModel::FileDateColumn).isEmpty());
    EXPECT_EQ(model.headerData(FileTableModel::FileSizeColumn, Qt::Horizontal).toString(), "File Size");
    EXPECT_EQ(model.headerData(columns.typeColumn(), Qt::Horizontal).toString(), "Windows Type");
    EXPECT_EQ(shown(mb, columns.descriptionColumn()), "two lines");
}

TEST_F(FileGridColumnsTest, AMissingFileHasTheMissingIconAndNoType)
{
    const int present = add("a.jpg", 10);
    const int gone = add("gone.jpg", -9, false);
    EXPECT_FALSE(shown(present, columns.typeColumn()).isEmpty());
    EXPECT_EQ(shown(gone, columns.typeColumn()), "");
    // Icons are compared by cacheKey, so the missing-file row must get the very icon that
    // missingIcon returns.
    EXPECT_EQ(columns.icon(*table.rowByKey(gone)).cacheKey(), icons.missingIcon().cacheKey());
    EXPECT_NE(columns.icon(*table.rowByKey(present)).cacheKey(), icons.missingIcon().cacheKey());
}

TEST_F(FileGridColumnsTest, OneQueryForTwoFilesOfOneExtensionAndNoneOnRepaint)
{
    const int a = add("a.jpg", 10);
    const int b = add("b.jpg", 10);
    for (int pass = 0; pass < 3; ++pass) { // a view paints the same rows again and again
        shown(a, columns.typeColumn());
        shown(b, columns.typeColumn());
        columns.icon(*table.rowByKey(a));
    }
    // a.jpg and b.jpg share .JPG, so after the first query every type and icon comes from a cache.
    EXPECT_EQ(desktopQueries, 1);
}

TEST_F(FileGridColumnsTest, DimensionsAreMeasuredOnlyForRowsAskedAboutAndOnce)
{
    for (int i = 0; i < 50; ++i)
        add(QString("p%1.jpg").arg(i), 10);
    // at(7) is the eighth row appended, p7.jpg, which is the only file the dimensions service
    // should see.
    const int key = table.at(7).keyId;
    EXPECT_EQ(shown(key, columns.dimensionsColumn()), "640x480x24bit");
    EXPECT_EQ(shown(key, columns.dimensionsColumn()), "640x480x24bit");
    EXPECT_EQ(measured, QStringList({"p7.jpg"}));
    EXPECT_FALSE(model.isSortable(columns.dimensionsColumn()));
    // Sorting by type asks the desktop nothing, the earlier dimensions reads made no icon queries,
    // and the dimensions column is not sortable at all.
    model.sort(columns.typeColumn()); // sorting by type asks nothing per file
    EXPECT_EQ(desktopQueries, 0);
    EXPECT_EQ(measured.size(), 1);
}

TEST_F(FileGridColumnsTest, GroupRowsGetNoTextInWorkedOutColumns)
{
    add("a.jpg", 10);
    add("b.png", 20);
    // Grouping by extension makes row 0 a group row, which must show no text in any worked-out
    // column and must not trigger a measurement.
    model.setGroupColumns({FileTableModel::OriginalExtensionColumn});
    const QModelIndex group = model.index(0, 0);
    ASSERT_TRUE(model.isGroupRow(group));
    for (int column : {columns.typeColumn(), columns.attributesColumn(), columns.dimensionsColumn(),
                       int(FileTableModel::FileSizeColumn)})
        EXPECT_EQ(model.index(0, column).data().toString(), "") << column;
    EXPECT_TRUE(measured.isEmpty());
}

TEST_F(FileGridColumnsTest, AttributeLetters)
{
    writeFile(dir.filePath("plain.txt"), "x");
    writeFile(dir.filePath(".hidden"), "x");
    writeFile(dir.filePath("locked.txt"), "x");
    QFile::setPermissions(dir.filePath("locked.txt"), QFile::ReadOwner);
    struct Case
    {
        const char* name;
        const char* letters;
    };
    const bool root = ::geteuid() == 0; // root may write anything
    // A missing file gets no letters, a dot-file gets H, and a file without write permission gets
    // R.
    const Case cases[] = {{"plain.txt", ""}, {".hidden", "H"}, {"locked.txt", root ? "" : "R"}, {"gone", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(FileGridColumns::attributesText(dir.filePath(c.name)), QString(c.letters)) << c.name;
}
