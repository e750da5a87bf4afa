/*
 * Checks display modes and how a FileRecord is filled from a table row. The mode tests cover the
 * cycle order, the stored-number codec, the before/after signals, the active view, and the layout
 * each thumbnail mode sets on the attached thumbnail grid. The record tests check that
 * fillFileRecord copies each field of a row and resets fields it does not read. They also check
 * that a missing or group row clears the record, that a wildcard folder is resolved once through
 * the folders hook, and that the counts follow the table.
 */
#include <QSignalSpy>

#include "ControllerFixture.h"

namespace {

// ---- Display modes ---------------------------------------------------------------------------

using Preset = std::optional<ThumbnailPreset>;
using enum ThumbnailPreset;

// One press of cycleFileDisplayMode: the mode it starts from and the mode expected next.
struct CycleCase
{
    Preset from;
    Preset to;
};

class ControllerCycle : public ControllerFixture, public ::testing::WithParamInterface<CycleCase>
{
};

TEST_P(ControllerCycle, CyclesToTheNextMode)
{
    controller.setFileDisplayMode(GetParam().from);
    controller.cycleFileDisplayMode();
    EXPECT_EQ(controller.fileDisplayMode(), GetParam().to);
}

// Two cycles share Details: Details → FileNames → SmallThumbs → Details, and Thumbnails →
// BigThumbs → Details. FilmStrip and no mode go straight to Details.
INSTANTIATE_TEST_SUITE_P(Modes, ControllerCycle,
                         ::testing::Values(CycleCase{std::nullopt, Details}, CycleCase{Details, FileNames},
                                           CycleCase{FileNames, SmallThumbs}, CycleCase{SmallThumbs, Details},
                                           CycleCase{Thumbnails, BigThumbs}, CycleCase{BigThumbs, Details},
                                           CycleCase{FilmStrip, Details}));

// The stored numbers of the modes, and the numbers that are none.
TEST(FileDisplayModeCodec, StoredNumbersNameTheModes)
{
    // Each pair must round-trip both ways, with -1 standing for no mode.
    const std::vector<std::pair<int, Preset>> modes = {{-1, std::nullopt}, {0, Details},    {1, FileNames},
                                                       {2, SmallThumbs},   {3, Thumbnails}, {4, BigThumbs},
                                                       {5, FilmStrip}};
    for (const auto& [number, preset] : modes) {
        EXPECT_TRUE(isStoredFileDisplayMode(number)) << number;
        EXPECT_EQ(fileDisplayModeFromStored(number), preset) << number;
        EXPECT_EQ(storedFileDisplayMode(preset), number) << number;
    }
    // The numbers next to each end of -1..5, and one further out, are rejected.
    for (int number : {-2, 6, 9})
        EXPECT_FALSE(isStoredFileDisplayMode(number)) << number;
}

// Only a real change emits, so the second call with the same mode emits neither signal. The before
// signal carries the new mode while fileDisplayMode() still returns the old one, Details.
// Thumbnail modes make the thumbnail grid the active view, and Details makes the data grid active.
TEST_F(ControllerFixture, ModeChangeIsAnnouncedBeforeAndAfter)
{
    QSignalSpy before(&controller, &FileListController::beforeFileDisplayModeChange);
    QSignalSpy after(&controller, &FileListController::afterDisplayModeChange);
    std::optional<Preset> modeSeenBefore;
    QObject::connect(&controller, &FileListController::beforeFileDisplayModeChange, &controller,
                     [&] { modeSeenBefore = controller.fileDisplayMode(); });
    controller.setFileDisplayMode(Thumbnails);
    controller.setFileDisplayMode(Thumbnails); // unchanged: nothing
    ASSERT_EQ(before.count(), 1);
    EXPECT_EQ(before.at(0).at(0).value<Preset>(), Thumbnails);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(modeSeenBefore, Preset(Details));
    EXPECT_EQ(controller.activeView(), FileListController::View::ThumbnailGrid);
    controller.setFileDisplayMode(Details);
    EXPECT_EQ(controller.activeView(), FileListController::View::DataGrid);
}

// Expected thumbnail-grid layout for a mode and the two text options, stored as the ints of
// ThumbnailSize, TextPlacement and CellText.
struct LayoutCase
{
    ThumbnailPreset mode;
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
    controller.setAttachedThumbnailGrid(&thumbs);
    controller.setAttachedDataGrid(&grid);
    controller.setShowFilenameWithSmallThumbs(c.filenameWithSmall);
    controller.setShowDetailsWithThumbnails(c.detailsWithThumbs);
    controller.setFileDisplayMode(c.mode);
    EXPECT_EQ(thumbs.display, c.display);
    EXPECT_EQ(thumbs.position, c.position);
    EXPECT_EQ(thumbs.text, c.text);
    EXPECT_TRUE(thumbs.shown);
}

// FileNames sets only the icon size and leaves placement and text at 99. SmallThumbs puts text
// beside the thumbnail, with Details only when filenameWithSmall is on. Thumbnails and BigThumbs
// show the file name below unless detailsWithThumbs is on. FilmStrip shows details below with both
// flags off.
INSTANTIATE_TEST_SUITE_P(Modes, ControllerLayout,
                         ::testing::Values(LayoutCase{FileNames, true, true, int(ThumbnailSize::IconOnly), 99,
                                                      99},
                                           LayoutCase{SmallThumbs, true, false, int(ThumbnailSize::Half),
                                                      int(TextPlacement::Beside), int(CellText::Details)},
                                           LayoutCase{SmallThumbs, false, false, int(ThumbnailSize::Half),
                                                      int(TextPlacement::Beside), int(CellText::None)},
                                           LayoutCase{Thumbnails, true, false, int(ThumbnailSize::Full),
                                                      int(TextPlacement::Below), int(CellText::FileName)},
                                           LayoutCase{Thumbnails, true, true, int(ThumbnailSize::Full),
                                                      int(TextPlacement::Below), int(CellText::Details)},
                                           LayoutCase{BigThumbs, true, false, int(ThumbnailSize::Double),
                                                      int(TextPlacement::Below), int(CellText::FileName)},
                                           LayoutCase{FilmStrip, false, false, int(ThumbnailSize::Image),
                                                      int(TextPlacement::Below), int(CellText::Details)}));

// The first switch away from Details redraws, repaints and shows the grid, then reveals the
// current cell. A thumbnail-to-thumbnail change wraps its work in one bracket that ends with a
// redraw. Going back to Details hides the grid with every bracket closed. keyIdAt follows the
// mode's view (55 for the list, 77 for thumbnails), but auto width is read from and written to the
// data grid even while thumbnails show.
TEST_F(ControllerFixture, ThumbnailGridShowsHidesAndBracketsModeChanges)
{
    RecordingThumbnails thumbs;
    RecordingGrid grid;
    controller.setAttachedThumbnailGrid(&thumbs);
    controller.setAttachedDataGrid(&grid);
    controller.setFileDisplayMode(Thumbnails);
    EXPECT_EQ(thumbs.calls, QStringList({"redrawCurrent", "scrollBars", "repaint", "show", "makeVisible"}));
    thumbs.calls.clear();
    controller.setFileDisplayMode(BigThumbs); // thumbnails to thumbnails: one update bracket around it
    EXPECT_EQ(thumbs.calls, QStringList({"begin", "redrawCurrent", "makeVisible", "end+redraw"}));
    thumbs.calls.clear();
    controller.setShowDetailsWithThumbnails(true); // re-applies the mode
    EXPECT_EQ(thumbs.text, int(CellText::Details));
    controller.setFileDisplayMode(Details);
    EXPECT_FALSE(thumbs.shown);
    EXPECT_EQ(thumbs.openBrackets, 0);
    EXPECT_EQ(controller.keyIdAt(1, 1), 55); // the list's row
    controller.setFileDisplayMode(SmallThumbs);
    EXPECT_EQ(controller.keyIdAt(1, 1), 77); // the thumbnail's cell
    EXPECT_TRUE(controller.gridAutoWidth());
    controller.setGridAutoWidth(false);
    EXPECT_FALSE(grid.autoWidthOn);
}

// ---- Rows and records ------------------------------------------------------------------------

TEST_F(ControllerFixture, FillFileRecordReadsEveryField)
{
    // -5 for the ids and the storage method differs from the -1 defaults, so a match proves each
    // value was copied.
    FileRow r;
    r.fileId = -5;
    r.filename = "Sunset.JPEG";
    r.pathId = -5;
    r.path = "/home/kim/Pictures";
    r.originalExtension = ".JPEG";
    r.FRNFileType = 4; // sound in the table's codes
    r.FileDate = QDateTime(QDate(2021, 6, 1), QTime(8, 0));
    r.storageMethod = -5;
    // A blank row goes in first, so the tested row does not have the first key.
    table.append(FileRow{});
    const int key = table.append(r);

    // Preset fields that fillFileRecord must reset: loadScale back to 1, zoom to -1 and
    // isFalseExtension to false.
    FileRecord rec;
    rec.loadScale = 4;
    rec.zoom = 150;
    rec.isFalseExtension = true;
    controller.fillFileRecord(controller.findNodeByKeyId(key), rec);
    EXPECT_EQ(rec.keyId, key);
    EXPECT_EQ(rec.fileId, -5);
    EXPECT_EQ(rec.filename, "Sunset.JPEG");
    EXPECT_EQ(rec.pathId, -5);
    // The path gains a trailing separator, and fullFilename joins that path with the file name.
    EXPECT_EQ(rec.path, "/home/kim/Pictures/");
    EXPECT_EQ(rec.fullFilename, "/home/kim/Pictures/Sunset.JPEG");
    EXPECT_EQ(rec.originalExtension, ".JPEG");
    EXPECT_EQ(rec.fileKind, FileKind::Sound);
    EXPECT_EQ(rec.storageMethod, -5);
    // storageMethod -5 reads as not stored; after the update below, 0 reads as stored.
    EXPECT_FALSE(rec.isStored);
    EXPECT_FALSE(rec.isFalseExtension);
    EXPECT_EQ(rec.loadScale, 1);
    EXPECT_EQ(rec.zoom, -1);

    r.storageMethod = 0;
    // updateRow replaces the row in place under the same key.
    table.updateRow(key, r);
    controller.fillFileRecord(controller.findNodeByKeyId(key), rec);
    EXPECT_TRUE(rec.isStored);

    // nodeFileDate returns the row's FileDate. keyIdToFilename builds the full name and gives an
    // empty string for an unknown key.
    EXPECT_EQ(controller.nodeFileDate(controller.findNodeByKeyId(key)), r.FileDate);
    EXPECT_EQ(controller.keyIdToFilename(key), "/home/kim/Pictures/Sunset.JPEG");
    EXPECT_EQ(controller.keyIdToFilename(999), QString());
}

// For an invalid index and for a group row, fillFileRecord clears the file fields (empty name,
// fileId -1, kind Unknown) but keeps keyId at 12. The node helpers give -1 and an empty name.
TEST_F(ControllerFixture, NoRowClearsTheRecordButKeepsItsKey)
{
    fill(2, "/a");
    // Grouping by path makes rowAt(0) the group row of /a.
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    FileRecord rec;
    rec.keyId = 12;
    rec.filename = "old.jpg";
    rec.fileKind = FileKind::Image;
    for (const QModelIndex& row : {QModelIndex(), controller.model()->rowAt(0)}) { // none, a group row
        controller.fillFileRecord(row, rec);
        EXPECT_EQ(rec.keyId, 12);
        EXPECT_EQ(rec.filename, QString());
        EXPECT_EQ(rec.fileId, -1);
        EXPECT_EQ(rec.fileKind, FileKind::Unknown);
        EXPECT_EQ(controller.nodeKeyId(row), -1);
        EXPECT_EQ(controller.nodeFullFilename(row), QString());
    }
}

// A path that starts with % is resolved through folders().GetWildcardValue, which receives the
// unresolved full name and writes the value that replaces the %. The second fill reuses that value
// without calling the hook again.
TEST_F(ControllerFixture, WildcardFolderAsksTheHookWithTheFile)
{
    FileRow r;
    r.filename = "a.jpg";
    r.path = "%/Pics";
    const int key = table.append(r);
    QStringList asked;
    controller.folders().GetWildcardValue = [&](QString& wildcard, const QString& testFile) {
        asked.append(testFile);
        wildcard = "/media/kim/DISC1";
    };
    FileRecord rec;
    controller.fillFileRecord(controller.findNodeByKeyId(key), rec);
    EXPECT_EQ(asked, QStringList({"%/Pics/a.jpg"}));
    EXPECT_EQ(rec.fullFilename, "/media/kim/DISC1/Pics/a.jpg");
    controller.fillFileRecord(controller.findNodeByKeyId(key), rec);
    EXPECT_EQ(asked.size(), 1); // the value is known now
}

// recordCount and hasFiles follow rows appended after setup, and a controller with no table bound
// reports 0.
TEST_F(ControllerFixture, CountsFollowTheTable)
{
    EXPECT_EQ(controller.recordCount(), 0);
    EXPECT_FALSE(controller.hasFiles());
    fill(4);
    EXPECT_EQ(controller.recordCount(), 4);
    EXPECT_TRUE(controller.hasFiles());
    FileListController unbound;
    EXPECT_EQ(unbound.recordCount(), 0);
}

} // namespace
