/*
 * Reads bit depth and GIF frame timing straight from a file's leading bytes. The byte helpers
 * return -1 for any offset past the end of the buffer, so each parser can read freely and treat -1
 * as a failed check. storedBitsPerPixel picks a parser from the file's signature. gifFrameDelays
 * walks the GIF blocks itself, skipping colour tables and data sub-blocks by their length bytes.
 */
#include "ImageHeaderReader.h"

namespace ImageHeaderReader {
namespace {
int byteAt(const QByteArray& b, qsizetype i)
{
    return i < b.size() ? quint8(b[i]) : -1;
}

int be16(const QByteArray& b, qsizetype i)
{
    return i + 1 < b.size() ? (quint8(b[i]) << 8) | quint8(b[i + 1]) : -1;
}

int le16(const QByteArray& b, qsizetype i)
{
    return i + 1 < b.size() ? quint8(b[i]) | (quint8(b[i + 1]) << 8) : -1;
}

int jpegBits(const QByteArray& b)
{
    qsizetype i = 2;
    // The loop stops while fewer than ten bytes remain from the marker, so the component count at
    // i + 9 is always inside the buffer.
    while (i + 9 < b.size()) {
        if (byteAt(b, i) != 0xFF) return 0;
        const int marker = byteAt(b, i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        const int length = be16(b, i + 2);
        // Frame headers use markers C0 to CF, except C4, C8 and CC, which that range gives to
        // other segments.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            const int precision = byteAt(b, i + 4);
            const int components = byteAt(b, i + 9);
            const bool plausible =
                (precision == 8 || precision == 12 || precision == 16) && components >= 1 && components <= 4;
            // For example, 8-bit precision with 3 components gives 24, and 12-bit greyscale gives
            // 12.
            return plausible ? precision * components : 0;
        }
        // A start-of-scan segment (DA) or a broken length means no frame header will follow, so
        // the search ends.
        if (length < 2 || marker == 0xDA) return 0;
        i += 2 + length;
    }
    return 0;
}

int pngBits(const QByteArray& b)
{
    // IHDR must be the first chunk; its bit depth sits at byte 24 and its colour type at byte 25.
    if (b.size() < 26 || b.mid(12, 4) != "IHDR") return 0;
    const int depth = byteAt(b, 24);
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 0;
    // For example, 8-bit RGBA (type 6) gives 32, and 16-bit grey (type 0) gives 16.
    switch (byteAt(b, 25)) {
    case 0:
        return depth; // grey
    case 2:
        return depth * 3; // RGB
    case 3:
        return depth; // palette
    case 4:
        return depth * 2; // grey + alpha
    case 6:
        return depth * 4; // RGBA
    default:
        return 0;
    }
}

int gifBits(const QByteArray& b)
{
    // Byte 10 is the screen descriptor's packed field. With bit 7 set, the low three bits plus one
    // are returned, so 0xF7 gives 8 and 0x81 gives 2.
    const int packed = byteAt(b, 10);
    if (packed < 0) return 0;
    // The colour resolution of the global table, else the usual 8.
    return (packed & 0x80) ? (packed & 0x07) + 1 : 8;
}

int bmpBits(const QByteArray& b)
{
    // Reads the 16-bit bit count at offset 28. A file too short for it gives -1 and so 0.
    switch (const int bits = le16(b, 28)) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
    case 64:
        return bits;
    default:
        return 0;
    }
}
} // namespace

int storedBitsPerPixel(const QByteArray& head)
{
    if (head.startsWith("\xFF\xD8")) return jpegBits(head);
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return pngBits(head);
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return gifBits(head);
    if (head.startsWith("BM")) return bmpBits(head);
    return 0;
}

bool gifFrameDelays(const QByteArray& b, QList<int>& delays)
{
    delays.clear();
    if (!(b.startsWith("GIF87a") || b.startsWith("GIF89a")) || b.size() < 13) return false;
    // Returns the index just past the zero-length terminator, or -1 when the data runs out first.
    auto skipSubBlocks = [&](qsizetype i) -> qsizetype {
        while (i < b.size()) {
            const int n = byteAt(b, i);
            if (n == 0) return i + 1;
            i += 1 + n;
        }
        return -1;
    };
    const int screenPacked = byteAt(b, 10);
    // A global colour table holds 3 * 2^(n+1) bytes; for example, n = 7 gives 768.
    qsizetype i = 13 + ((screenPacked & 0x80) ? 3 * (2 << (screenPacked & 7)) : 0);
    int pendingDelay = 0;
    while (i >= 0 && i < b.size()) {
        switch (byteAt(b, i)) {
        case 0x21: { // extension
            const int label = byteAt(b, i + 1);
            // A graphic control extension's delay is held for the next image only and reset once
            // used, so a frame without one gets 0.
            if (label == 0xF9 && byteAt(b, i + 2) == 4) pendingDelay = le16(b, i + 4);
            i = skipSubBlocks(i + 2);
            break;
        }
        case 0x2C: { // image descriptor
            const int packed = byteAt(b, i + 9);
            if (packed < 0) return !delays.isEmpty(); // cut off in this frame's descriptor
            // Skips the 10-byte image descriptor plus any local colour table, which is sized like
            // the global one.
            i += 10 + ((packed & 0x80) ? 3 * (2 << (packed & 7)) : 0);
            i = skipSubBlocks(i + 1); // past the LZW code size
            if (i < 0)                // cut off inside this frame: the frames before it stand
                return !delays.isEmpty();
            delays.append(pendingDelay);
            pendingDelay = 0;
            break;
        }
        case 0x3B: // trailer
            return !delays.isEmpty();
        default:
            // Garbage after the last frame: what was read stands, as decoders treat it.
            return !delays.isEmpty();
        }
    }
    return !delays.isEmpty();
}

} // namespace ImageHeaderReader
