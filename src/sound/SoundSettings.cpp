/*
 * Forwards the sound switch to the audio service, so no second process-wide copy can drift from
 * it.
 */
#include "sound/SoundSettings.h"

#include "platform/audio/Audio.h"

namespace sound {

bool SoundSettings::IsSoundEnabled() {
    return platform::audio::Audio::Get().IsEnabled();
}

void SoundSettings::SetSoundEnabled(bool enabled) {
    platform::audio::Audio::Get().SetEnabled(enabled);
}

} // namespace sound
