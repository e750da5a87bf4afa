/*
 * These tests cover the thumbnail grid against a file list controller over a fake home folder. The
 * fixture's fill writes `count` solid-colour 320×240 JPEG photos and appends one table row per
 * photo. Its open then attaches a 600×400 grid in thumbnails mode with 100×90 pictures, a disk
 * cache directory and the first file focused. The tests check grid shape, wheel and key handling,
 * hit testing, picture loading and its cell and disk caches, drops, context menus, check boxes and
 * idle-time pre-caching. The helpers below the fixture find check-box centres, count tick pixels,
 * run pre-caching to its end and list which photos the disk cache holds. Several tests set
 * pictures().threaded to false so that painting loads pictures in place and a single grab is
 * enough.
 */
#include <QApplication>
#include <QDir>
#include <QContextMenuEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileListController.h"
#include "components/ThumbnailCheckBox.h"
#include "components/ui/ThumbnailGrid.h"
#include "model/FileTable.h"

namespace {

// A controller over a folder of `count` solid-colour photos and the grid attached to it, shown
// at a fixed size in the thumbnails layout.
class GridFixture : public ::testing::Test
{
protected:
    void fill(int count)
    {
        QDir().mkpath(home.file("photos"));
        for (int i = 0; i < count; ++i) {
            const QString name = QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
            QImage image(320, 240, QImage::Format_RGB32);
            // Hues are spread over 0 to 300 degrees, so with 4 photos they are 0, 75, 150 and 225,
            // and photo 0 is pure red. std::max keeps the division valid when count is 0.
            image.fill(QColor::fromHsv(i * 300 / std::max(1, count), 255, 255));
            image.save(home.file("photos/" + name), "JPEG");
            FileRow r;
            r.filename = name;
            r.path = home.file("photos");
            // The row's date is taken from the file just written, not set by hand.
            r.FileDate = QFileInfo(home.file("photos/" + name)).lastModified();
            r.FileSize = 1000;
            table.append(r);
        }
    }
    void open(int count)
    {
        fill(count);
        controller.model()->setTable(&table);
        grid = std::make_unique<ThumbnailGrid>(controller);
        grid->setThumbnailSize(100, 90);
        grid->setSpacing(3, 4, 3);
        // Points the disk cache at the fake home, so the disk counts checked below start empty and
        // hold only these photos.
        grid->pictures().disk().setDirectory(home.file("cache"));
        controller.setAttachedThumbnailGrid(grid.get());
        // Ends the update bracket the new grid starts in, letting it lay out and paint; the
        // pre-cache cases show that a grid inside a bracket makes no thumbnails ahead.
        grid->endUpdate(false);
        grid->resize(600, 400);
        controller.setFileDisplayMode(ThumbnailPreset::Thumbnails);
        controller.firstFile(true);
        QApplication::processEvents();
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(50, 50);
        // The wheel event is aimed at (50, 50) in the viewport with a vertical delta only; -120 is
        // one notch down and 120 one notch up.
        QWheelEvent event(at, grid->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }

    FakeHome home;
    FileTable table{"folderTable"};
    FileListController controller;
    std::unique_ptr<ThumbnailGrid> grid;
};

TEST_F(GridFixture, NoItemsKeepsOneColumnAndTheFirstCell)
{
    open(0);
    // Even at 60 pixels, narrower than one 118-pixel column, the shape keeps one column. With no
    // items the row count equals the rows visible.
    grid->resize(60, 400);
    QApplication::processEvents();
    EXPECT_EQ(grid->gridShape().colCount, 1);
    EXPECT_EQ(grid->gridShape().rowCount, grid->gridShape().rowsVisible);
    EXPECT_EQ(grid->currentCell(), QPoint(0, 0));
}

TEST_F(GridFixture, CtrlWheelDownFromDetailsWrapsToFileNames)
{
    open(3);
    grid->setDisplayMode(ThumbnailPreset::Details);
    EXPECT_EQ(grid->textDisplay(), CellText::Columns);
    // One Ctrl notch down from Details goes round to FileNames, icon-only pictures with file-name
    // text, and one notch up comes back.
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(grid->displayMode(), ThumbnailPreset::FileNames);
    EXPECT_EQ(grid->thumbnailDisplay(), ThumbnailSize::IconOnly);
    EXPECT_EQ(grid->textDisplay(), CellText::FileName);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(grid->displayMode(), ThumbnailPreset::Details);
}

TEST_F(GridFixture, PlainWheelScrollsOneRow)
{
    open(40); // 4 columns of 118 in 600 pixels: 10 rows, 3 on screen
    ASSERT_EQ(grid->gridShape().colCount, 4);
    // Without Ctrl, a notch scrolls exactly one row and leaves the display mode alone.
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(grid->topRow(), 1);
    EXPECT_EQ(grid->displayMode(), ThumbnailPreset::Thumbnails);
}

TEST_F(GridFixture, KeysMoveThroughTheGridsColumnsAndSelect)
{
    open(10);
    ASSERT_EQ(grid->gridShape().colCount, 4);
    // With 10 items in 4 columns the rows hold 0–3, 4–7 and 8–9. Down from 0 lands on 4; moveByKey
    // returns false for each move made here.
    EXPECT_FALSE(controller.moveByKey(Qt::Key_Down));
    EXPECT_EQ(grid->currentItem(), 4);
    // Shift+Right extends from 4 to 5, so both are selected.
    EXPECT_FALSE(controller.moveByKey(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(grid->currentItem(), 5);
    EXPECT_TRUE(grid->isSelected(4));
    EXPECT_TRUE(grid->isSelected(5));
    EXPECT_TRUE(controller.moveByKey(Qt::Key_Down) == false); // to 9
    EXPECT_EQ(grid->currentItem(), 9);
    // From 9 there is no row below: moveByKey returns true, and the earlier range selection is
    // dropped.
    EXPECT_TRUE(controller.moveByKey(Qt::Key_Down)); // no row below
    EXPECT_FALSE(grid->isSelected(4));
}

TEST_F(GridFixture, KeyIdUnderAPoint)
{
    open(6);
    const QRect second = grid->itemRect(1);
    // itemRect is in viewport coordinates and keyIdAt takes grid coordinates, hence the mapping.
    const QPoint inGrid = grid->viewport()->mapTo(grid.get(), second.center());
    EXPECT_EQ(grid->keyIdAt(inGrid.x(), inGrid.y()), controller.model()->keyOf(controller.model()->rowAt(1)));
    // Six items fill row 0 and half of row 1, so the bottom-right corner holds no cell and gives
    // -1.
    EXPECT_EQ(grid->keyIdAt(590, 390), -1);
}

TEST_F(GridFixture, CellsShowThePicturesOnceTheWorkersAreDone)
{
    open(4);
    grid->show();
    QSignalSpy ready(&grid->pictures(), &ThumbnailPictures::pictureReady);
    // Painting is what asks for the pictures. The loop then waits up to 50 × 200 ms for all four
    // to be reported ready.
    grid->viewport()->grab(); // asks for the pictures
    for (int i = 0; i < 50 && ready.size() < 4; ++i)
        ready.wait(200);
    ASSERT_EQ(ready.size(), 4);
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    // The first photo is red: the middle of its picture box now is.
    const QRect cell = grid->itemRect(0);
    // Samples a point at a fixed offset below the cell's top, expected inside the picture box. Red
    // high and green low show the red photo is drawn there and not a placeholder.
    const QColor middle = shot.pixelColor(cell.center().x(), cell.top() + 3 + 4 + 1 + 45);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    // Each of the four loaded pictures also left one entry in the disk cache.
    EXPECT_EQ(grid->pictures().disk().count(), 4);
}

TEST_F(GridFixture, ChangingTheSizeEmptiesTheCellCache)
{
    open(4);
    grid->pictures().threaded = false;
    grid->show();
    grid->viewport()->grab();
    ASSERT_GT(grid->cellCache().count(), 0);
    // Cached cells are painted at the old size, so a new thumbnail size must drop them all. Column
    // width follows the picture width: 100 gives 118 and 120 gives 138.
    grid->setThumbnailSize(120, 90);
    EXPECT_EQ(grid->cellCache().count(), 0);
    EXPECT_EQ(grid->cellShape().colWidth, 138);
}

TEST_F(GridFixture, ClearCacheOfOneFileDropsItsCellsAndDiskEntry)
{
    open(3);
    grid->pictures().threaded = false;
    grid->show();
    grid->viewport()->grab();
    ASSERT_EQ(grid->pictures().disk().count(), 3);
    const QString first = home.file("photos/p00.jpg");
    const int before = grid->cellCache().count();
    // Dropping one file under Scope::Both removes its disk entry and exactly one cached cell; the
    // call without a file then clears both caches entirely.
    grid->clearCache(ThumbnailPictures::Scope::Both, first);
    EXPECT_EQ(grid->pictures().disk().count(), 2);
    EXPECT_FALSE(grid->pictures().disk().contains(first));
    EXPECT_EQ(grid->cellCache().count(), before - 1);
    grid->clearCache(ThumbnailPictures::Scope::Both);
    EXPECT_EQ(grid->pictures().disk().count(), 0);
    EXPECT_EQ(grid->cellCache().count(), 0);
}

TEST_F(GridFixture, DroppedFilesGoWithTheCellUnderThePoint)
{
    open(6);
    grid->show();
    QSignalSpy dropped(grid.get(), &ThumbnailGrid::filesDropped);
    auto drop = [&](const QPoint& at) {
        QMimeData data;
        // The https URL is not a local file and is left out of the emitted list; the local folder
        // is kept.
        data.setUrls({QUrl::fromLocalFile("/pics/a.jpg"), QUrl("https://example.org/b.jpg"),
                      QUrl::fromLocalFile("/pics/folder")});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &event);
        return enter.isAccepted();
    };
    const QPoint onThird = grid->itemRect(2).center();
    EXPECT_FALSE(drop(onThird)); // refused unless the owner takes drops
    EXPECT_TRUE(dropped.isEmpty());
    grid->acceptsDrops = [] { return true; };
    EXPECT_TRUE(drop(onThird));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.first().at(0).toStringList(), QStringList({"/pics/a.jpg", "/pics/folder"}));
    EXPECT_EQ(dropped.first().at(1).toInt(), controller.model()->keyOf(controller.model()->rowAt(2)));
    // A drop on empty space is still accepted and emitted, with key -1 for no row.
    EXPECT_TRUE(drop(QPoint(590, 390))); // below the last cell: no row
    ASSERT_EQ(dropped.size(), 2);
    EXPECT_EQ(dropped.last().at(1).toInt(), -1);
}

TEST_F(GridFixture, RightClickMakesTheCellCurrentBeforeTheMenu)
{
    open(8);
    grid->show();
    QSignalSpy menu(grid.get(), &ThumbnailGrid::contextMenuWanted);
    auto rightClick = [&](int item) {
        const QPoint at = grid->itemRect(item).center();
        QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
    };
    struct Case
    {
        const char* what;
        bool selects;
        QList<int> selectedBefore;
        int clicked;
        int current;
        QList<int> selectedAfter;
    };
    // Each case sets the right-click option, builds a selection, resets the current cell to 0 and
    // right-clicks. The menu must be asked for in every case. When the option is on, the clicked
    // cell becomes current, and the selection changes only if that cell was unselected. When it is
    // off, current and selection stay as they were.
    const Case cases[] = {
        {"an unselected cell becomes the selection", true, {0, 1}, 5, 5, {5}},
        {"a selected cell keeps the selection", true, {0, 1, 5}, 1, 1, {0, 1, 5}},
        {"switched off: nothing changes", false, {0, 1}, 5, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->rightClickSelects = c.selects;
        grid->clearSelection();
        for (int item : c.selectedBefore)
            grid->selectIndex(item, item == c.selectedBefore.first() ? Qt::NoModifier : Qt::ControlModifier);
        // NoUpdate moves only the current index, so the selection built above is left as it is.
        controller.selectionModel()->setCurrentIndex(controller.model()->rowAt(0),
                                                     QItemSelectionModel::NoUpdate);
        const int shown = menu.size();
        rightClick(c.clicked);
        EXPECT_EQ(menu.size(), shown + 1);
        EXPECT_EQ(grid->currentItem(), c.current);
        QList<int> selected;
        for (int i = 0; i < 8; ++i)
            if (grid->isSelected(i)) selected << i;
        EXPECT_EQ(selected, c.selectedAfter);
    }
}

// The middle of an item's check box: in its corner of the picture's frame.
QPoint checkBoxOf(const ThumbnailGrid& grid, int item)
{
    const QRect cell = grid.itemRect(item);
    const QRect frame = ThumbnailGeometry::parts(grid.layoutInput(), grid.cellShape(), cell).frame;
    return ThumbnailCheckBox::boxRect(frame, grid.checkBoxPosition(), 2).center();
}

// Dark pixels inside the box: the tick.
int tickPixels(const QImage& shot, const QPoint& centre)
{
    // Counts dark pixels, grey below 100, in the 9×9 square around the box centre; a drawn tick
    // raises the count.
    int dark = 0;
    for (int y = centre.y() - 4; y <= centre.y() + 4; ++y)
        for (int x = centre.x() - 4; x <= centre.x() + 4; ++x)
            if (qGray(shot.pixel(x, y)) < 100) ++dark;
    return dark;
}

TEST_F(GridFixture, ClickingACheckBoxTogglesItAndKeepsTheSelection)
{
    open(6);
    grid->pictures().threaded = false;
    grid->show();
    QList<std::pair<int, bool>> told;
    // Checks that each notification carries the photo's full path as well as its index.
    grid->onCheckItem = [&](int item, const QString& name, bool checked) {
        EXPECT_EQ(name, home.file(QString("photos/p%1.jpg").arg(item, 2, 10, QChar('0'))));
        told << std::pair(item, checked);
    };
    grid->selectIndex(0, Qt::NoModifier);
    grid->selectIndex(1, Qt::ControlModifier);
    // Without check boxes the same place is an ordinary click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxOf(*grid, 4));
    EXPECT_FALSE(grid->isChecked(4));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(grid->isSelected(4));
    EXPECT_FALSE(grid->isSelected(0));

    grid->setShowCheckboxes(true);
    grid->selectIndex(0, Qt::NoModifier);
    grid->selectIndex(1, Qt::ControlModifier);
    // With boxes shown, the same click toggles item 4 and makes it current, but leaves the 0 and 1
    // selection untouched and does not add 4 to it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxOf(*grid, 4));
    EXPECT_TRUE(grid->isChecked(4));
    EXPECT_EQ(grid->currentItem(), 4);
    EXPECT_TRUE(grid->isSelected(0));
    EXPECT_TRUE(grid->isSelected(1));
    EXPECT_FALSE(grid->isSelected(4));
    EXPECT_EQ(grid->checkedFiles(), QStringList({home.file("photos/p04.jpg")}));
    // Beside the box the click selects as usual.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->itemRect(2).center());
    EXPECT_FALSE(grid->isChecked(2));
    EXPECT_TRUE(grid->isSelected(2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxOf(*grid, 4));
    EXPECT_FALSE(grid->isChecked(4));
    // Only the two clicks made with boxes shown produced notifications: checked, then unchecked.
    EXPECT_EQ(told, (QList<std::pair<int, bool>>{{4, true}, {4, false}}));
}

TEST_F(GridFixture, TheClickAreaDecidesWhereAClickToggles)
{
    open(6);
    grid->show();
    grid->setShowCheckboxes(true);
    const QRect cell = grid->itemRect(1);
    const QPoint besideTheBox(cell.right() - 10, checkBoxOf(*grid, 1).y());
    const QPoint inTheLowerHalf(cell.right() - 10, cell.center().y() + 5);
    // The two points must be more than 12 pixels apart vertically, or the cases below could not
    // tell the box's row from the lower half.
    ASSERT_GT(besideTheBox.y() - inTheLowerHalf.y(), 12);
    struct Case
    {
        CheckBoxClickArea area;
        QPoint at;
        bool toggles;
    };
    // Each click area widens the region of the previous one: the box alone, the box's row, the
    // lower half, then the whole cell. Every point is tried once inside its area and once just
    // outside the previous one.
    const Case cases[] = {
        {CheckBoxClickArea::OnCheckBox, besideTheBox, false},
        {CheckBoxClickArea::Row, besideTheBox, true},
        {CheckBoxClickArea::Row, inTheLowerHalf, false},
        {CheckBoxClickArea::Half, inTheLowerHalf, true},
        {CheckBoxClickArea::Half, cell.topLeft() + QPoint(20, 20), false},
        {CheckBoxClickArea::Cell, cell.topLeft() + QPoint(20, 20), true},
    };
    for (const Case& c : cases) {
        // Clearing before each click makes the result reflect that click alone.
        grid->clearChecks();
        grid->checkBoxClickArea = c.area;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(grid->isChecked(1), c.toggles) << int(c.area) << " " << c.at.x() << "," << c.at.y();
    }
}

TEST_F(GridFixture, SpaceTogglesTheCurrentCellAndTheSelectionFollowsIt)
{
    open(6);
    grid->show();
    grid->setShowCheckboxes(true);
    auto space = [&] { QTest::keyClick(grid.get(), Qt::Key_Space); };
    grid->selectIndex(3, Qt::NoModifier);
    space();
    EXPECT_EQ(grid->checkedFiles(), QStringList({home.file("photos/p03.jpg")}));
    // Several selected: all take the current cell's new state.
    grid->selectIndex(1, Qt::NoModifier);
    // The shift-click selects 1 to 3 with 3 current. Item 3 is already checked, so Space unchecks
    // all three, and the next Space checks all three.
    grid->selectIndex(3, Qt::ShiftModifier); // 1..3, current 3, which is checked
    space();
    EXPECT_TRUE(grid->checkedFiles().isEmpty());
    space();
    EXPECT_EQ(grid->checkedFiles().size(), 3);
    grid->setShowCheckboxes(false);
    // With boxes hidden, Space leaves the checks alone.
    space();
    EXPECT_EQ(grid->checkedFiles().size(), 3);
}

TEST_F(GridFixture, CheckBoxesAreDrawnWithTheirState)
{
    open(4);
    grid->pictures().threaded = false;
    grid->show();
    // The owner is asked for each file's state while cells are painted, and here answers checked
    // for p02 only.
    grid->onGetCheckStatus = [&](const QString& name, bool& checked) {
        if (name.endsWith("p02.jpg")) checked = true;
    };
    QImage shot = grid->viewport()->grab().toImage();
    // Before boxes are shown, both places must look alike, so no tick is drawn.
    EXPECT_EQ(tickPixels(shot, checkBoxOf(*grid, 2)), tickPixels(shot, checkBoxOf(*grid, 1))); // none shown
    grid->setShowCheckboxes(true);
    shot = grid->viewport()->grab().toImage();
    const int unchecked = tickPixels(shot, checkBoxOf(*grid, 1));
    // A tick adds at least 8 dark pixels over an empty box.
    EXPECT_GE(tickPixels(shot, checkBoxOf(*grid, 2)), unchecked + 8); // the owner's answer
    EXPECT_TRUE(grid->isChecked(2));
    grid->setChecked(1, true); // painted before: the cached cell must not hide the change
    shot = grid->viewport()->grab().toImage();
    EXPECT_GE(tickPixels(shot, checkBoxOf(*grid, 1)), unchecked + 8);
    grid->setCheckBoxPosition(CheckBoxPosition::TopRight);
    shot = grid->viewport()->grab().toImage();
    // After the box moves, checkBoxOf finds the new spot and the tick must be painted there.
    EXPECT_GE(tickPixels(shot, checkBoxOf(*grid, 1)), unchecked + 8);
}

// Lets the grid make thumbnails ahead as the idle handler would, until it wants no more.
int preCacheUntilDone(ThumbnailGrid& grid)
{
    int rounds = 0;
    // The 100-round cap ends the loop even if the grid keeps asking. Waiting for the loader and
    // processing events lets each round's pictures land before wantsPreCache is checked again.
    while (grid.wantsPreCache() && rounds < 100) {
        grid.preCacheNext();
        grid.pictures().loader().waitForIdle();
        QApplication::processEvents();
        ++rounds;
    }
    return rounds;
}

QList<int> cachedItems(ThumbnailGrid& grid, FakeHome& home, int count)
{
    QList<int> items;
    for (int i = 0; i < count; ++i)
        if (grid.pictures().disk().contains(home.file(QString("photos/p%1.jpg").arg(i, 2, 10, QChar('0')))))
            items << i;
    return items;
}

QList<int> range(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

// Paints the cells on screen and waits for their pictures.
void paintAndWait(ThumbnailGrid& grid)
{
    // Two passes: the second paint runs after the first pass's pictures have arrived.
    for (int i = 0; i < 2; ++i) {
        grid.viewport()->grab();
        grid.pictures().loader().waitForIdle();
        QApplication::processEvents();
    }
}

TEST_F(GridFixture, IdleTimeMakesThePagesBelowAndAboveTheScreen)
{
    open(60); // 4 columns, 3 rows on screen and part of a fourth: cells 0..15 show
    grid->show();
    ASSERT_EQ(grid->gridShape().colCount, 4);
    paintAndWait(*grid);
    ASSERT_EQ(cachedItems(*grid, home, 60), range(0, 15));
    EXPECT_TRUE(grid->wantsPreCache());
    EXPECT_GT(preCacheUntilDone(*grid), 1); // a few at a time
    EXPECT_FALSE(grid->wantsPreCache());
    // From the top, pre-caching fills the two pages below the 16 visible cells, 16 to 39, and
    // stops there.
    EXPECT_EQ(cachedItems(*grid, home, 60), range(0, 39)); // two pages below; none above the top

    // Scrolling to value 8 shows cells 32 to 47; only the 12 cells below them, 48 to 59, are still
    // missing.
    grid->verticalScrollBar()->setValue(8); // cells 32..47 show
    paintAndWait(*grid);
    EXPECT_TRUE(grid->wantsPreCache());
    preCacheUntilDone(*grid);
    EXPECT_EQ(cachedItems(*grid, home, 60), range(0, 59)); // 48..59 below are new
    QStringList lines;
    QObject::connect(grid.get(), &ThumbnailGrid::debugInfo, [&](const QString& t) { lines << t; });
    // Everything around row 3 is already cached, so no round may report PreCacheThumbnails in the
    // debug output.
    grid->verticalScrollBar()->setValue(3);
    paintAndWait(*grid);
    preCacheUntilDone(*grid); // nothing left to make around there
    EXPECT_FALSE(lines.join('\n').contains("PreCacheThumbnails")) << lines.join('\n').toStdString();
}

TEST_F(GridFixture, AScrolledGridAlsoMakesThePageAbove)
{
    open(60);
    grid->show();
    paintAndWait(*grid);
    grid->verticalScrollBar()->setValue(6); // cells 24..39 show
    paintAndWait(*grid);
    QList<int> painted = range(0, 15);
    painted << range(24, 39);
    // Only the two painted screens are cached: 0 to 15 from the start and 24 to 39 after the
    // scroll.
    ASSERT_EQ(cachedItems(*grid, home, 60), painted);
    preCacheUntilDone(*grid);
    EXPECT_EQ(cachedItems(*grid, home, 60), range(0, 59)); // 40..59 below, then 23 down to 12 above
}

TEST_F(GridFixture, NoThumbnailsAheadWhenTheGridCannotUseThem)
{
    struct Case
    {
        const char* what;
        std::function<void(ThumbnailGrid&)> set;
    };
    // Each case is one condition that must stop ahead-of-time thumbnails on its own.
    const Case cases[] = {
        {"switched off", [](ThumbnailGrid& g) { g.preCacheThumbnails = false; }},
        {"icons only", [](ThumbnailGrid& g) { g.setDisplayMode(ThumbnailPreset::FileNames); }},
        {"one picture per row", [](ThumbnailGrid& g) { g.setDisplayMode(ThumbnailPreset::FilmStrip); }},
        {"no disk cache", [](ThumbnailGrid& g) { g.pictures().disk().setMaxCount(0); }},
        {"in an update bracket", [](ThumbnailGrid& g) { g.beginUpdate(); }},
        {"hidden", [](ThumbnailGrid& g) { g.hide(); }},
        {"loaded in place", [](ThumbnailGrid& g) { g.pictures().threaded = false; }},
    };
    open(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh grid per case, attached, sized, shown and marked shown, so no earlier case's
        // setting carries over. The assert proves pre-caching is wanted before the case's change.
        grid = std::make_unique<ThumbnailGrid>(controller);
        grid->pictures().disk().setDirectory(home.file("cache"));
        controller.setAttachedThumbnailGrid(grid.get());
        grid->endUpdate(false);
        grid->resize(600, 400);
        grid->show();
        grid->setShown(true);
        ASSERT_TRUE(grid->wantsPreCache());
        c.set(*grid);
        EXPECT_FALSE(grid->wantsPreCache());
        grid->preCacheNext();
        // Even when preCacheNext is called directly, the loader must be given no work.
        EXPECT_FALSE(grid->pictures().isBusy());
    }
}

} // namespace
