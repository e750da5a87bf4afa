/*
 * Keeps the painted cells most recently used last. cells_ is in order of use, and byKey_ maps each
 * key to its list node. find() moves a hit to the back; insert() replaces a cell with the same
 * key, adds its bytes and trims from the front. std::list iterators stay valid through splice and
 * through erasing other nodes, so byKey_ can keep them.
 */
#include "ThumbnailCellCache.h"

QString ThumbnailCellCache::key(const QString& fileName, bool selected, bool gray, int colWidth,
                                int rowHeight, int state)
{
    // The name is upper-cased, so names that differ only in case share cells.
    return QString::asprintf("%s-%s-%s-%d-%d-%d", fileName.toUpper().toUtf8().constData(),
                             selected ? "S" : "U", gray ? "G" : "N", colWidth, rowHeight, state);
}

void ThumbnailCellCache::setMaxCount(int count)
{
    // A negative count is taken as 0, which turns caching off: insert() returns at once and trim()
    // empties the cache.
    maxCount_ = count < 0 ? 0 : count;
    trim();
}

void ThumbnailCellCache::setMaxBytes(qint64 bytes)
{
    maxBytes_ = bytes;
    trim();
}

const QImage* ThumbnailCellCache::find(const QString& key)
{
    const auto it = byKey_.constFind(key);
    if (it == byKey_.constEnd()) return nullptr;
    // splice relinks the node in place, so the iterator held in byKey_ stays valid.
    cells_.splice(cells_.end(), cells_, *it); // now the most recently used
    return &cells_.back().image;
}

void ThumbnailCellCache::insert(const QString& key, const QImage& cell)
{
    if (maxCount_ <= 0) return;
    // The old cell of the same key is removed first so its bytes are not counted twice.
    if (const auto it = byKey_.constFind(key); it != byKey_.constEnd()) erase(*it);
    cells_.push_back(Cell{key, cell});
    byKey_.insert(key, std::prev(cells_.end()));
    bytes_ += cell.sizeInBytes();
    trim();
}

void ThumbnailCellCache::dropName(const QString& fileName)
{
    const QString upper = fileName.toUpper();
    for (auto it = cells_.begin(); it != cells_.end();) {
        // next is taken before erase(), because erasing invalidates it.
        const auto next = std::next(it);
        if (it->key.contains(upper)) erase(it);
        it = next;
    }
}

void ThumbnailCellCache::clear()
{
    cells_.clear();
    byKey_.clear();
    bytes_ = 0;
}

void ThumbnailCellCache::erase(CellList::iterator it)
{
    bytes_ -= it->image.sizeInBytes();
    byKey_.remove(it->key);
    cells_.erase(it);
}

void ThumbnailCellCache::trim()
{
    // The newest cell always stays, however large: it is the one about to be shown.
    while (cells_.size() > 1 && (int(cells_.size()) > maxCount_ || bytes_ > maxBytes_))
        erase(cells_.begin());
    if (maxCount_ <= 0) clear();
}
