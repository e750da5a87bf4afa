/*
 * Checks the slideshow play order. startPlayOrder builds a list of keys that starts from the
 * current file, and playNext and playPrevious walk that list and move the focus. The list is
 * rebuilt after Refresh, after a change of method, or on a call to buildPlayOrder. The fixture
 * installs a std::mt19937-backed generator whose reset hook reseeds it, so a Random order can be
 * replayed. playOrderKeys, playPosition and nextPlayFilename let tests read the list and the
 * cursor without moving the focus.
 */
#include <random>

#include "ControllerFixture.h"

namespace {

class ControllerPlayOrder : public ControllerFixture
{
protected:
    // A replayable R(n): every shuffle starts again from the same seed.
    void seed(unsigned value)
    {
        // The first lambda draws a uniform value in [0, n-1] from the shared engine. The second
        // reseeds the engine with value, so a shuffle that calls the reset repeats the same draws.
        controller.setRandomGenerator(
            [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); },
            [this, value] { engine.seed(value); });
    }
    // Calls playNext steps times and records the focused key after each call, giving the sequence
    // of files shown.
    QList<int> playedKeys(int steps)
    {
        QList<int> keys;
        for (int i = 0; i < steps; ++i) {
            controller.playNext();
            keys.append(focusedKey());
        }
        return keys;
    }
    // Keeps its default seed until seed() is called.
    std::mt19937 engine;
};

// The generator given to the controller drives its shuffles.
TEST_F(ControllerPlayOrder, RandomOrderReplaysWithTheSameSeed)
{
    fill(50);
    seed(7);
    controller.startPlayOrder();
    controller.buildPlayOrder(false, 2);
    const QList<int> first = controller.playOrderKeys();
    controller.buildPlayOrder(false, 2); // reseeded: the same shuffle again
    EXPECT_EQ(controller.playOrderKeys(), first);
    seed(8);
    controller.buildPlayOrder(false, 2);
    EXPECT_NE(controller.playOrderKeys(), first);
}

// With four files and a start at key 3, the order plays 3 and 4, then wraps to 1 and 2 and
// repeats.
TEST_F(ControllerPlayOrder, StartsFromTheCurrentFileThenPlaysAll)
{
    fill(4);
    controller.gotoKeyId(3);
    controller.startPlayOrder();
    EXPECT_EQ(playedKeys(6), QList<int>({3, 4, 1, 2, 3, 4}));
}

// After three plays (keys 1, 2, 3) and Refresh(false), playPrevious goes to the order's first
// entry, key 1, at position 0, and returns false because the focus moved.
TEST_F(ControllerPlayOrder, PreviousOnAStaleOrderGoesToItsFirstEntry)
{
    fill(3);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    playedKeys(3);
    controller.Refresh(false);
    EXPECT_FALSE(controller.playPrevious());
    EXPECT_EQ(focusedKey(), 1);
    EXPECT_EQ(controller.playPosition(), 0);
}

// After 1, 2, 3 the method becomes reverse order. nextPlayFilename stays empty until the next play
// rebuilds the order from the current file, key 3, and it then plays 3, 2, 1.
TEST_F(ControllerPlayOrder, ChangedMethodRebuildsFromTheCurrentFile)
{
    fill(5);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    EXPECT_EQ(playedKeys(3), QList<int>({1, 2, 3}));
    controller.setSlideshowMethod(PlayOrder::Method::ReverseDisplayOrder);
    EXPECT_EQ(controller.nextPlayFilename(), QString()); // unknown until rebuilt
    EXPECT_EQ(playedKeys(3), QList<int>({3, 2, 1}));
}

TEST_F(ControllerPlayOrder, RefreshRestartsTheOrderFromTheTop)
{
    fill(3);
    controller.gotoKeyId(2);
    controller.startPlayOrder();
    EXPECT_EQ(playedKeys(1), QList<int>({2}));
    controller.Refresh();
    EXPECT_EQ(playedKeys(2), QList<int>({1, 2}));
}

// syncPlayPosition moves the cursor to the file the user chose: key 4 is entry 3. nextPlayFilename
// then names the file after it (key 5, f4.jpg), and playNext goes there. Under Random the cursor
// stays at 4, where the last play left it.
TEST_F(ControllerPlayOrder, SyncFollowsTheUsersChoice)
{
    fill(5);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    controller.gotoKeyId(4);
    controller.syncPlayPosition();
    EXPECT_EQ(controller.playPosition(), 3);
    EXPECT_EQ(controller.nextPlayFilename(), "/pics/f4.jpg");
    controller.playNext();
    EXPECT_EQ(focusedKey(), 5);
    // A random order is not synchronised.
    controller.setSlideshowMethod(PlayOrder::Method::Random);
    controller.gotoKeyId(2);
    controller.syncPlayPosition();
    EXPECT_EQ(controller.playPosition(), 4);
}

// With no rows the order is empty: playNext returns true at once, the position is -1, and there is
// no next filename.
TEST_F(ControllerPlayOrder, EmptyTableEndsAtOnce)
{
    controller.startPlayOrder();
    EXPECT_TRUE(controller.playNext());
    EXPECT_EQ(controller.playPosition(), -1);
    EXPECT_EQ(controller.nextPlayFilename(), QString());
}

// A grouped order lists file keys folder by folder in display order, so 1 and 3 of /a come before
// 2 and 4 of /b, and group rows are neither listed nor counted. buildPlayOrder(true, 0) from key 2
// yields only 2 and 4.
TEST_F(ControllerPlayOrder, GroupedOrderSkipsGroupRows)
{
    // Two folders interleaved in the table; grouping by folder plays each folder in turn.
    for (int i = 0; i < 4; ++i) {
        FileRow r;
        r.filename = QString("g%1.jpg").arg(i);
        r.path = i % 2 ? "/b" : "/a";
        table.append(r);
    }
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    controller.firstFile(true);
    EXPECT_EQ(focusedKey(), 1);
    controller.startPlayOrder();
    EXPECT_EQ(controller.playOrderKeys(), QList<int>({1, 3, 2, 4}));
    EXPECT_EQ(controller.playOrderCount(), 4);
    controller.gotoKeyId(2);
    EXPECT_EQ(controller.currentIndex(), 2); // files 1 and 3 come before it; group rows do not count
    controller.buildPlayOrder(true, 0);
    EXPECT_EQ(controller.playOrderKeys(), QList<int>({2, 4}));
}

} // namespace
