#include "sound/SoundSettings.h"

#include "platform/audio/Audio.h"
#include "platform/prefs/Prefs.h"

namespace sound {

bool SoundSettings::IsSoundEnabled() {
    return platform::audio::Audio::Get().IsEnabled();
}

void SoundSettings::SetSoundEnabled(bool enabled) {
    platform::audio::Audio::Get().SetEnabled(enabled);
}

void SoundSettings::Load() {
    const int stored = platform::prefs::Prefs::Get().GetIntInRange(SaveKey, 1, 0, 1);
    _soundEnabled = stored == 1;
    SetSoundEnabled(_soundEnabled);
}

void SoundSettings::SetSound(bool enabled) {
    _soundEnabled = enabled;
    SetSoundEnabled(enabled);
    Save();
}

void SoundSettings::Save() {
    auto& prefs = platform::prefs::Prefs::Get();
    prefs.SetInt(SaveKey, _soundEnabled ? 1 : 0);
    prefs.Flush();
}

} // namespace sound
