#pragma once

#include "platform/audio/IAudioBackEnd.h"

namespace platform::audio {

/// For machines without an audio device: plays nothing.
class SilentAudio final : public IAudioBackEnd {
public:
    void Play(SoundEffect, const SoundOptions&) override {}
    void PlayMusic(MusicTrack) override {}
    void StopMusic() override {}
};

} // namespace platform::audio
