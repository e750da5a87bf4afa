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
        controller.SetRandomGenerator(
            [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); },
            [this, value] { engine.seed(value); });
    }
    QList<int> playedKeys(int steps)
    {
        QList<int> keys;
        for (int i = 0; i < steps; ++i) {
            controller.PlayNext();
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
    if (c.focusedPosition >= 0)
        controller.GotoKeyID(keyAt(c.focusedPosition));
    controller.StartPlayOrder(); // makes the order rebuildable
    controller.BuildPlayOrder(c.fromCurrent, c.method);
    EXPECT_EQ(controller.PlayOrder(), c.expected);
    EXPECT_EQ(controller.PlayPosition(), -1);
    EXPECT_EQ(controller.PlayOrderCount(), 5);
}

INSTANTIATE_TEST_SUITE_P(Methods, PlayOrderTable,
                         ::testing::Values(OrderCase{0, 2, false, {1, 2, 3, 4, 5}},
                                           OrderCase{0, 2, true, {3, 4, 5}},
                                           OrderCase{1, 2, false, {5, 4, 3, 2, 1}},
                                           OrderCase{1, 2, true, {3, 2, 1}},
                                           // Without a current file, from the start or the end.
                                           OrderCase{0, -1, true, {1, 2, 3, 4, 5}},
                                           OrderCase{1, -1, true, {5, 4, 3, 2, 1}}));

TEST_F(ControllerPlayOrder, NotRebuildableUntilStarted)
{
    fill(3);
    controller.BuildPlayOrder(false, 0);
    EXPECT_TRUE(controller.PlayOrder().isEmpty());
    EXPECT_EQ(controller.PlayOrderCount(), 0);
}

TEST_F(ControllerPlayOrder, RandomOrderHoldsEveryKeyOnceAndAnyCanComeLast)
{
    fill(4);
    std::set<int> lastKeys;
    for (unsigned s = 0; s < 64; ++s) {
        seed(s);
        controller.StartPlayOrder();
        controller.BuildPlayOrder(false, 2);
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
    controller.StartPlayOrder();
    controller.BuildPlayOrder(false, 2);
    const QList<int> first = controller.PlayOrder();
    controller.BuildPlayOrder(false, 2); // reseeded: the same shuffle again
    EXPECT_EQ(controller.PlayOrder(), first);
    seed(8);
    controller.BuildPlayOrder(false, 2);
    EXPECT_NE(controller.PlayOrder(), first);
}

TEST_F(ControllerPlayOrder, RandomOrderDrawsFromTheRemainingKeys)
{
    // R(n) = n - 1 always takes the last remaining key; R(n) = 0 the first, with the last key
    // moving into its place.
    fill(4);
    controller.StartPlayOrder();
    controller.SetRandomGenerator([](int n) { return n - 1; });
    controller.BuildPlayOrder(false, 2);
    EXPECT_EQ(controller.PlayOrder(), QList<int>({4, 3, 2, 1}));
    controller.SetRandomGenerator([](int) { return 0; });
    controller.BuildPlayOrder(false, 2);
    EXPECT_EQ(controller.PlayOrder(), QList<int>({1, 4, 3, 2}));
    controller.SetRandomGenerator([](int) { return 99; }); // out of range: clamped, never a crash
    controller.BuildPlayOrder(false, 2);
    EXPECT_EQ(controller.PlayOrder().size(), 4);
}

TEST_F(ControllerPlayOrder, WithoutLoopingTheFourthOfThreeEndsAndShowsTheFirst)
{
    fill(3);
    controller.SetLoopSlideshow(false);
    controller.GotoKeyID(1);
    controller.StartPlayOrder();
    struct Step
    {
        bool end;
        bool last;
        int key;
    };
    const Step steps[] = {{false, false, 1}, {false, false, 2}, {false, true, 3}, {true, true, 1}};
    for (const Step& s : steps) {
        bool isLast = false;
        EXPECT_EQ(controller.PlayNext(&isLast), s.end);
        EXPECT_EQ(isLast, s.last);
        EXPECT_EQ(focusedKey(), s.key);
    }
}

TEST_F(ControllerPlayOrder, LoopingGoesOnWithTheFirst)
{
    fill(3);
    controller.GotoKeyID(1);
    controller.StartPlayOrder();
    bool isLast = true;
    EXPECT_EQ(playedKeys(3), QList<int>({1, 2, 3}));
    EXPECT_FALSE(controller.PlayNext(&isLast));
    EXPECT_FALSE(isLast);
    EXPECT_EQ(focusedKey(), 1);
}

TEST_F(ControllerPlayOrder, StartsFromTheCurrentFileThenPlaysAll)
{
    fill(4);
    controller.GotoKeyID(3);
    controller.StartPlayOrder();
    EXPECT_EQ(playedKeys(6), QList<int>({3, 4, 1, 2, 3, 4}));
}

TEST_F(ControllerPlayOrder, PreviousAtTheFirstEntryMovesNothing)
{
    fill(3);
    controller.GotoKeyID(1);
    controller.StartPlayOrder();
    controller.PlayNext();
    for (bool loop : {true, false}) {
        controller.SetLoopSlideshow(loop);
        EXPECT_EQ(controller.PlayPrevious(), !loop);
        EXPECT_EQ(focusedKey(), 1);
        EXPECT_EQ(controller.PlayPosition(), 0);
    }
    controller.PlayNext();
    controller.PlayNext();
    EXPECT_FALSE(controller.PlayPrevious());
    EXPECT_EQ(focusedKey(), 2);
}

TEST_F(ControllerPlayOrder, PreviousOnAStaleOrderGoesToItsFirstEntry)
{
    fill(3);
    controller.GotoKeyID(1);
    controller.StartPlayOrder();
    playedKeys(3);
    controller.Refresh(false);
    EXPECT_FALSE(controller.PlayPrevious());
    EXPECT_EQ(focusedKey(), 1);
    EXPECT_EQ(controller.PlayPosition(), 0);
}

TEST_F(ControllerPlayOrder, ChangedMethodRebuildsFromTheCurrentFile)
{
    fill(5);
    controller.GotoKeyID(1);
    controller.StartPlayOrder();
    EXPECT_EQ(playedKeys(3), QList<int>({1, 2, 3}));
    controller.SetSlideshowMethod(1);
    EXPECT_EQ(controller.NextPlayFilename(), QString()); // unknown until rebuilt
    EXPECT_EQ(playedKeys(3), QList<int>({3, 2, 1}));
}

TEST_F(ControllerPlayOrder, RefreshRestartsTheOrderFromTheTop)
{
    fill(3);
    controller.GotoKeyID(2);
    controller.StartPlayOrder();
    EXPECT_EQ(playedKeys(1), QList<int>({2}));
    controller.Refresh();
    EXPECT_EQ(playedKeys(2), QList<int>({1, 2}));
}

TEST_F(ControllerPlayOrder, SyncFollowsTheUsersChoice)
{
    fill(5);
    controller.GotoKeyID(1);
    controller.StartPlayOrder();
    controller.GotoKeyID(4);
    controller.SyncPlayPosition();
    EXPECT_EQ(controller.PlayPosition(), 3);
    EXPECT_EQ(controller.NextPlayFilename(), "/pics/f4.jpg");
    controller.PlayNext();
    EXPECT_EQ(focusedKey(), 5);
    // A random order is not synchronised.
    controller.SetSlideshowMethod(2);
    controller.GotoKeyID(2);
    controller.SyncPlayPosition();
    EXPECT_EQ(controller.PlayPosition(), 4);
}

TEST_F(ControllerPlayOrder, EmptyTableEndsAtOnce)
{
    controller.StartPlayOrder();
    EXPECT_TRUE(controller.PlayNext());
    EXPECT_EQ(controller.PlayPosition(), -1);
    EXPECT_EQ(controller.NextPlayFilename(), QString());
}

TEST_F(ControllerPlayOrder, GroupedOrderSkipsGroupRows)
{
    // Two folders interleaved in the table; grouping by folder plays each folder in turn.
    for (int i = 0; i < 4; ++i) {
        FileRow r;
        r.Filename = QString("g%1.jpg").arg(i);
        r.Path = i % 2 ? "/b" : "/a";
        table.append(r);
    }
    controller.model()->setGroupColumns({FileTableModel::PathColumn});
    controller.FirstFile(true);
    EXPECT_EQ(focusedKey(), 1);
    controller.StartPlayOrder();
    EXPECT_EQ(controller.PlayOrder(), QList<int>({1, 3, 2, 4}));
    EXPECT_EQ(controller.PlayOrderCount(), 4);
    controller.GotoKeyID(2);
    EXPECT_EQ(controller.CurrentIndex(), 2); // files 1 and 3 come before it; group rows do not count
    controller.BuildPlayOrder(true, 0);
    EXPECT_EQ(controller.PlayOrder(), QList<int>({2, 4}));
}

} // namespace
