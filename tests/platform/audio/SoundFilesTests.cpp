// The generated sounds the game ships: one readable file per effect, in the format the generator
// promises, with something to hear in it.
#include "platform/audio/SoundEffect.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace platform::audio;

// A failed ASSERT leaves only this helper, so the caller still goes on to the remaining files.
void ExpectSound(std::string_view file, double minSeconds, double maxSeconds) {
    const std::filesystem::path path = std::filesystem::path(BX_SOURCE_DIR) / "assets" / file;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &bytes), nullptr)
        << path << ": " << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050) << file;
    EXPECT_EQ(spec.channels, 1) << file;
    EXPECT_EQ(spec.format, AUDIO_S16LSB) << file;
    // Two bytes per sample in one channel: 44100 bytes are one second.
    const double seconds = bytes / 2.0 / 22050.0;
    EXPECT_GE(seconds, minSeconds) << file;
    EXPECT_LE(seconds, maxSeconds) << file;
    int peak = 0;
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    // Samples are widened to int before abs, so -32768 becomes 32768 and counts as clipping.
    for (Uint32 i = 0; i < bytes / 2; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    EXPECT_GT(peak, 8000) << file << " is nearly silent";
    EXPECT_LT(peak, 32767) << file << " clips";
    // SDL allocated the buffer, so SDL has to free it.
    SDL_FreeWAV(buffer);
}

TEST(SoundFilesTests, EveryEffectAndBothMusicLoopsAreShortMono16BitFiles) {
    // Walks the enum by number, which relies on its values running from 0 without gaps. An effect
    // added within SoundEffectCount is checked without a change here.
    for (std::size_t e = 0; e < SoundEffectCount; ++e)
        ExpectSound(EffectFile(static_cast<SoundEffect>(e)), 0.03, 1.5);
    ExpectSound(MusicFile(MusicTrack::Round), 2.0, 5.0);
    ExpectSound(MusicFile(MusicTrack::Menu), 4.0, 10.0);
}

} // namespace
