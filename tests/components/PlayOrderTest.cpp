/*
 * Tests PlayOrder, which builds a list of keys to play from a key list and a current index,
 * reading both through two callbacks, and then steps through that list with next and previous. The
 * fixture's keys are 1..n and current indexes them; the lambdas read both when called, so tests
 * set them before start. build produces nothing until start has been called. Random order draws
 * through a generator that can be replaced, and seed makes it repeatable by reseeding a Mersenne
 * Twister before each shuffle. Other tests cover display and reverse order from the current file,
 * looping, and how a non-looping run ends.
 */
#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/PlayOrder.h"

namespace {

using Method = PlayOrder::Method;

// A play order over the keys 1..n of a list whose current file is at `current`.
class PlayOrderFixture : public ::testing::Test
{
protected:
    void fill(int n)
    {
        keys.clear();
        for (int k = 1; k <= n; ++k)
            keys.append(k);
    }
    // A replayable R(n): every shuffle starts again from the same seed.
    void seed(unsigned value)
    {
        // The first lambda draws uniformly from 0..n-1; the second reseeds the engine with value
        // whenever PlayOrder resets the generator.
        order.setRandomGenerator(
            [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); },
            [this, value] { engine.seed(value); });
    }
    QList<int> playedKeys(int steps)
    {
        QList<int> played;
        for (int i = 0; i < steps; ++i) {
            // Starting at -1 shows whether next wrote a key.
            int key = -1;
            // The return value of next, which marks the end of a non-looping run, is ignored here.
            order.next(key);
            played.append(key);
        }
        return played;
    }

    QList<int> keys;
    int current = -1;
    std::mt19937 engine;
    // Both callbacks read the fixture members at call time, so tests can change keys and current
    // after construction.
    PlayOrder order{{[this] { return keys; }, [this] { return current; }}, [](int) { return 0; }};
};

struct OrderCase
{
    Method method;
    int current; // -1: no current file
    bool fromCurrent;
    QList<int> expected;
};

class PlayOrderTable : public PlayOrderFixture, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(PlayOrderTable, FollowsTheDisplayOrder)
{
    const OrderCase& c = GetParam();
    fill(5);
    current = c.current;
    order.start(); // makes the order rebuildable
    order.build(c.fromCurrent, c.method);
    EXPECT_EQ(order.keys(), c.expected);
    // A fresh build leaves the position at -1, before the first key. count stays 5 even when the
    // built order holds only 3 keys, as with fromCurrent at current 2.
    EXPECT_EQ(order.position(), -1);
    EXPECT_EQ(order.count(), 5);
}

INSTANTIATE_TEST_SUITE_P(Methods, PlayOrderTable,
                         ::testing::Values(OrderCase{Method::DisplayOrder, 2, false, {1, 2, 3, 4, 5}},
                                           OrderCase{Method::DisplayOrder, 2, true, {3, 4, 5}},
                                           OrderCase{Method::ReverseDisplayOrder, 2, false, {5, 4, 3, 2, 1}},
                                           OrderCase{Method::ReverseDisplayOrder, 2, true, {3, 2, 1}},
                                           // Without a current file, from the start or the end.
                                           OrderCase{Method::DisplayOrder, -1, true, {1, 2, 3, 4, 5}},
                                           OrderCase{
                                               Method::ReverseDisplayOrder, -1, true, {5, 4, 3, 2, 1}}));

TEST_F(PlayOrderFixture, NotRebuildableUntilStarted)
{
    fill(3);
    order.build(false, Method::DisplayOrder);
    // Without start, build yields nothing even though keys holds 3 entries.
    EXPECT_TRUE(order.keys().isEmpty());
    EXPECT_EQ(order.count(), 0);
}

TEST_F(PlayOrderFixture, RandomOrderHoldsEveryKeyOnceAndAnyCanComeLast)
{
    fill(4);
    std::set<int> lastKeys;
    // Each seed gives a shuffle that can be replayed; across the 64 seeds, each of the four keys
    // must come last at least once.
    for (unsigned s = 0; s < 64; ++s) {
        seed(s);
        order.start();
        order.build(false, Method::Random);
        QList<int> sorted = order.keys();
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, QList<int>({1, 2, 3, 4})) << "seed " << s;
        lastKeys.insert(order.keys().last());
    }
    EXPECT_EQ(lastKeys, std::set<int>({1, 2, 3, 4}));
}

TEST_F(PlayOrderFixture, RandomOrderDrawsFromTheRemainingKeys)
{
    // R(n) = n - 1 always takes the last remaining key; R(n) = 0 the first, with the last key
    // moving into its place.
    fill(4);
    order.start();
    order.setRandomGenerator([](int n) { return n - 1; });
    order.build(false, Method::Random);
    EXPECT_EQ(order.keys(), QList<int>({4, 3, 2, 1}));
    order.setRandomGenerator([](int) { return 0; });
    order.build(false, Method::Random);
    // Trace for R = 0 on 1, 2, 3, 4: take 1, and 4 moves into its place, leaving 4, 2, 3. Take 4,
    // and 3 moves in, leaving 3, 2. Take 3, leaving 2. The result is 1, 4, 3, 2.
    EXPECT_EQ(order.keys(), QList<int>({1, 4, 3, 2}));
    order.setRandomGenerator([](int) { return 99; }); // out of range: clamped, never a crash
    order.build(false, Method::Random);
    EXPECT_EQ(order.keys().size(), 4);
}

TEST_F(PlayOrderFixture, WithoutLoopingTheFourthOfThreeEndsAndShowsTheFirst)
{
    fill(3);
    current = 0;
    order.setLoop(false);
    order.start();
    struct Step
    {
        bool end;
        bool last;
        int key;
    };
    // Each step lists what next returns (the end was reached), the isLast flag and the key. The
    // fourth call returns true, keeps isLast set and hands back the first key, 1.
    const Step steps[] = {{false, false, 1}, {false, false, 2}, {false, true, 3}, {true, true, 1}};
    for (const Step& s : steps) {
        bool isLast = false;
        int key = -1;
        EXPECT_EQ(order.next(key, &isLast), s.end);
        EXPECT_EQ(isLast, s.last);
        EXPECT_EQ(key, s.key);
    }
}

TEST_F(PlayOrderFixture, LoopingGoesOnWithTheFirst)
{
    fill(3);
    current = 0;
    order.start();
    EXPECT_EQ(playedKeys(3), QList<int>({1, 2, 3}));
    bool isLast = true;
    int key = -1;
    // With looping on, the fourth call reports no end and clears isLast, which was preset to true
    // to show that it gets written.
    EXPECT_FALSE(order.next(key, &isLast));
    EXPECT_FALSE(isLast);
    EXPECT_EQ(key, 1);
}

TEST_F(PlayOrderFixture, PreviousAtTheFirstEntryMovesNothing)
{
    fill(3);
    current = 0;
    order.start();
    playedKeys(1);
    for (bool loop : {true, false}) {
        order.setLoop(loop);
        int key = 0;
        // At the first entry, previous returns true only when not looping, sets key to -1 and
        // leaves the position at 0.
        EXPECT_EQ(order.previous(key), !loop);
        EXPECT_EQ(key, -1);
        EXPECT_EQ(order.position(), 0);
    }
    // Two more steps bring the position to key 3, so previous moves back to key 2 and returns
    // false.
    playedKeys(2);
    int key = -1;
    EXPECT_FALSE(order.previous(key));
    EXPECT_EQ(key, 2);
}

} // namespace
