/*
 * Draws from one seeded mt19937 behind a mutex, mapping each 32-bit output onto 0 to n - 1 by
 * rejection so the results do not depend on the standard library.
 */
#include "RandomSource.h"

#include <cstdio>
#include <memory>

#include <QString>

RandomSource::RandomSource(quint32 seed) : seed_(seed), engine_(seed) {}

quint32 RandomSource::seedFromEnvironment()
{
    const QString text = qEnvironmentVariable("KIVRO_SEED").trimmed();
    if (!text.isEmpty()) {
        bool ok = false;
        // Base-10 parsing fails on signs, fractions and values above 4294967295, which then fall
        // back to std::random_device.
        const quint32 seed = text.toUInt(&ok, 10);
        if (ok) return seed;
        std::fprintf(stderr, "kivro: KIVRO_SEED=%s is not a number from 0 to 4294967295; ignored\n",
                     qPrintable(text));
    }
    return std::random_device{}();
}

RandomSource::Function RandomSource::standalone()
{
    auto source = std::make_shared<RandomSource>(seedFromEnvironment());
    // The shared_ptr keeps the source alive for as long as any copy of the returned function
    // exists.
    return [source](int n) { return (*source)(n); };
}

int RandomSource::operator()(int n)
{
    if (n < 2) return 0;
    // Rejection keeps every value equally likely without the library's distribution, whose
    // algorithm differs between standard libraries.
    const quint64 span = quint64(engine_.max()) + 1;
    // For example, span is 2^32 and n = 3 leaves a remainder of 1, so the limit is 4294967295 and
    // only the top value is redrawn.
    const quint64 limit = span - span % quint64(n);
    // The lock covers every engine call of one draw, so concurrent draws never interleave within
    // the engine's sequence.
    std::lock_guard lock(mutex_);
    quint64 v;
    do
        v = engine_();
    while (v >= limit);
    return int(v % quint64(n));
}
