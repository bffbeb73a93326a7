/*
 * Maps effects and music tracks to names and asset paths, and turns semitone steps into
 * playback-rate factors. The functions keep no state, and the views they return point at string
 * literals, so they stay valid for the whole run.
 */
#include "platform/audio/SoundEffect.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

std::string_view EffectName(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::Shot:
        return "shot";
    case SoundEffect::WallBounce:
        return "wall_bounce";
    case SoundEffect::Multiply:
        return "multiply";
    case SoundEffect::EnemyHit:
        return "enemy_hit";
    case SoundEffect::FatDeath:
        return "fat_death";
    case SoundEffect::Win:
        return "win";
    case SoundEffect::Loss:
        return "loss";
    case SoundEffect::Button:
        return "button";
    }
    return "unknown";
}

std::string_view EffectFile(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::Shot:
        return "audio/shot.wav";
    case SoundEffect::WallBounce:
        return "audio/wall_bounce.wav";
    case SoundEffect::Multiply:
        return "audio/multiply.wav";
    case SoundEffect::EnemyHit:
        return "audio/enemy_hit.wav";
    case SoundEffect::FatDeath:
        return "audio/fat_death.wav";
    case SoundEffect::Win:
        return "audio/win.wav";
    case SoundEffect::Loss:
        return "audio/loss.wav";
    case SoundEffect::Button:
        return "audio/button.wav";
    }
    // Reached only by a value outside the enumerators, which gets an empty path.
    return {};
}

float PitchForSemitones(float semitones) {
    return std::exp2(semitones / 12.0f);
}

float RisingPitch(int count, int octaveAt) {
    if (count <= 1) return 1.0f;
    // Past this check count is at least 2 and octaveAt at least 3, so the divisor below cannot be
    // zero.
    if (octaveAt <= 1 || count >= octaveAt) return 2.0f;
    // With octaveAt 25, a count of 7 gives 12 * 6 / 24 = 3 semitones, a factor of about 1.19. With
    // a large octaveAt the first few counts round to 0 and keep the recorded pitch.
    const float semitones =
        std::round(12.0f * static_cast<float>(count - 1) / static_cast<float>(octaveAt - 1));
    return PitchForSemitones(std::clamp(semitones, 0.0f, 12.0f));
}

std::string_view MusicName(MusicTrack track) {
    return track == MusicTrack::Menu ? "menu" : "round";
}

std::string_view MusicFile(MusicTrack track) {
    return track == MusicTrack::Menu ? "audio/menu_music.wav" : "audio/music.wav";
}

} // namespace platform::audio
