#pragma once

#include <QString>

// The position and length of a playing file as the media panel shows them, in the time format
// its player counts in.
struct MediaTimeText
{
    enum class Format
    {
        Milliseconds,        // "m:ss"
        HoursMinutesSeconds, // "h:mm:ss", the hours left out when 0
        Frames               // plain frame numbers with the unit "frames"
    };

    static QString time(qint64 value, Format format);
    // "position / length", with " frames" after the length for frame counts.
    static QString span(qint64 position, qint64 length, Format format);
};
