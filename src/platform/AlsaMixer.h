#pragma once

#include "platform/Mixer.h"

// The "Master" control of the default ALSA mixer.
class AlsaMixer : public Mixer
{
public:
    static bool available();

    Fallible<bool> mute() override;
    Fallible<int> volume() override;
    Fallible<void> setVolume(int volume) override;
    Fallible<void> setMute(bool mute) override;
};
