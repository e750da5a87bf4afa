/*
 * Renders and shows the multi-image view over a three-column grid of 100x90 cells inside a 350x210
 * holder. The tests check the drawn pixels, which regions get repainted, and how the view swaps
 * with the widget it covers. The grid holds the pictures, the selection and the look, and the view
 * draws them. The tests change the grid, then read back either an off-screen render of the view's
 * whole rectangle or the paint regions caught by an event filter. Every look colour is the same
 * dark colour, so any other pixel comes from a picture, the frame or the shadow.
 */
#include <QApplication>
#include <QPaintEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/MultiImageGrid.h"
#include "display/MultiShowCellPicture.h"
#include "display/ui/MultiImageView.h"

namespace {

const QColor kBackground(20, 30, 40);

// Records the regions the view is asked to paint.
struct PaintLog : QObject
{
    // Each paint event's region is appended in arrival order. all() unions them, so the tests need
    // not know how updates were split or merged.
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) regions << static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the view still handle the paint event.
        return false;
    }
    QRegion all() const
    {
        QRegion r;
        for (const QRegion& x : regions)
            r += x;
        return r;
    }
};

struct MultiShowView : ::testing::Test
{
    // The grid is declared before the holder, so it is destroyed after it. The view, a child of
    // the holder once coverView has run, is deleted with the holder while the grid it draws is
    // still alive.
    MultiImageGrid grid;
    QWidget holder;
    QWidget* covered = new QWidget(&holder);
    // The view is created without a parent. After coverView, the last test shows that its parent
    // is the holder.
    MultiImageView* view = new MultiImageView(grid);

    void SetUp() override
    {
        holder.resize(350, 210);
        covered->setGeometry(holder.rect());
        view->coverView(covered);
        MultiImageGrid::Look look;
        look.background = look.background2 = look.cellBackground = kBackground;
        look.selectionVisible = true;
        look.shadow = true;
        grid.setLook(look);
        grid.setGridWidth(3);
        grid.setCellSize(QSize(100, 90)); // (350 - 40) div 3, (210 - 30) div 2
    }

    void fill(int cells)
    {
        for (int i = 0; i < cells; ++i) {
            // Each cell is appended blank and then given its picture, red or green by index so
            // that neighbouring cells can be told apart. make fits the 200x180 photo to the cell
            // size, with the shadow taken from the look.
            ASSERT_TRUE(grid.appendBlank());
            QImage photo(200, 180, QImage::Format_RGB32);
            photo.fill(i % 2 ? Qt::green : Qt::red);
            ASSERT_TRUE(
                grid.setPicture(i, MultiShowCellPicture::make(photo, grid.cellSize(), grid.look().shadow)));
        }
    }
    // Renders the whole view into an image without showing it, so the pixel checks need no visible
    // window.
    QImage rendered() { return view->render(QRegion(view->rect())); }
    static void settle()
    {
        // Several passes let posted updates, and the paint events they cause, run out before the
        // test reads the log or the pixels.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

} // namespace

TEST_F(MultiShowView, DrawsEachCellOverTheBackgroundWithShadowAndTheRedFrame)
{
    fill(5);
    ASSERT_TRUE(grid.select(1));
    const QImage shot = rendered();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shot.pixelColor(grid.cellRect(i).center()), QColor(i % 2 ? Qt::green : Qt::red)) << i;
    EXPECT_EQ(shot.pixelColor(grid.cellRect(5).center()), kBackground); // no sixth picture yet
    EXPECT_EQ(shot.pixelColor(5, 5), kBackground);
    // The frame: three pixels in the gap around the selected cell only.
    const QRect one = grid.cellRect(1);
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(shot.pixelColor(one.left() - d, one.center().y()), QColor(Qt::red)) << d;
    // The fourth pixel out is no longer red, and cell 0, which is not selected, has no red beside
    // it.
    EXPECT_NE(shot.pixelColor(one.left() - 4, one.center().y()), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(grid.cellRect(0).left() - 2, grid.cellRect(0).center().y()), QColor(Qt::red));
    // The shadow darkens the gap right of and below a photo, not left of it.
    const QRect zero = grid.cellRect(0);
    // Two pixels past the right edge and past the bottom edge must be darker than the background.
    EXPECT_LT(qGray(shot.pixel(zero.right() + 2, zero.center().y())), qGray(kBackground.rgb()));
    EXPECT_LT(qGray(shot.pixel(zero.center().x(), zero.bottom() + 2)), qGray(kBackground.rgb()));
    EXPECT_EQ(shot.pixelColor(zero.left() - 3, zero.center().y()), kBackground);
}

TEST_F(MultiShowView, TheBackgroundIsAGradientOrTheTiledTexture)
{
    MultiImageGrid::Look look = grid.look();
    look.background = QColor(0, 0, 0);
    look.background2 = QColor(200, 200, 200);
    grid.setLook(look);
    QImage shot = rendered();
    // With no wallpaper, the background runs from the first colour at the top to the second at the
    // bottom: near black at y 2 and near 200 gray at y 207.
    EXPECT_LT(qGray(shot.pixel(5, 2)), 10);
    EXPECT_GT(qGray(shot.pixel(5, 207)), 190);

    // The 16x8 texture is red in its left half and blue in its right half, so the colour at a
    // point tells which half of a tile it falls in.
    QImage texture(16, 8, QImage::Format_RGB32);
    texture.fill(QColor(250, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            texture.setPixelColor(x, y, QColor(0, 0, 250));
    look.wallpaper = texture;
    grid.setLook(look);
    shot = rendered();
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(250, 0, 0));
    EXPECT_EQ(shot.pixelColor(12, 3), QColor(0, 0, 250));
    // The tile 20 across and 25 down starts at x 320 and y 200, so offsets 3 and 12 inside it give
    // red and blue again.
    EXPECT_EQ(shot.pixelColor(16 * 20 + 3, 8 * 25 + 3), QColor(250, 0, 0)); // tiled from the top left
    EXPECT_EQ(shot.pixelColor(16 * 20 + 12, 8 * 25 + 3), QColor(0, 0, 250));
}

TEST_F(MultiShowView, ACellUpdateRepaintsOnlyThatCell)
{
    fill(6);
    grid.select(5);
    grid.setVisible(true);
    holder.show();
    settle();
    settle();
    // The filter is installed only after the view is on screen and has settled, so the initial
    // full paint is not logged.
    PaintLog log;
    view->installEventFilter(&log);

    QImage photo(100, 90, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(grid.setPicture(4, MultiShowCellPicture::make(photo, grid.cellSize(), true)));
    settle();
    ASSERT_FALSE(log.regions.isEmpty());
    EXPECT_EQ(log.all(), QRegion(grid.paintRect(4)));

    log.regions.clear();
    grid.select(2); // the frame moves: the old and the new cell
    settle();
    EXPECT_EQ(log.all(), QRegion(grid.paintRect(5)) + grid.paintRect(2));

    log.regions.clear();
    const QRect band(0, 0, view->width(), 30);
    // The canvasRegion hook decides what a caption change repaints. Here it returns a fixed
    // 30-pixel band along the top.
    view->canvasRegion = [band](const QRect&) { return QRegion(band); };
    view->captionsChanged();
    settle();
    EXPECT_EQ(log.all(), QRegion(band));
    // Repainting only the band leaves cell 4's blue picture intact in the grabbed widget.
    EXPECT_EQ(view->grab().toImage().pixelColor(grid.cellRect(4).center()), QColor(Qt::blue));
}

TEST_F(MultiShowView, CoversTheViewWhileTheGridIsShownAndFillsItsParent)
{
    holder.show();
    settle();
    // Until the grid is made visible, the view stays hidden and the covered widget shows.
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(covered->isVisible());
    grid.setVisible(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(covered->isVisible());
    EXPECT_EQ(view->parentWidget(), &holder);

    int resized = 0;
    view->onResized = [&resized] { ++resized; };
    holder.resize(500, 300);
    settle();
    // The view follows the holder's new size and reports it through the onResized hook at least
    // once.
    EXPECT_EQ(view->geometry(), QRect(0, 0, 500, 300));
    EXPECT_GE(resized, 1);

    int pressed = 0;
    // A right-button press is passed on through the mousePressed signal.
    QObject::connect(view, &MultiImageView::mousePressed, [&pressed](QMouseEvent*) { ++pressed; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), view->mapToGlobal(QPointF(40, 40)),
                      Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(pressed, 1);

    grid.setVisible(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(covered->isVisible());
}
