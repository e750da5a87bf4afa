#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Facts read straight from the first bytes of a picture file, where Qt's readers do not tell them.
namespace ImageHeaderReader {

// Bits per sample times samples per pixel as stored, for JPEG, PNG, GIF and BMP headers; 0 when
// the header is not one of those or is damaged (a depth no such file can have).
int storedBitsPerPixel(const QByteArray& head);

// The frames of a GIF and the delay of each in hundredths of a second, read from its blocks
// without decoding a pixel. False for anything that is not a well-formed GIF up to its last
// frame.
bool gifFrameDelays(const QByteArray& file, QList<int>& delays);

} // namespace ImageHeaderReader
