/*
 * Keeps a list of keys taken through the Source callbacks, plus a position in it. build() fills
 * that list in display order, in reverse, or shuffled, and can start at the current file. next()
 * and previous() move the position; when stale_ or methodChanged_ is set, they rebuild the list
 * before the move. Until start() sets rebuildable_, build() leaves keys_ as it is, which is empty
 * at construction.
 */
#include "PlayOrder.h"

#include <algorithm>

PlayOrder::PlayOrder(Source source, RandomGenerator random)
    : source_(std::move(source)), random_(std::move(random))
{
}

void PlayOrder::setMethod(Method method)
{
    // Choosing the method already in use leaves methodChanged_ clear, so the next step does not
    // rebuild from the current file.
    if (method == method_) return;
    method_ = method;
    methodChanged_ = true;
}

void PlayOrder::setRandomGenerator(RandomGenerator generator, std::function<void()> reseed)
{
    random_ = std::move(generator);
    reseed_ = std::move(reseed);
}

int PlayOrder::draw(int n) const
{
    // The clamp keeps any generator result inside 0..n-1. Without a generator every draw is 0:
    // keys a,b,c,d come out as a,d,c,b, because the last key moves into each emptied slot.
    return std::clamp(random_ ? random_(n) : 0, 0, n - 1);
}

void PlayOrder::start()
{
    rebuildable_ = true;
    build(true, method_);
}

// fromCurrent only trims the ordered methods. With 5 keys and the current file at 2, the reverse
// order is 2,1,0 and display order is 2,3,4. A random order shuffles every key. count_ always
// keeps the full list size.
void PlayOrder::build(bool fromCurrent, Method method)
{
    int count = 0;
    if (rebuildable_) {
        QList<int> keys = source_.keys();
        count = int(keys.size());
        keys_.clear();
        keys_.reserve(count);
        const int current = fromCurrent ? source_.currentIndex() : -1;
        const bool fromHere = current >= 0 && current < count;
        if (method == Method::ReverseDisplayOrder) {
            for (int i = fromHere ? current : count - 1; i >= 0; --i)
                keys_.append(keys.at(i));
        } else if (method == Method::Random) {
            if (reseed_) reseed_();
            // Each draw takes one of the remaining keys uniformly; the last key fills the hole, so a
            // shuffle of any length stays linear.
            while (!keys.isEmpty()) {
                const int j = draw(int(keys.size()));
                keys_.append(keys.at(j));
                keys[j] = keys.last();
                keys.removeLast();
            }
        } else {
            for (int i = fromHere ? current : 0; i < count; ++i)
                keys_.append(keys.at(i));
        }
    }
    // Starting at -1 makes the following ++position_ in next() land on index 0.
    position_ = -1;
    count_ = count;
    stale_ = false;
    methodChanged_ = false;
}

bool PlayOrder::next(int& key, bool* isLast)
{
    key = -1;
    // Example: with 3 keys at position 2, i is 3. The order is marked stale, rebuilt from the top,
    // and shows index 0 again; true comes back only when not looping.
    const int i = position_ + 1;
    const int lastIndex = int(keys_.size()) - 1;
    bool endReached = false;
    if (i > lastIndex) {
        endReached = !loop_;
        stale_ = true;
    }
    // isLast turns true when i reaches the last index: with 3 keys at position 1, i is 2.
    if (isLast) *isLast = i >= lastIndex && !loop_;
    if (stale_) build(false, method_);
    // A method change is handled after the stale rebuild, so a changed method starts again from
    // the current file.
    if (methodChanged_) build(true, method_);
    ++position_;
    if (position_ >= keys_.size()) {
        position_ = -1; // nothing to play: stop rather than loop over an empty order
        return true;
    }
    key = keys_.at(position_);
    return endReached;
}

bool PlayOrder::previous(int& key)
{
    key = -1;
    // At the first entry, or before any step, the place stays put and key stays -1.
    if (position_ - 1 < 0) return !loop_;
    if (stale_) {
        build(false, method_);
        position_ = 0; // the rebuilt order starts over at its first entry
    } else {
        --position_;
    }
    if (position_ < keys_.size()) key = keys_.at(position_);
    return false;
}

void PlayOrder::syncTo(int key)
{
    // Random orders ignore the user's choice; elsewhere a stale list is rebuilt first, so the
    // index found refers to the current list. A key not found leaves the position as it was.
    if (key < 0 || method_ == Method::Random) return;
    if (stale_) build(false, method_);
    if (const qsizetype at = keys_.indexOf(key); at >= 0) position_ = int(at);
}

int PlayOrder::nextKey() const
{
    const int next = position_ + 1;
    // While a rebuild is pending, the next step would use a different list, so no key is promised.
    if (next < 0 || next >= keys_.size() || stale_ || methodChanged_) return -1;
    return keys_.at(next);
}
