/*
 * Returns a PulseAudio mixer when a server answers, else ALSA, else null.
 */
#include "Mixer.h"

#include "platform/AlsaMixer.h"
#include "platform/PulseMixer.h"

std::unique_ptr<Mixer> Mixer::create()
{
    if (PulseMixer::available()) return std::make_unique<PulseMixer>();
    if (AlsaMixer::available()) return std::make_unique<AlsaMixer>();
    return nullptr;
}
