#pragma once

#include "platform/audio/IAudioBackEnd.h"

#include <array>
#include <cstddef>
#include <vector>

namespace platform::audio {

/// The headless and test back end: remembers what was played, in order, and whether the music runs.
class RecordingAudio final : public IAudioBackEnd {
public:
    struct Start {
        SoundEffect Effect = SoundEffect::Shot;
        SoundOptions Options;
    };

    /// Starts beyond this many are counted but not listed, so a long headless run stays in its
    /// memory and never allocates once under way.
    static constexpr std::size_t ListCapacity = 4096;

    RecordingAudio() { Played.reserve(ListCapacity); }

    void Play(SoundEffect effect, const SoundOptions& options) override {
        ++Counts[static_cast<std::size_t>(effect)];
        if (Played.size() < ListCapacity) Played.push_back({effect, options});
    }
    void PlayMusic() override {
        MusicPlaying = true;
        ++MusicStarts;
    }
    void StopMusic() override { MusicPlaying = false; }

    int Count(SoundEffect effect) const { return Counts[static_cast<std::size_t>(effect)]; }

    std::vector<Start> Played;
    std::array<int, SoundEffectCount> Counts{};
    bool MusicPlaying = false;
    int MusicStarts = 0;
};

} // namespace platform::audio
