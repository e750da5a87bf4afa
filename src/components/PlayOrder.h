#pragma once

#include <functional>

#include <QList>

// The order in which a slideshow plays the files of the list, and the place reached in it. The
// order holds keys; moving the focus to the key reached is the caller's part.
//
// The order is built from the list when a slideshow starts, rebuilt when its end is passed or the
// list changed (then from the top), and rebuilt from the current file when the method changed.
class PlayOrder
{
public:
    // The stored integers of the slideshow's direction setting.
    enum class Method
    {
        DisplayOrder = 0,
        ReverseDisplayOrder = 1,
        Random = 2
    };
    // R(n): a uniform integer from 0 to n - 1.
    using RandomGenerator = std::function<int(int n)>;
    // The files to play: their keys in display order, and the position among them of the
    // current file (-1: none).
    struct Source
    {
        std::function<QList<int>()> keys;
        std::function<int()> currentIndex;
    };

    PlayOrder(Source source, RandomGenerator random);

    // The stored setting and back; an unknown number plays in display order.
    static Method methodFromStored(int stored)
    {
        return stored == 1   ? Method::ReverseDisplayOrder
               : stored == 2 ? Method::Random
                             : Method::DisplayOrder;
    }
    static int storedValue(Method method) { return int(method); }

    Method method() const { return method_; }
    void setMethod(Method method);
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    // The generator behind random orders; reseed (when given) runs before every shuffle.
    void setRandomGenerator(RandomGenerator generator, std::function<void()> reseed = {});

    // Makes the order rebuildable and builds it from the current file; until then it stays empty.
    void start();
    void build(bool fromCurrent, Method method);
    // The list changed: the next step rebuilds the order from the top.
    void markStale() { stale_ = true; }

    // One step forward: true when the end was reached. key is the file to show (-1: none, the
    // order is empty); isLast tells that it is the last one.
    bool next(int& key, bool* isLast = nullptr);
    // One step back: true when there is none and the slideshow does not loop.
    bool previous(int& key);
    // Puts the place at the file the user chose (not in a random order).
    void syncTo(int key);
    // The key the next step shows; -1 while that is not known.
    int nextKey() const;

    const QList<int>& keys() const { return keys_; }
    int position() const { return position_; }
    int count() const { return count_; }

private:
    int draw(int n) const;

    Source source_;
    RandomGenerator random_;
    std::function<void()> reseed_;
    Method method_ = Method::DisplayOrder;
    bool loop_ = true;
    QList<int> keys_;
    int position_ = -1;
    int count_ = 0;
    bool rebuildable_ = false;
    bool stale_ = true;
    bool methodChanged_ = false;
};
