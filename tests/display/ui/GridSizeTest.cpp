/*
 * Checks GridSizePicker, a frameless popup of 10 x 10 cells. The tests cover how its cell area is
 * sized, the colouring of cells up to the one under the pointer, the answer given on release, how
 * far the pointer may stray before the picker cancels, and its placement on screen. The helpers
 * send synthetic mouse events straight to the picker at cell centres. The modal tests act on the
 * open dialog through whenModalOpens before showGridSelection returns.
 */
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include "ModalDialog.h"
#include "TestSupport.h"
#include "display/ui/GridSizePicker.h"

namespace {

void moveOver(GridSizePicker& picker, int column, int row)
{
    // Cell centres are used so that rounding at cell edges cannot pick a neighbouring cell.
    const QPoint at = picker.cellRect(column, row).center();
    QMouseEvent move(QEvent::MouseMove, at, picker.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    // sendEvent delivers the event at once and bypasses the window system, so the real cursor is
    // not involved.
    QApplication::sendEvent(&picker, &move);
}

// A left-button release with no buttons still held, as at the end of a click.
void releaseOver(GridSizePicker& picker, int column, int row)
{
    const QPoint at = picker.cellRect(column, row).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, picker.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(&picker, &release);
}

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

// After showing, the area is 200 x 200, so each of the ten cells is 20 pixels, and the widget is 8
// pixels larger than the area in each direction. The leave timer runs every 180 ms.
TEST(GridSize, TheCellAreaIsMadeSquareInWholeTenPixelSteps)
{
    GridSizePicker picker;
    EXPECT_EQ(picker.cellArea().size(), QSize(222, 207)); // as designed
    picker.setStart(QPoint(50, 50), 1, 1);
    picker.show();
    QApplication::processEvents();
    // 207 loses 7; the width then grows by 200 - 222.
    EXPECT_EQ(picker.cellArea().size(), QSize(200, 200));
    EXPECT_EQ(picker.size(), QSize(208, 208));
    EXPECT_EQ(picker.cellRect(0, 0).size(), QSize(20, 20));
    EXPECT_EQ(picker.cellRect(9, 9).bottomRight(), picker.cellArea().bottomRight());
    EXPECT_TRUE(picker.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(picker.tmrLeave.interval(), 180);
    picker.reject();
}

// The value is row index times 10 plus column index: the start of two rows and three columns is
// row 1, column 2, which gives 12. Every cell up to the current column and row is Chosen and
// painted blue, and every other cell is white. The test checks both cellColour and the grabbed
// pixels.
TEST(GridSize, CellsUpToTheCurrentOneAreBlue)
{
    GridSizePicker picker;
    picker.setStart(QPoint(50, 50), 2, 3); // two rows, three columns
    picker.show();
    QApplication::processEvents();
    EXPECT_EQ(picker.currentValue(), 12);
    struct Case
    {
        int column, row;
        int value;
    };
    const Case moves[] = {{-1, -1, 12}, {0, 0, 0}, {5, 3, 35}, {9, 9, 99}, {2, 7, 72}};
    for (Case m : moves) {
        // The -1 case makes no move; it only sets the expected indexes to match the starting size.
        if (m.column < 0) { // as shown: the starting size
            m.column = 2;
            m.row = 1;
        } else {
            moveOver(picker, m.column, m.row);
        }
        EXPECT_EQ(picker.currentValue(), m.value);
        EXPECT_EQ(picker.columns(), m.column + 1);
        EXPECT_EQ(picker.rows(), m.row + 1);
        const QImage shot = picker.grab().toImage();
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const bool blue = c <= m.column && r <= m.row;
                EXPECT_EQ(picker.cellColour(c, r), blue ? GridSizePicker::Chosen : GridSizePicker::Free);
                EXPECT_EQ(shot.pixelColor(picker.cellRect(c, r).center()),
                          blue ? QColor(0, 0, 255) : QColor(255, 255, 255))
                    << c << "," << r << " after " << m.value;
            }
    }
    // Outside the cells the value stays.
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), picker.mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(&picker, &away);
    EXPECT_EQ(picker.currentValue(), 72);
    picker.reject();
}

TEST(GridSize, ReleasingOverACellAnswersItsColumnsAndRows)
{
    GridSizePicker::Selection answer;
    whenModalOpens<GridSizePicker>(
        [](GridSizePicker& picker) {
            // The real cursor is moved there as well, so the leave check does not see the pointer
            // as gone before the release arrives.
            QCursor::setPos(picker.mapToGlobal(picker.cellRect(4, 1).center()));
            moveOver(picker, 4, 1);
            releaseOver(picker, 4, 1);
        },
        50);
    answer = GridSizePicker::showGridSelection(100, 100, 3, 3);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.columns, 5);
    EXPECT_EQ(answer.rows, 2);
}

// The cursor starts near where the picker opens, which is why it stays open at first. Moving the
// cursor 30 pixels past the right edge, beyond the 10-pixel allowance, must cancel within a
// second.
TEST(GridSize, TakingThePointerAwayCancels)
{
    QCursor::setPos(120, 120);
    QElapsedTimer clock;
    bool stillOpenWhileNear = false;
    whenModalOpens<GridSizePicker>(
        [&](GridSizePicker& picker) {
            stillOpenWhileNear = true;
            clock.start();
            QCursor::setPos(picker.frameGeometry().right() + 30, picker.frameGeometry().center().y());
        },
        400);
    const GridSizePicker::Selection answer = GridSizePicker::showGridSelection(100, 100, 3, 3);
    EXPECT_TRUE(stillOpenWhileNear);
    EXPECT_FALSE(answer.accepted);
    EXPECT_LE(clock.elapsed(), 1000);
}

// The allowance is 10 pixels left, right and below, and 20 above. At exactly the allowance the
// pointer still counts as near; one pixel further it counts as away.
TEST(GridSize, ThePointerMayStrayABitBeforeItCountsAsGone)
{
    GridSizePicker picker;
    picker.setStart(QPoint(300, 300), 1, 1);
    picker.show();
    QApplication::processEvents();
    const QRect f = picker.frameGeometry();
    struct Case
    {
        QPoint at;
        bool away;
    };
    const Case cases[] = {
        {f.center(), false},
        {QPoint(f.left() - 10, f.center().y()), false},
        {QPoint(f.left() - 11, f.center().y()), true},
        {QPoint(f.right() + 10, f.center().y()), false},
        {QPoint(f.right() + 11, f.center().y()), true},
        {QPoint(f.center().x(), f.top() - 20), false}, // more room above, where the button is
        {QPoint(f.center().x(), f.top() - 21), true},
        {QPoint(f.center().x(), f.bottom() + 10), false},
        {QPoint(f.center().x(), f.bottom() + 11), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picker.pointerAway(c.at), c.away) << c.at.x() << "," << c.at.y();
    picker.reject();
}

// Negative positions clamp to 0. x can be at most 1920 - 208 = 1712. The bottom keeps 40 pixels
// free, so y can be at most 1080 - 208 - 40 = 832, which is 1080 - 248. A wish of (1900, 1050)
// therefore lands at (1712, 832).
TEST(GridSize, ThePickerStaysOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize form(208, 208);
    struct Case
    {
        QPoint wanted, placed;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{-30, -5}, {0, 0}},
        {{1900, 1050}, {1920 - 208, 1080 - 208 - 40}}, // near the bottom right corner
        {{500, 1080 - 248}, {500, 1080 - 248}},        // just fits 40 pixels above the bottom
        {{500, 1080 - 247}, {500, 1080 - 248}},
        {{1712, 10}, {1712, 10}},
        {{1713, 10}, {1712, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridSizePicker::keptOnScreen(c.wanted, form, screen), c.placed)
            << c.wanted.x() << "," << c.wanted.y();

    GridSizePicker picker;
    const QRect real = screenRect();
    // A start 5 pixels from the real screen's bottom-right corner is pulled back, leaving the
    // picker flush right and 40 pixels above the bottom.
    picker.setStart(real.bottomRight() - QPoint(5, 5), 2, 2);
    picker.show();
    QApplication::processEvents();
    EXPECT_EQ(picker.frameGeometry().bottom() + 1, real.bottom() + 1 - 40);
    EXPECT_EQ(picker.frameGeometry().right(), real.right());
    picker.reject();
}
