#pragma once

#include <cstddef>
#include <string_view>

namespace platform::audio {

/// The game's sound effects; each has one file under the assets folder, made by scripts/gen-sounds.
enum class SoundEffect { Shot, WallBounce, Multiply, EnemyHit, FatDeath, Win, Loss, Button };

inline constexpr std::size_t SoundEffectCount = 8;

/// The effect's name as written in traces and logs: "shot", "wall_bounce", ...
std::string_view EffectName(SoundEffect effect);

/// The effect's file, relative to the assets folder: "audio/shot.wav", ...
std::string_view EffectFile(SoundEffect effect);

/// The music loops: a calm one under the title and the tap-to-start screen, a livelier one under a
/// round. Switching from one to the other cross-fades.
enum class MusicTrack { Menu, Round };

inline constexpr std::size_t MusicTrackCount = 2;

/// The track's name as written in traces: "menu", "round".
std::string_view MusicName(MusicTrack track);

/// The track's file, relative to the assets folder, made by scripts/gen-sounds.
std::string_view MusicFile(MusicTrack track);

/// How a start of an effect sounds: `Pitch` is a playback-rate factor (1 as recorded, 2 an octave
/// up), `Volume` from 0 (silent) to 1 (as recorded).
struct SoundOptions {
    float Pitch = 1.0f;
    float Volume = 1.0f;
};

/// The pitch `semitones` above the recording (negative: below): 2^(semitones / 12).
float PitchForSemitones(float semitones);

/// A pitch that climbs a whole semitone at a time with `count`: the recording at 1 or less, an
/// octave up at `octaveAt` and beyond, so a volley of copies rises instead of repeating one note.
float RisingPitch(int count, int octaveAt);

} // namespace platform::audio
