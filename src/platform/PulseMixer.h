#pragma once

#include "platform/Mixer.h"

// The default output (sink) of the PulseAudio server, through libpulse. Each call connects,
// asks and disconnects, so a restarted server is found again.
class PulseMixer : public Mixer
{
public:
    // Whether a server answers now.
    static bool available();

    Fallible<bool> mute() override;
    Fallible<int> volume() override;
    Fallible<void> setVolume(int volume) override;
    Fallible<void> setMute(bool mute) override;
};
