#pragma once

#include "platform/audio/SoundEffect.h"

namespace platform::audio {

/// What actually makes the sound: a device, nothing, or a recorder. The service has already
/// applied the sound setting and the one-start-per-frame rule when these are called.
class IAudioBackEnd {
public:
    virtual ~IAudioBackEnd() = default;
    /// Starts one voice of `effect` now.
    virtual void Play(SoundEffect effect, const SoundOptions& options) = 0;
    /// Starts `track` from its beginning, cross-fading from a loop that is sounding; it repeats
    /// until StopMusic or the next PlayMusic.
    virtual void PlayMusic(MusicTrack track) = 0;
    virtual void StopMusic() = 0;
};

} // namespace platform::audio
