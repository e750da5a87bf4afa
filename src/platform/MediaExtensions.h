#pragma once

#include <QString>

// The extensions the media stack (FFmpeg through libmpv) can play, as a mask list
// ("*.avi;*.mkv;..."), lower case; worked out once per run.
class MediaExtensions
{
public:
    static const QString& playable();
};
