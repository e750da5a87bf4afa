/*
 * Reads and sets the default ALSA mixer's "Master" playback control. Each method builds its own
 * MasterControl, which opens the mixer and finds the element, then closes the mixer when the
 * method returns, so no handle lives between calls. A missing control or any failing ALSA call
 * gives the kNoMaster failure.
 */
#include "AlsaMixer.h"

#include <algorithm>

#include <alsa/asoundlib.h>

namespace {
// The default mixer with its "Master" control, open for one question.
class MasterControl
{
public:
    MasterControl()
    {
        if (snd_mixer_open(&mixer_, 0) < 0) {
            mixer_ = nullptr;
            return;
        }
        // A failure here leaves element_ null, so callers see no control, while the destructor
        // still closes the mixer that did open.
        if (snd_mixer_attach(mixer_, "default") < 0 ||
            snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0)
            return;
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, "Master");
        element_ = snd_mixer_find_selem(mixer_, id);
    }
    ~MasterControl()
    {
        if (mixer_) snd_mixer_close(mixer_);
    }
    snd_mixer_elem_t* element() const { return element_; }

private:
    snd_mixer_t* mixer_ = nullptr;
    snd_mixer_elem_t* element_ = nullptr;
};

const QString kNoMaster = QStringLiteral("The sound card has no \"Master\" control");
} // namespace

bool AlsaMixer::available()
{
    MasterControl master;
    return master.element() != nullptr;
}

Fallible<bool> AlsaMixer::mute()
{
    MasterControl master;
    int on = 1;
    // Only the front-left channel is read; the switch is on while sound plays, so a reading of 0
    // means muted.
    if (!master.element() || !snd_mixer_selem_has_playback_switch(master.element()) ||
        snd_mixer_selem_get_playback_switch(master.element(), SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
        return Fallible<bool>::failure(kNoMaster);
    return Fallible<bool>::success(on == 0);
}

Fallible<int> AlsaMixer::volume()
{
    MasterControl master;
    long low = 0, high = 0, value = 0;
    if (!master.element() || snd_mixer_selem_get_playback_volume_range(master.element(), &low, &high) < 0 ||
        high <= low ||
        snd_mixer_selem_get_playback_volume(master.element(), SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
        return Fallible<int>::failure(kNoMaster);
    // Scales the card's range onto 0..65535: on a 0..87 range, 44 gives 44 * 65535 / 87 = 33144.
    // The high <= low test keeps this from dividing by zero.
    return Fallible<int>::success(int((value - low) * 65535 / (high - low)));
}

Fallible<void> AlsaMixer::setVolume(int volume)
{
    MasterControl master;
    long low = 0, high = 0;
    if (!master.element() || snd_mixer_selem_get_playback_volume_range(master.element(), &low, &high) < 0)
        return Fallible<void>::failure(kNoMaster);
    // The inverse of volume(), rounding down: 32768 on a 0..87 range gives 32768 * 87 / 65535 =
    // 43. Out-of-range input is clamped first, and every channel gets the same value.
    const long value = low + long(std::clamp(volume, 0, 65535)) * (high - low) / 65535;
    if (snd_mixer_selem_set_playback_volume_all(master.element(), value) < 0)
        return Fallible<void>::failure(kNoMaster);
    return Fallible<void>::success();
}

Fallible<void> AlsaMixer::setMute(bool mute)
{
    MasterControl master;
    if (!master.element() || !snd_mixer_selem_has_playback_switch(master.element()) ||
        snd_mixer_selem_set_playback_switch_all(master.element(), mute ? 0 : 1) < 0)
        return Fallible<void>::failure(kNoMaster);
    return Fallible<void>::success();
}
