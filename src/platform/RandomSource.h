#pragma once

#include <functional>
#include <mutex>
#include <random>

#include <QtGlobal>

// The one generator behind every random choice of a run (play order, display mode, transition
// effect, pile and wall placement): R(n) gives a uniform integer from 0 to n - 1. The
// composition root creates it once and hands it to every part that draws. With KIVRO_SEED=<n> in
// the environment a run makes the same choices every time; otherwise std::random_device seeds it.
// Draws are serialised, as the pile and the wall compose on worker threads.
class RandomSource
{
public:
    // R(n) as the parts take it.
    using Function = std::function<int(int n)>;

    explicit RandomSource(quint32 seed);
    // KIVRO_SEED when it holds a number from 0 to 4294967295, else a fresh one.
    static quint32 seedFromEnvironment();
    // R(n) from a source of its own, seeded the same way: for a part used outside a run of the
    // program (a test, a dialog shown on its own).
    static Function standalone();

    quint32 seed() const { return seed_; }
    // R(n); 0 when n < 2. The same seed gives the same draws on every platform.
    int operator()(int n);
    Function function()
    {
        return [this](int n) { return (*this)(n); };
    }

private:
    const quint32 seed_;
    std::mutex mutex_;
    std::mt19937 engine_;
};
