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
    /// Starts the music loop from its beginning; it repeats until StopMusic.
    virtual void PlayMusic() = 0;
    virtual void StopMusic() = 0;
};

} // namespace platform::audio
