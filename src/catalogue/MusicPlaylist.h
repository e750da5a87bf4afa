#pragma once

#include <QList>
#include <QStringList>

// The background music playlist: full paths in play order, kept in "BackgroundMusic.fvt". These
// are the edits the "Music" page makes; playing lives with the background player.
class MusicPlaylist
{
public:
    QStringList entries;

    bool isEmpty() const { return entries.isEmpty(); }
    int count() const { return int(entries.size()); }

    // Each path goes to the end; one already listed moves there instead of appearing twice.
    void add(const QStringList& paths);
    // One place up (delta -1) or down (+1), wrapping at both ends; answers the entry's new index,
    // or -1 when nothing moved (no such entry, fewer than two entries).
    int move(int index, int delta);
    // Removes the given entries; answers the entry to select afterwards: the one now at the first
    // removed index, the last one past the end, -1 when the list is empty.
    int remove(const QList<int>& indices);
    // A missing file's entry leaves the list in memory only.
    void removeAt(int index) { entries.removeAt(index); }
};
