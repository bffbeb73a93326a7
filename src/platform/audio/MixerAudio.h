#pragma once

#include "platform/audio/IAudioBackEnd.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace platform::audio {

struct MixerSettings {
    std::filesystem::path AssetsRoot = "assets"; ///< the effect and music files are found under it
    int VoicesPerEffect = 4;    ///< a further start of an effect with all its voices sounding cuts the oldest
    int Frequency = 44100;      ///< asked of the device, which may choose another
    int BufferFrames = 512;     ///< device buffer: about 12 ms of latency at 44.1 kHz
    float EffectVolume = 0.8f;  ///< 0..1, under every effect's own volume
    float MusicVolume = 0.35f;  ///< 0..1, kept under the effects so they stay readable
    int MusicFadeMs = 300;      ///< the music fades out over this when it stops
    int MusicCrossFadeMs = 900; ///< one loop gives way to the other over this
};

/// The device back end on SDL2_mixer. The device opens at the first sound, not before, so a run that
/// never plays pays nothing; when it cannot open, one warning says so and every sound is silent.
/// Each effect owns a group of voices; pitched starts play variants resampled a semitone apart,
/// made the first time a pitch is asked for.
class MixerAudio final : public IAudioBackEnd {
public:
    explicit MixerAudio(MixerSettings settings = {});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Play(SoundEffect effect, const SoundOptions& options) override;
    void PlayMusic(MusicTrack track) override;
    void StopMusic() override;

    /// Whether the device is open; false before the first sound and after a failed open.
    bool IsOpen() const { return _state == State::Open; }
    /// How many voices of `effect` are sounding now.
    int GetVoiceCount(SoundEffect effect) const;
    /// Whether a music loop is sounding (a fade-out counts until it ends).
    bool IsMusicSounding() const;
    bool IsMusicSounding(MusicTrack track) const;
    /// Whether `track` is fading in or out now.
    bool IsMusicFading(MusicTrack track) const;

    /// Variants a semitone apart, from an octave below the recording to an octave above.
    static constexpr int PitchSteps = 12;

private:
    enum class State { Closed, Open, Failed };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Variant {
        std::vector<std::int16_t> Samples; // owned here: the chunk only points at them
        std::unique_ptr<Mix_Chunk, ChunkDeleter> Chunk;
    };
    struct Effect {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> Chunk; // null when its file could not be read
        std::array<Variant, 2 * PitchSteps + 1> Pitched;
    };

    bool EnsureOpen();
    void LoadFiles();
    Mix_Chunk* ChunkFor(Effect& effect, float pitch);
    int MusicChannel(MusicTrack track) const;

    MixerSettings _settings;
    State _state = State::Closed;
    int _channels = 2;
    bool _canResample = false; // the device took 16-bit samples, so variants can be made
    std::array<Effect, SoundEffectCount> _effects;
    // The loops are whole chunks on channels of their own, outside the effects' groups: two can
    // sound at once, which a cross-fade needs, and they are short enough to hold decoded.
    std::array<std::unique_ptr<Mix_Chunk, ChunkDeleter>, MusicTrackCount> _music;
};

} // namespace platform::audio
