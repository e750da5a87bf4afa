#include "TransitionPixels.h"

// Channels are worked as bytes in 16-bit lanes: a * (256 - t) + b * t never exceeds 65280, so no
// lane carries into the next and the result equals the packed 32-bit arithmetic it replaces.
// Built for AVX2 as well as the base instruction set; the loader picks what the processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KIVRO_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define KIVRO_PIXEL_LOOP
#endif

namespace transition::pixels {

namespace {
constexpr quint32 kOpaque = 0xff000000u;

inline const quint8* bytes(const quint32* p)
{
    return reinterpret_cast<const quint8*>(p);
}

inline quint8* bytes(quint32* p)
{
    return reinterpret_cast<quint8*>(p);
}
} // namespace

KIVRO_PIXEL_LOOP void blend(const quint32* a, const quint32* b, quint32* out, int n, int t)
{
    const quint8* __restrict pa = bytes(a);
    const quint8* __restrict pb = bytes(b);
    quint8* __restrict po = bytes(out);
    const quint16 v = quint16(t), u = quint16(256 - t);
    for (int i = 0; i < 4 * n; ++i)
        po[i] = quint8((pa[i] * u + pb[i] * v) >> 8);
    for (int x = 0; x < n; ++x)
        out[x] |= kOpaque;
}

KIVRO_PIXEL_LOOP void blendEach(const quint32* a, const quint32* b, const quint16* t, quint32* out, int n)
{
    const quint8* __restrict pa = bytes(a);
    const quint8* __restrict pb = bytes(b);
    quint8* __restrict po = bytes(out);
    for (int i = 0; i < 4 * n; ++i) {
        const quint16 v = t[i / 4];
        po[i] = quint8((pa[i] * quint16(256 - v) + pb[i] * v) >> 8);
    }
    for (int x = 0; x < n; ++x)
        out[x] |= kOpaque;
}

KIVRO_PIXEL_LOOP void scale(const quint32* a, quint32* out, int n, int t)
{
    const quint8* pa = bytes(a); // may be the output itself
    quint8* po = bytes(out);
    const quint16 v = quint16(t);
    for (int i = 0; i < 4 * n; ++i)
        po[i] = quint8((pa[i] * v) >> 8);
    for (int x = 0; x < n; ++x)
        out[x] |= kOpaque;
}

KIVRO_PIXEL_LOOP void dissolve(const quint32* a, const quint32* b, const quint8* noise, int t, quint32* out,
                               int n)
{
    const quint16 level = quint16(t);
    for (int x = 0; x < n; ++x)
        out[x] = noise[x] < level ? b[x] : a[x];
}

KIVRO_PIXEL_LOOP void dissolveEach(const quint32* a, const quint32* b, const quint8* noise, const quint16* t,
                                   quint32* out, int n)
{
    for (int x = 0; x < n; ++x)
        out[x] = noise[x] < t[x] ? b[x] : a[x];
}

} // namespace transition::pixels
