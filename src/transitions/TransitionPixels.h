#pragma once

#include <QtGlobal>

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

// The same for one 8-bit level.
inline quint8 interpolate255(quint8 x, quint32 a, quint8 y, quint32 b)
{
    const quint32 t = x * a + y * b;
    return quint8((t + (t >> 8) + 0x80) >> 8);
}

} // namespace transition::pixels
