#include <QSignalSpy>

#include "ControllerFixture.h"

namespace {

// ---- Display modes ---------------------------------------------------------------------------

struct CycleCase
{
    int from;
    int to;
};

class ControllerCycle : public ControllerFixture, public ::testing::WithParamInterface<CycleCase>
{
};

TEST_P(ControllerCycle, CyclesToTheNextMode)
{
    controller.SetFileDisplayMode(GetParam().from);
    controller.CycleFileDisplayMode();
    EXPECT_EQ(controller.FileDisplayMode(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Modes, ControllerCycle,
                         ::testing::Values(CycleCase{-1, 0}, CycleCase{0, 1}, CycleCase{1, 2}, CycleCase{2, 0},
                                           CycleCase{3, 4}, CycleCase{4, 0}, CycleCase{5, 0}));

TEST_F(ControllerFixture, ModeChangeIsAnnouncedBeforeAndAfter)
{
    QSignalSpy before(&controller, &FileListController::BeforeFileDisplayModeChange);
    QSignalSpy after(&controller, &FileListController::AfterDisplayModeChange);
    int modeSeenBefore = -2;
    QObject::connect(&controller, &FileListController::BeforeFileDisplayModeChange, &controller,
            [&] { modeSeenBefore = controller.FileDisplayMode(); });
    controller.SetFileDisplayMode(3);
    controller.SetFileDisplayMode(3); // unchanged: nothing
    controller.SetFileDisplayMode(9); // no such mode
    ASSERT_EQ(before.count(), 1);
    EXPECT_EQ(before.at(0).at(0).toInt(), 3);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(modeSeenBefore, 0);
    EXPECT_EQ(controller.ActiveView(), FileListController::View::ThumbnailGrid);
    controller.SetFileDisplayMode(0);
    EXPECT_EQ(controller.ActiveView(), FileListController::View::DataGrid);
}

struct LayoutCase
{
    int mode;
    bool filenameWithSmall;
    bool detailsWithThumbs;
    int display;
    int position;
    int text;
};

class ControllerLayout : public ControllerFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(ControllerLayout, ThumbnailModesSetTheGridsLayout)
{
    const LayoutCase& c = GetParam();
    RecordingThumbnails thumbs;
    RecordingGrid grid;
    thumbs.position = 99; // "unchanged" shows as 99
    thumbs.text = 99;
    controller.SetAttachedThumbnailGrid(&thumbs);
    controller.SetAttachedDXDBGrid(&grid);
    controller.SetShowFilenameWithSmallThumbs(c.filenameWithSmall);
    controller.SetShowDetailsWithThumbnails(c.detailsWithThumbs);
    controller.SetFileDisplayMode(c.mode);
    EXPECT_EQ(thumbs.display, c.display);
    EXPECT_EQ(thumbs.position, c.position);
    EXPECT_EQ(thumbs.text, c.text);
    EXPECT_TRUE(thumbs.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ControllerLayout,
    ::testing::Values(LayoutCase{1, true, true, _tdIcon, 99, 99},
                      LayoutCase{2, true, false, _tdHalfSize, _tpThumbLeft, _txMultilineDetails},
                      LayoutCase{2, false, false, _tdHalfSize, _tpThumbLeft, _txNone},
                      LayoutCase{3, true, false, _tdFullSize, _tpThumbTop, _txFilename},
                      LayoutCase{3, true, true, _tdFullSize, _tpThumbTop, _txMultilineDetails},
                      LayoutCase{4, true, false, _tdDoubleSize, _tpThumbTop, _txFilename},
                      LayoutCase{5, false, false, _tdImage, _tpThumbTop, _txMultilineDetails}));

TEST_F(ControllerFixture, ThumbnailGridShowsHidesAndBracketsModeChanges)
{
    RecordingThumbnails thumbs;
    RecordingGrid grid;
    controller.SetAttachedThumbnailGrid(&thumbs);
    controller.SetAttachedDXDBGrid(&grid);
    controller.SetFileDisplayMode(3);
    EXPECT_EQ(thumbs.calls, QStringList({"redrawCurrent", "scrollBars", "repaint", "show", "makeVisible"}));
    thumbs.calls.clear();
    controller.SetFileDisplayMode(4); // thumbnails to thumbnails: one update bracket around it
    EXPECT_EQ(thumbs.calls, QStringList({"begin", "redrawCurrent", "makeVisible", "end+redraw"}));
    thumbs.calls.clear();
    controller.SetShowDetailsWithThumbnails(true); // re-applies the mode
    EXPECT_EQ(thumbs.text, _txMultilineDetails);
    controller.SetFileDisplayMode(0);
    EXPECT_FALSE(thumbs.shown);
    EXPECT_EQ(thumbs.openBrackets, 0);
    EXPECT_EQ(controller.KeyIDAt(1, 1), 55); // the list's row
    controller.SetFileDisplayMode(2);
    EXPECT_EQ(controller.KeyIDAt(1, 1), 77); // the thumbnail's cell
    EXPECT_TRUE(controller.GridAutoWidth());
    controller.SetGridAutoWidth(false);
    EXPECT_FALSE(grid.autoWidth);
}

// ---- Selection -------------------------------------------------------------------------------

TEST_F(ControllerFixture, SelectionIsWalkedInDisplayOrder)
{
    fill(6);
    controller.model()->sort(FileTableModel::FilenameColumn, Qt::DescendingOrder); // keys 6..1
    for (int key : {2, 5, 3})
        controller.selectionModel()->select(controller.FindNodeByKeyID(key),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(controller.SelectedFileCount(), 3);
    EXPECT_EQ(controller.SelectedCount(), 3);
    QList<int> keys;
    for (int i = 0; i < 3; ++i)
        keys.append(controller.SelectedFileKey(i).value);
    EXPECT_EQ(keys, QList<int>({5, 3, 2}));
    EXPECT_EQ(controller.NodeFilename(controller.SelectedNode(0)), "f4.jpg");
    const Fallible<int> missing = controller.SelectedFileKey(3);
    EXPECT_EQ(missing.error, "Node not found!");
    EXPECT_TRUE(controller.HasSelection());
    EXPECT_TRUE(controller.HasMultipleSelection());
    controller.ClearSelection();
    EXPECT_FALSE(controller.HasSelection());
    EXPECT_EQ(controller.SelectedFileCount(), 0);
}

TEST_F(ControllerFixture, GroupedSelectionCountsFileRowsOnly)
{
    fill(3, "/a");
    fill(2, "/b");
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    controller.SelectAll(); // group rows too
    EXPECT_EQ(controller.selectionModel()->selectedRows().size(), 7);
    EXPECT_EQ(controller.SelectedCount(), 5);
    EXPECT_EQ(controller.SelectedFileCount(), 5);
    EXPECT_TRUE(controller.HasMultipleSelection());
    controller.ClearSelection();
    controller.selectionModel()->select(controller.model()->rowAt(0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    controller.selectionModel()->select(controller.FindNodeByKeyID(4),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(controller.HasSelection());
    EXPECT_FALSE(controller.HasMultipleSelection()); // one file and one group row
}

// ---- Rows and records ------------------------------------------------------------------------

TEST_F(ControllerFixture, FillFileRecordReadsEveryField)
{
    FileRow r;
    r.FileID = -5;
    r.Filename = "Sunset.JPEG";
    r.PathID = -5;
    r.Path = "/home/kim/Pictures";
    r.OriginalExtension = ".JPEG";
    r.FRNFileType = 4; // sound in the table's codes
    r.FileDate = QDateTime(QDate(2021, 6, 1), QTime(8, 0));
    r.StorageMethod = -5;
    table.append(FileRow{});
    const int key = table.append(r);

    FileRecord rec;
    rec.LoadScale = 4;
    rec.Zoom = 150;
    rec.IsFalseExtension = true;
    controller.FillFileRecord(controller.FindNodeByKeyID(key), rec);
    EXPECT_EQ(rec.KeyID, key);
    EXPECT_EQ(rec.FileID, -5);
    EXPECT_EQ(rec.Filename, "Sunset.JPEG");
    EXPECT_EQ(rec.PathID, -5);
    EXPECT_EQ(rec.Path, "/home/kim/Pictures/");
    EXPECT_EQ(rec.FullFilename, "/home/kim/Pictures/Sunset.JPEG");
    EXPECT_EQ(rec.OriginalExtension, ".JPEG");
    EXPECT_EQ(rec.FileKind, fkSound);
    EXPECT_EQ(rec.StorageMethod, -5);
    EXPECT_FALSE(rec.IsStored);
    EXPECT_FALSE(rec.IsFalseExtension);
    EXPECT_EQ(rec.LoadScale, 1);
    EXPECT_EQ(rec.Zoom, -1);

    r.StorageMethod = 0;
    table.updateRow(key, r);
    controller.FillFileRecord(controller.FindNodeByKeyID(key), rec);
    EXPECT_TRUE(rec.IsStored);

    EXPECT_EQ(controller.NodeFileDate(controller.FindNodeByKeyID(key)), r.FileDate);
    EXPECT_EQ(controller.KeyIDToFilename(key), "/home/kim/Pictures/Sunset.JPEG");
    EXPECT_EQ(controller.KeyIDToFilename(999), QString());
}

TEST_F(ControllerFixture, NoRowClearsTheRecordButKeepsItsKey)
{
    fill(2, "/a");
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    FileRecord rec;
    rec.KeyID = 12;
    rec.Filename = "old.jpg";
    rec.FileKind = fkImage;
    for (const QModelIndex& row : {QModelIndex(), controller.model()->rowAt(0)}) { // none, a group row
        controller.FillFileRecord(row, rec);
        EXPECT_EQ(rec.KeyID, 12);
        EXPECT_EQ(rec.Filename, QString());
        EXPECT_EQ(rec.FileID, -1);
        EXPECT_EQ(rec.FileKind, fkUnknown);
        EXPECT_EQ(controller.NodeKeyID(row), -1);
        EXPECT_EQ(controller.NodeFullFilename(row), QString());
    }
}

TEST_F(ControllerFixture, WildcardFolderAsksTheHookWithTheFile)
{
    FileRow r;
    r.Filename = "a.jpg";
    r.Path = "%/Pics";
    const int key = table.append(r);
    QStringList asked;
    controller.GetWildcardValue = [&](QString& wildcard, const QString& testFile) {
        asked.append(testFile);
        wildcard = "/media/kim/DISC1";
    };
    FileRecord rec;
    controller.FillFileRecord(controller.FindNodeByKeyID(key), rec);
    EXPECT_EQ(asked, QStringList({"%/Pics/a.jpg"}));
    EXPECT_EQ(rec.FullFilename, "/media/kim/DISC1/Pics/a.jpg");
    controller.FillFileRecord(controller.FindNodeByKeyID(key), rec);
    EXPECT_EQ(asked.size(), 1); // the value is known now
}

TEST_F(ControllerFixture, CountsFollowTheTable)
{
    EXPECT_EQ(controller.RecordCount(), 0);
    EXPECT_FALSE(controller.HasFiles());
    fill(4);
    EXPECT_EQ(controller.RecordCount(), 4);
    EXPECT_TRUE(controller.HasFiles());
    FileListController unbound;
    EXPECT_EQ(unbound.RecordCount(), 0);
}

} // namespace
