/*
 * Checks MusicPlaylist edits on short lists. add moves an entry already present to the end rather
 * than listing it twice, move rotates past either end, and remove returns the index to select
 * next.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/MusicPlaylist.h"

namespace {
// Fills entries directly, so each case starts from a known list without going through add.
MusicPlaylist listOf(const QStringList& entries)
{
    MusicPlaylist list;
    list.entries = entries;
    return list;
}
} // namespace

TEST(MusicPlaylist, AddingAListedFileMovesItToTheEnd)
{
    MusicPlaylist list = listOf({"a", "b", "c"});
    list.add({"b", "d"});
    EXPECT_EQ(list.entries, QStringList({"a", "c", "b", "d"}));
}

TEST(MusicPlaylist, MovesWrapAtBothEnds)
{
    struct Case
    {
        int index, delta, moved;
        QStringList after;
    };
    // Moving the first entry up sends it to the end, and moving the last entry down sends it to
    // the front. An index past the end, or a one-entry list, gives -1 and changes nothing.
    const Case cases[] = {
        {1, -1, 0, {"b", "a", "c"}}, {0, -1, 2, {"b", "c", "a"}},  {2, +1, 0, {"c", "a", "b"}},
        {1, +1, 2, {"a", "c", "b"}}, {3, +1, -1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        MusicPlaylist list = listOf({"a", "b", "c"});
        EXPECT_EQ(list.move(c.index, c.delta), c.moved) << c.index << " " << c.delta;
        EXPECT_EQ(list.entries, c.after) << c.index << " " << c.delta;
    }
    MusicPlaylist single = listOf({"a"});
    EXPECT_EQ(single.move(0, +1), -1);
}

TEST(MusicPlaylist, RemovingSelectsTheEntryNowAtThatPlace)
{
    struct Case
    {
        QList<int> removed;
        int selected;
        QStringList after;
    };
    const Case cases[] = {
        {{1}, 1, {"a", "c", "d"}},
        {{3}, 2, {"a", "b", "c"}}, // past the end: the last one
        {{2, 0}, 0, {"b", "d"}},   // any order
        {{0, 1, 2, 3}, -1, {}},    // nothing left
    };
    for (const Case& c : cases) {
        MusicPlaylist list = listOf({"a", "b", "c", "d"});
        EXPECT_EQ(list.remove(c.removed), c.selected);
        EXPECT_EQ(list.entries, c.after);
    }
}
