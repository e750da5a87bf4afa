#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileListController.h"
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
            image.fill(QColor::fromHsv(i * 300 / std::max(1, count), 255, 255));
            image.save(home.file("photos/" + name), "JPEG");
            FileRow r;
            r.filename = name;
            r.path = home.file("photos");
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
        grid->pictures().disk().setDirectory(home.file("cache"));
        controller.setAttachedThumbnailGrid(grid.get());
        grid->endUpdate(false);
        grid->resize(600, 400);
        controller.setFileDisplayMode(ThumbnailPreset::Thumbnails);
        controller.firstFile(true);
        QApplication::processEvents();
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(50, 50);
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
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(grid->topRow(), 1);
    EXPECT_EQ(grid->displayMode(), ThumbnailPreset::Thumbnails);
}

TEST_F(GridFixture, KeysMoveThroughTheGridsColumnsAndSelect)
{
    open(10);
    ASSERT_EQ(grid->gridShape().colCount, 4);
    EXPECT_FALSE(controller.moveByKey(Qt::Key_Down));
    EXPECT_EQ(grid->currentItem(), 4);
    EXPECT_FALSE(controller.moveByKey(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(grid->currentItem(), 5);
    EXPECT_TRUE(grid->isSelected(4));
    EXPECT_TRUE(grid->isSelected(5));
    EXPECT_TRUE(controller.moveByKey(Qt::Key_Down) == false); // to 9
    EXPECT_EQ(grid->currentItem(), 9);
    EXPECT_TRUE(controller.moveByKey(Qt::Key_Down)); // no row below
    EXPECT_FALSE(grid->isSelected(4));
}

TEST_F(GridFixture, KeyIdUnderAPoint)
{
    open(6);
    const QRect second = grid->itemRect(1);
    const QPoint inGrid = grid->viewport()->mapTo(grid.get(), second.center());
    EXPECT_EQ(grid->keyIdAt(inGrid.x(), inGrid.y()), controller.model()->keyOf(controller.model()->rowAt(1)));
    EXPECT_EQ(grid->keyIdAt(590, 390), -1);
}

TEST_F(GridFixture, CellsShowThePicturesOnceTheWorkersAreDone)
{
    open(4);
    grid->show();
    QSignalSpy ready(&grid->pictures(), &ThumbnailPictures::pictureReady);
    grid->viewport()->grab(); // asks for the pictures
    for (int i = 0; i < 50 && ready.size() < 4; ++i)
        ready.wait(200);
    ASSERT_EQ(ready.size(), 4);
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    // The first photo is red: the middle of its picture box now is.
    const QRect cell = grid->itemRect(0);
    const QColor middle = shot.pixelColor(cell.center().x(), cell.top() + 3 + 4 + 1 + 45);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    EXPECT_EQ(grid->pictures().disk().count(), 4);
}

TEST_F(GridFixture, ChangingTheSizeEmptiesTheCellCache)
{
    open(4);
    grid->pictures().threaded = false;
    grid->show();
    grid->viewport()->grab();
    ASSERT_GT(grid->cellCache().count(), 0);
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
    grid->clearCache(ThumbnailPictures::Scope::Both, first);
    EXPECT_EQ(grid->pictures().disk().count(), 2);
    EXPECT_FALSE(grid->pictures().disk().contains(first));
    EXPECT_EQ(grid->cellCache().count(), before - 1);
    grid->clearCache(ThumbnailPictures::Scope::Both);
    EXPECT_EQ(grid->pictures().disk().count(), 0);
    EXPECT_EQ(grid->cellCache().count(), 0);
}

} // namespace
