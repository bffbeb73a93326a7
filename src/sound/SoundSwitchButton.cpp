#include "sound/SoundSwitchButton.h"

#include "platform/audio/Audio.h"

namespace sound {

void SoundSwitchButton::Switched() {
    platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Button); // silent when just turned off
}

} // namespace sound
