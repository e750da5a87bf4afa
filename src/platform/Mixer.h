#pragma once

#include <memory>

#include "model/Fallible.h"

// The computer's main sound output, to silence it while a screen-saver session runs. Volumes run
// from 0 to 65535.
class Mixer
{
public:
    virtual ~Mixer() = default;
    virtual Fallible<bool> mute() = 0;
    virtual Fallible<int> volume() = 0;
    virtual Fallible<void> setVolume(int volume) = 0;
    virtual Fallible<void> setMute(bool mute) = 0;

    // The sound server's default output when a server answers (PulseAudio, or PipeWire's
    // PulseAudio service), else the sound card's "Master" control; none when neither is there.
    static std::unique_ptr<Mixer> create();
};
