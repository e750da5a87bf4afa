#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The per-pixel loops of the transitions on rows of RGB32 pixels, written so the compiler
// processes many pixels per instruction. Levels t run 0..256 (256: wholly the second picture).
namespace transition::pixels {

// out = a * (256 - t) / 256 + b * t / 256, channel by channel.
void blend(const quint32* a, const quint32* b, quint32* out, int n, int t);
// The same with a level of its own for every pixel.
void blendEach(const quint32* a, const quint32* b, const quint16* t, quint32* out, int n);
// out = a * t / 256 (toward black).
void scale(const quint32* a, quint32* out, int n, int t);
// out = b where noise < t, else a.
void dissolve(const quint32* a, const quint32* b, const quint8* noise, int t, quint32* out, int n);
// The same with a level of its own for every pixel.
void dissolveEach(const quint32* a, const quint32* b, const quint8* noise, const quint16* t, quint32* out,
                  int n);

// x * a / 255 + y * b / 255 channel by channel (a + b = 255), rounded as Qt's painter rounds
// when it lays a picture over another with partial coverage.
inline quint32 interpolate255(quint32 x, quint32 a, quint32 y, quint32 b)
{
    quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 u = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    u = (u + ((u >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return u | t;
}

// x * a / 256 + y * b / 256 channel by channel (a + b = 256), as the painter's bilinear sampling
// weighs neighbouring pixels.
inline quint32 interpolate256(quint32 x, quint32 a, quint32 y, quint32 b)
{
    quint32 t = (((x & 0xff00ff) * a + (y & 0xff00ff) * b) >> 8) & 0xff00ff;
    quint32 u = (((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b) & 0xff00ff00;
    return u | t;
}

// The painter's bilinear sample between four pixels (tl, tr above bl, br), dx and dy of 256 toward
// the right and lower ones: across each pair, then down between the two results.
inline quint32 bilinear256(quint32 tl, quint32 tr, quint32 bl, quint32 br, quint32 dx, quint32 dy)
{
#if defined(__SSE2__)
    // Both rows in one register, a channel in each 16-bit lane (no sum exceeds 255 * 256).
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(bl), int(tl)), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(br), int(tr)), zero);
    const __m128i across =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - dx))),
                                     _mm_mullo_epi16(right, _mm_set1_epi16(short(dx)))),
                       8);
    const __m128i lower = _mm_unpackhi_epi64(across, across);
    const __m128i down =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(across, _mm_set1_epi16(short(256 - dy))),
                                     _mm_mullo_epi16(lower, _mm_set1_epi16(short(dy)))),
                       8);
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(down, down)));
#else
    return interpolate256(interpolate256(tl, 256 - dx, tr, dx), 256 - dy,
                          interpolate256(bl, 256 - dx, br, dx), dy);
#endif
}

// x * a / 255 channel by channel, rounded as the painter rounds when it shades.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 u = ((x >> 8) & 0xff00ff) * a;
    u = (u + ((u >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return u | t;
}

// The same for one 8-bit level.
inline quint8 interpolate255(quint8 x, quint32 a, quint8 y, quint32 b)
{
    const quint32 t = x * a + y * b;
    return quint8((t + (t >> 8) + 0x80) >> 8);
}

} // namespace transition::pixels
