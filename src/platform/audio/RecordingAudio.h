#pragma once

#include "platform/audio/IAudioBackEnd.h"

#include <array>
#include <cstddef>
#include <vector>

namespace platform::audio {

/// The headless and test back end: the latest starts, in order, a count of every start and whether
/// the music runs. A headless run plays for as long as it is asked, so the list keeps a bounded
/// window (the oldest half goes when it is full) and never allocates once under way.
class RecordingAudio final : public IAudioBackEnd {
public:
    struct Start {
        SoundEffect Effect = SoundEffect::Shot;
        SoundOptions Options;
    };

    /// Played never holds more than this many; after it has been full it holds at least half.
    static constexpr std::size_t WindowCapacity = 4096;

    RecordingAudio() { Played.reserve(WindowCapacity); }

    void Play(SoundEffect effect, const SoundOptions& options) override {
        ++Counts[static_cast<std::size_t>(effect)];
        if (Played.size() >= WindowCapacity)
            Played.erase(Played.begin(), Played.begin() + WindowCapacity / 2);
        Played.push_back({effect, options});
    }
    void PlayMusic(MusicTrack track) override {
        MusicPlaying = true;
        Track = track;
        ++MusicStarts;
    }
    void StopMusic() override { MusicPlaying = false; }

    int Count(SoundEffect effect) const { return Counts[static_cast<std::size_t>(effect)]; }

    std::vector<Start> Played; ///< the window, oldest first
    std::array<int, SoundEffectCount> Counts{};
    bool MusicPlaying = false;
    int MusicStarts = 0;
    MusicTrack Track = MusicTrack::Round; ///< the last one started
};

} // namespace platform::audio
