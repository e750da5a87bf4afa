/*
 * Checks the random picking of effects, the selection strings, the stored word styles and quoting,
 * and the effect catalogue. Draws come from an injected random function, so a test can script each
 * value and count how many draws the code makes. In these scripts a drawn value v stands for
 * effect v + 1.
 */
#include <random>

#include <gtest/gtest.h>

#include "transitions/TransitionCatalogue.h"
#include "transitions/TransitionChoice.h"
#include "transitions/TransitionWord.h"

namespace {

// Answers R(n) from a script, counting the draws.
struct Script
{
    std::vector<int> values;
    int calls = 0;
    TransitionChoice::Random random()
    {
        // Values are replayed cyclically by call count. The check that each value is below n makes
        // every scripted answer one a real draw could give for the range asked.
        return [this](int n) {
            const int v = values[size_t(calls) % values.size()];
            ++calls;
            EXPECT_LT(v, n);
            return v;
        };
    }
};

QString selecting(std::initializer_list<int> effects)
{
    return TransitionChoice::selectionString(QList<int>(effects));
}

} // namespace

TEST(TransitionChoice, OneSelectedEffectIsNearlyAlwaysChosen)
{
    std::mt19937 gen(5);
    auto random = [&gen](int n) { return int(gen() % unsigned(n)); };
    const QString only = selecting({147});
    // With this seed all 200 picks are asserted to return 147, not just most of them.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(TransitionChoice::chooseEffect(only, random), 147);
}

TEST(TransitionChoice, AllDrawsAreMadeAndTheLastHitWins)
{
    Script script;
    // chooseEffect makes all 2000 draws. Draw 1999 lands on an unselected effect, so it leaves the
    // earlier hit at 1500 in place.
    script.values.assign(2000, 0); // effect 1, not selected
    script.values[10] = 9;         // effect 10, selected
    script.values[1500] = 19;      // effect 20, selected: the last hit
    script.values[1999] = 30;      // effect 31, not selected
    EXPECT_EQ(TransitionChoice::chooseEffect(selecting({10, 20}), script.random()), 20);
    EXPECT_EQ(script.calls, 2000);
}

TEST(TransitionChoice, WithoutAHitAnyEffectMayComeIncludingTheUnlistedFades)
{
    Script script;
    script.values.assign(2001, 0);
    // None of the 2000 draws hits effect 5, so one extra draw decides the effect. A value of 1
    // gives effect 2, which the catalogue list omits.
    script.values[2000] = 1; // the fallback draw: effect 2, "Fade Out"
    EXPECT_EQ(TransitionChoice::chooseEffect(selecting({5}), script.random()), 2);
    EXPECT_EQ(script.calls, 2001);
}

TEST(TransitionChoice, ASelectionOfAnyOtherLengthMeansNone)
{
    // Empty, 248 and 250 characters miss the length of 249, so the selection is ignored: one draw
    // decides, and 2 gives effect 3.
    for (const QString& s : {QString(), QString(248, u'1'), QString(250, u'1')}) {
        Script script{{2}};
        EXPECT_EQ(TransitionChoice::chooseEffect(s, script.random()), 3) << s.size();
        EXPECT_EQ(script.calls, 1);
    }
}

TEST(TransitionChoice, AlternativeIsAFairDrawOnlyWhenAllowed)
{
    // When the alternative is not allowed, no draw is made. When it is allowed, one draw decides:
    // 1 means yes and 0 means no.
    Script script{{1, 0}};
    EXPECT_FALSE(TransitionChoice::chooseAlternative(false, script.random()));
    EXPECT_EQ(script.calls, 0);
    EXPECT_TRUE(TransitionChoice::chooseAlternative(true, script.random()));
    EXPECT_FALSE(TransitionChoice::chooseAlternative(true, script.random()));
}

TEST(TransitionChoice, SelectionStrings)
{
    // One character per effect, with effect 1 at index 0 and effect 249 last; an empty list gives
    // an empty string.
    const QString s = selecting({1, 249});
    ASSERT_EQ(s.size(), 249);
    EXPECT_EQ(s.count(u'1'), 2);
    EXPECT_TRUE(TransitionChoice::isSelected(s, 249));
    EXPECT_FALSE(TransitionChoice::isSelected(s, 2));
    EXPECT_TRUE(selecting({}).isEmpty());
    EXPECT_FALSE(TransitionChoice::isSelected(QStringLiteral("0001"), 5)); // past the end
    EXPECT_TRUE(TransitionChoice::isSelected(QStringLiteral("0001"), 4));
}

TEST(TransitionWord, StoredStyle)
{
    struct Case
    {
        const char* stored;
        bool b, i, u;
    };
    // A three-character string is read position by position, with '-' meaning off and any other
    // character meaning on. Any other length gives bold alone.
    const Case cases[] = {{"B-U", true, false, true}, {"---", false, false, false},
                          {"BIU", true, true, true},  {"B", true, false, false},
                          {"", true, false, false},   {"-I--", true, false, false},
                          {"xyz", true, true, true}};
    for (const Case& c : cases) {
        // These start values differ from each expected result, so every case proves that all three
        // flags are written.
        bool b = false, i = true, u = true;
        TransitionWord::styleFromStored(QString::fromLatin1(c.stored), b, i, u);
        EXPECT_EQ(std::tuple(b, i, u), std::tuple(c.b, c.i, c.u)) << c.stored;
    }
    EXPECT_EQ(TransitionWord::styleToStored(true, false, true), "B-U");
    EXPECT_EQ(TransitionWord::styleToStored(false, true, false), "-I-");
}

TEST(TransitionWord, Quoting)
{
    EXPECT_TRUE(TransitionWord::isWhole("\"Hi\""));
    EXPECT_FALSE(TransitionWord::isWhole("Hi"));
    EXPECT_EQ(TransitionWord::withoutQuotes("\"Hi\""), "Hi");
    // A trailing quote is dropped only when the word starts with a quote; "Hi\"" comes back
    // unchanged.
    EXPECT_EQ(TransitionWord::withoutQuotes("\"Hi"), "Hi");
    EXPECT_EQ(TransitionWord::withoutQuotes("Hi\""), "Hi\"");
    EXPECT_EQ(TransitionWord::fromTyped("Hi", true), "\"Hi\"");
    EXPECT_EQ(TransitionWord::fromTyped("Hi", false), "Hi");
    EXPECT_EQ(TransitionWord::fromTyped("", false), "\":)\"");
    EXPECT_EQ(TransitionWord::fromTyped("", true), "\":)\"");
}

TEST(TransitionCatalogue, ListHeadingsAndRecommendedSet)
{
    // The listed order is not numeric: it starts at effect 1, ends at 164, and leaves out effects
    // 2 and 3.
    const QList<int> listed = TransitionCatalogue::listedEffects();
    EXPECT_EQ(listed.size(), 247);
    EXPECT_FALSE(listed.contains(2));
    EXPECT_FALSE(listed.contains(3));
    EXPECT_EQ(listed.first(), 1);
    EXPECT_EQ(listed.last(), 164);
    int groups = 0, last = -1, recommended = 0;
    for (int e : listed) {
        if (TransitionCatalogue::group(e) != last) ++groups;
        // Groups never decrease along the list, so the 18 changes counted mean groups 0 to 17 each
        // appear as one run.
        EXPECT_GE(TransitionCatalogue::group(e), last) << e; // groups come in list order
        last = TransitionCatalogue::group(e);
        recommended += TransitionCatalogue::isRecommended(e);
    }
    EXPECT_EQ(groups, 18);
    EXPECT_EQ(recommended, 232);
    for (int e : {4, 151, 158, 161, 164, 209, 210})
        EXPECT_FALSE(TransitionCatalogue::isRecommended(e)) << e;
    EXPECT_EQ(TransitionCatalogue::groupName(0), "General");
    EXPECT_EQ(TransitionCatalogue::groupName(17), "Other");
    EXPECT_EQ(TransitionCatalogue::groupName(18), "Unknown");
    EXPECT_EQ(TransitionCatalogue::name(190), "Zigzag Wipe To Horizon");
    EXPECT_EQ(TransitionCatalogue::name(153), "Push up and Slide out");
    EXPECT_EQ(TransitionCatalogue::name(2), "Fade Out");
    // Effect numbers stop at 249, so 250 has no name.
    EXPECT_TRUE(TransitionCatalogue::name(250).isEmpty());
}
