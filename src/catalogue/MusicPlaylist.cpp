/*
 * Edits the ordered path list in place: adding without duplicates, moving one step with
 * wrap-around, and removing several indices at once.
 */
#include "MusicPlaylist.h"

#include <algorithm>

void MusicPlaylist::add(const QStringList& paths)
{
    for (const QString& path : paths) {
        entries.removeAll(path);
        entries.append(path);
    }
}

int MusicPlaylist::move(int index, int delta)
{
    const int n = count();
    if (n < 2 || index < 0 || index >= n) return -1;
    // The double modulo keeps a negative sum in range: with three entries, index 0 and delta -1
    // give 2.
    const int target = ((index + delta) % n + n) % n;
    const QString entry = entries.takeAt(index);
    entries.insert(target, entry);
    return target;
}

int MusicPlaylist::remove(const QList<int>& indices)
{
    if (indices.isEmpty()) return entries.isEmpty() ? -1 : 0;
    QList<int> sorted = indices;
    // Removing from the highest index down keeps the lower indices valid; duplicates are dropped
    // so no index is removed twice.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int index : sorted)
        if (index >= 0 && index < count()) entries.removeAt(index);
    // The entry that moved into the first removed one's place, or the last one past the end.
    const int previous = std::max(0, sorted.last());
    // For example, removing 1 and 3 from five entries leaves three and selects 1, and removing 4
    // from five selects 3.
    return entries.isEmpty() ? -1 : std::min(previous, count() - 1);
}
