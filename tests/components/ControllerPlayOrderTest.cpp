#include <random>
#include <set>

#include "ControllerFixture.h"

namespace {

class ControllerPlayOrder : public ControllerFixture
{
protected:
    // A replayable R(n): every shuffle starts again from the same seed.
    void seed(unsigned value)
    {
        controller.setRandomGenerator(
            [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); },
            [this, value] { engine.seed(value); });
    }
    QList<int> playedKeys(int steps)
    {
        QList<int> keys;
        for (int i = 0; i < steps; ++i) {
            controller.playNext();
            keys.append(focusedKey());
        }
        return keys;
    }
    std::mt19937 engine;
};

struct OrderCase
{
    int method;
    int focusedPosition; // -1: no focused row
    bool fromCurrent;
    QList<int> expected;
};

class PlayOrderTable : public ControllerPlayOrder, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(PlayOrderTable, FollowsTheDisplayOrder)
{
    const OrderCase& c = GetParam();
    fill(5); // keys 1..5
    if (c.focusedPosition >= 0) controller.gotoKeyId(keyAt(c.focusedPosition));
    controller.startPlayOrder(); // makes the order rebuildable
    controller.buildPlayOrder(c.fromCurrent, c.method);
    EXPECT_EQ(controller.PlayOrder(), c.expected);
    EXPECT_EQ(controller.playPosition(), -1);
    EXPECT_EQ(controller.playOrderCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, PlayOrderTable,
    ::testing::Values(OrderCase{0, 2, false, {1, 2, 3, 4, 5}}, OrderCase{0, 2, true, {3, 4, 5}},
                      OrderCase{1, 2, false, {5, 4, 3, 2, 1}}, OrderCase{1, 2, true, {3, 2, 1}},
                      // Without a current file, from the start or the end.
                      OrderCase{0, -1, true, {1, 2, 3, 4, 5}}, OrderCase{1, -1, true, {5, 4, 3, 2, 1}}));

TEST_F(ControllerPlayOrder, NotRebuildableUntilStarted)
{
    fill(3);
    controller.buildPlayOrder(false, 0);
    EXPECT_TRUE(controller.PlayOrder().isEmpty());
    EXPECT_EQ(controller.playOrderCount(), 0);
}

TEST_F(ControllerPlayOrder, RandomOrderHoldsEveryKeyOnceAndAnyCanComeLast)
{
    fill(4);
    std::set<int> lastKeys;
    for (unsigned s = 0; s < 64; ++s) {
        seed(s);
        controller.startPlayOrder();
        controller.buildPlayOrder(false, 2);
        QList<int> order = controller.PlayOrder();
        std::sort(order.begin(), order.end());
        ASSERT_EQ(order, QList<int>({1, 2, 3, 4})) << "seed " << s;
        lastKeys.insert(controller.PlayOrder().last());
    }
    EXPECT_EQ(lastKeys, std::set<int>({1, 2, 3, 4}));
}

TEST_F(ControllerPlayOrder, RandomOrderReplaysWithTheSameSeed)
{
    fill(50);
    seed(7);
    controller.startPlayOrder();
    controller.buildPlayOrder(false, 2);
    const QList<int> first = controller.PlayOrder();
    controller.buildPlayOrder(false, 2); // reseeded: the same shuffle again
    EXPECT_EQ(controller.PlayOrder(), first);
    seed(8);
    controller.buildPlayOrder(false, 2);
    EXPECT_NE(controller.PlayOrder(), first);
}

TEST_F(ControllerPlayOrder, RandomOrderDrawsFromTheRemainingKeys)
{
    // R(n) = n - 1 always takes the last remaining key; R(n) = 0 the first, with the last key
    // moving into its place.
    fill(4);
    controller.startPlayOrder();
    controller.setRandomGenerator([](int n) { return n - 1; });
    controller.buildPlayOrder(false, 2);
    EXPECT_EQ(controller.PlayOrder(), QList<int>({4, 3, 2, 1}));
    controller.setRandomGenerator([](int) { return 0; });
    controller.buildPlayOrder(false, 2);
    EXPECT_EQ(controller.PlayOrder(), QList<int>({1, 4, 3, 2}));
    controller.setRandomGenerator([](int) { return 99; }); // out of range: clamped, never a crash
    controller.buildPlayOrder(false, 2);
    EXPECT_EQ(controller.PlayOrder().size(), 4);
}

TEST_F(ControllerPlayOrder, WithoutLoopingTheFourthOfThreeEndsAndShowsTheFirst)
{
    fill(3);
    controller.setLoopSlideshow(false);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    struct Step
    {
        bool end;
        bool last;
        int key;
    };
    const Step steps[] = {{false, false, 1}, {false, false, 2}, {false, true, 3}, {true, true, 1}};
    for (const Step& s : steps) {
        bool isLast = false;
        EXPECT_EQ(controller.playNext(&isLast), s.end);
        EXPECT_EQ(isLast, s.last);
        EXPECT_EQ(focusedKey(), s.key);
    }
}

TEST_F(ControllerPlayOrder, LoopingGoesOnWithTheFirst)
{
    fill(3);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    bool isLast = true;
    EXPECT_EQ(playedKeys(3), QList<int>({1, 2, 3}));
    EXPECT_FALSE(controller.playNext(&isLast));
    EXPECT_FALSE(isLast);
    EXPECT_EQ(focusedKey(), 1);
}

TEST_F(ControllerPlayOrder, StartsFromTheCurrentFileThenPlaysAll)
{
    fill(4);
    controller.gotoKeyId(3);
    controller.startPlayOrder();
    EXPECT_EQ(playedKeys(6), QList<int>({3, 4, 1, 2, 3, 4}));
}

TEST_F(ControllerPlayOrder, PreviousAtTheFirstEntryMovesNothing)
{
    fill(3);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    controller.playNext();
    for (bool loop : {true, false}) {
        controller.setLoopSlideshow(loop);
        EXPECT_EQ(controller.playPrevious(), !loop);
        EXPECT_EQ(focusedKey(), 1);
        EXPECT_EQ(controller.playPosition(), 0);
    }
    controller.playNext();
    controller.playNext();
    EXPECT_FALSE(controller.playPrevious());
    EXPECT_EQ(focusedKey(), 2);
}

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

TEST_F(ControllerPlayOrder, ChangedMethodRebuildsFromTheCurrentFile)
{
    fill(5);
    controller.gotoKeyId(1);
    controller.startPlayOrder();
    EXPECT_EQ(playedKeys(3), QList<int>({1, 2, 3}));
    controller.setSlideshowMethod(1);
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
    controller.setSlideshowMethod(2);
    controller.gotoKeyId(2);
    controller.syncPlayPosition();
    EXPECT_EQ(controller.playPosition(), 4);
}

TEST_F(ControllerPlayOrder, EmptyTableEndsAtOnce)
{
    controller.startPlayOrder();
    EXPECT_TRUE(controller.playNext());
    EXPECT_EQ(controller.playPosition(), -1);
    EXPECT_EQ(controller.nextPlayFilename(), QString());
}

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
    EXPECT_EQ(controller.PlayOrder(), QList<int>({1, 3, 2, 4}));
    EXPECT_EQ(controller.playOrderCount(), 4);
    controller.gotoKeyId(2);
    EXPECT_EQ(controller.currentIndex(), 2); // files 1 and 3 come before it; group rows do not count
    controller.buildPlayOrder(true, 0);
    EXPECT_EQ(controller.PlayOrder(), QList<int>({2, 4}));
}

} // namespace
