// The device back end on SDL's dummy audio driver, which mixes in real time without a sound card.
#include "platform/audio/MixerAudio.h"

#include "platform/log/LogRecorder.h"
#include "support/HeadlessEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform::audio;

struct AudioDriver {
    /// An empty name leaves the choice to SDL.
    explicit AudioDriver(const char* name) {
        if (*name)
            setenv("SDL_AUDIODRIVER", name, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

MixerSettings RealAssets() {
    MixerSettings settings;
    settings.AssetsRoot = std::filesystem::path(BX_SOURCE_DIR) / "assets";
    settings.VoicesPerEffect = 3;
    return settings;
}

TEST(MixerAudioTests, OpensAtTheFirstSoundAndCapsTheVoicesOfEachEffect) {
    AudioDriver driver("dummy");
    platform::log::LogRecorder log;
    MixerAudio audio(RealAssets());
    EXPECT_FALSE(audio.IsOpen()) << "a run that never plays does not open the device";

    for (int i = 0; i < 10; ++i)
        audio.Play(SoundEffect::FatDeath, {});
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_EQ(audio.GetVoiceCount(SoundEffect::FatDeath), 3) << "ten starts, the oldest voices cut";
    audio.Play(SoundEffect::Multiply, {.Pitch = PitchForSemitones(7)});
    audio.Play(SoundEffect::Multiply, {.Pitch = 100.0f}); // beyond the variants: the highest one
    audio.Play(SoundEffect::Shot, {.Pitch = 0.0f, .Volume = -1.0f});
    EXPECT_EQ(audio.GetVoiceCount(SoundEffect::Multiply), 2) << "another effect has voices of its own";
    EXPECT_EQ(audio.GetVoiceCount(SoundEffect::Shot), 1);
    EXPECT_EQ(audio.GetVoiceCount(SoundEffect::FatDeath), 3);

    audio.PlayMusic(MusicTrack::Round);
    EXPECT_TRUE(audio.IsMusicSounding());
    audio.StopMusic();                  // fades out
    audio.PlayMusic(MusicTrack::Round); // a new round during the fade starts at once
    EXPECT_TRUE(audio.IsMusicSounding());
    EXPECT_TRUE(log.Messages(platform::log::Level::Warning).empty())
        << log.Messages(platform::log::Level::Warning)[0];
}

TEST(MixerAudioTests, TheMenuLoopCrossFadesIntoTheRoundsLoop) {
    AudioDriver driver("dummy");
    MixerSettings settings = RealAssets();
    settings.MusicCrossFadeMs = 150;
    MixerAudio audio(settings);
    audio.PlayMusic(MusicTrack::Menu);
    ASSERT_TRUE(audio.IsMusicSounding(MusicTrack::Menu));
    EXPECT_FALSE(audio.IsMusicFading(MusicTrack::Menu))
        << "with nothing before it, the first loop starts full";

    audio.PlayMusic(MusicTrack::Round);
    EXPECT_TRUE(audio.IsMusicFading(MusicTrack::Menu)) << "the menu loop gives way gradually, it is not cut";
    EXPECT_TRUE(audio.IsMusicFading(MusicTrack::Round));
    // The dummy driver mixes in real time: the fade ends within its length plus a device buffer.
    for (int waited = 0; waited < 2000 && audio.IsMusicSounding(MusicTrack::Menu); waited += 10)
        SDL_Delay(10);
    EXPECT_FALSE(audio.IsMusicSounding(MusicTrack::Menu));
    EXPECT_TRUE(audio.IsMusicSounding(MusicTrack::Round));
    EXPECT_FALSE(audio.IsMusicFading(MusicTrack::Round)) << "the round's loop ends the fade at full volume";

    audio.StopMusic();
    EXPECT_TRUE(audio.IsMusicFading(MusicTrack::Round)) << "a stop fades out too";
}

// Which voice gave way shows in the channels' volumes: each start sets its own, the oldest is
// the quietest here, the newest the loudest.
TEST(MixerAudioTests, AFullEffectCutsItsOldestVoiceForTheNewSound) {
    AudioDriver driver("dummy");
    MixerAudio audio(RealAssets());
    const auto sounding = [] {
        std::vector<int> volumes;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
        std::sort(volumes.begin(), volumes.end());
        return volumes;
    };
    // The loss sound lasts over a second, so every voice still sounds at the end. The voices start
    // a few milliseconds apart: the mixer tells their age by the millisecond.
    for (float volume : {0.2f, 0.4f, 0.6f}) {
        audio.Play(SoundEffect::Loss, {.Volume = volume});
        SDL_Delay(5);
    }
    ASSERT_TRUE(audio.IsOpen());
    const std::vector<int> full = sounding();
    ASSERT_EQ(full.size(), 3u);
    ASSERT_LT(full[0], full[1]);
    ASSERT_LT(full[1], full[2]);

    audio.Play(SoundEffect::Loss, {.Volume = 0.8f});
    const std::vector<int> after = sounding();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], full[1]) << "the oldest voice, and only it, gave way";
    EXPECT_EQ(after[1], full[2]);
    EXPECT_GT(after[2], full[2]) << "the new sound is heard";
}

TEST(MixerAudioTests, WithoutADeviceItWarnsOnceAndStaysSilent) {
    // A driver that does not exist; then SDL's own choice, which on a machine without a sound card
    // (CI, containers) must end the same way.
    for (const char* name : {"bx-no-such-driver", ""}) {
        AudioDriver driver(name);
        platform::log::LogRecorder log;
        MixerAudio audio(RealAssets());
        audio.Play(SoundEffect::Shot, {});
        if (audio.IsOpen()) {
            EXPECT_EQ(*name, '\0') << "a device opened on a driver that does not exist";
            continue; // this machine has a sound device
        }
        audio.PlayMusic(MusicTrack::Round);
        audio.Play(SoundEffect::Win, {});
        audio.StopMusic();
        EXPECT_EQ(audio.GetVoiceCount(SoundEffect::Shot), 0);
        const auto warnings = log.Messages(platform::log::Level::Warning);
        ASSERT_EQ(warnings.size(), 1u) << name;
        EXPECT_NE(warnings[0].find("sounds are silent"), std::string::npos) << warnings[0];
    }
}

TEST(MixerAudioTests, AMissingOrBrokenFileSilencesOnlyItsOwnSoundAndNamesTheFile) {
    AudioDriver driver("dummy");
    support::TempAssets files;
    files.Write("audio/shot.wav", "not a sound");
    std::filesystem::copy_file(std::filesystem::path(BX_SOURCE_DIR) / "assets/audio/win.wav",
                               files.GetRoot() / "audio/win.wav");
    platform::log::LogRecorder log;
    MixerSettings settings;
    settings.AssetsRoot = files.GetRoot();
    MixerAudio audio(settings);
    audio.Play(SoundEffect::Shot, {});
    audio.Play(SoundEffect::Win, {});
    audio.PlayMusic(MusicTrack::Round);
    EXPECT_EQ(audio.GetVoiceCount(SoundEffect::Shot), 0);
    EXPECT_EQ(audio.GetVoiceCount(SoundEffect::Win), 1);
    EXPECT_FALSE(audio.IsMusicSounding());

    const auto warnings = log.Messages(platform::log::Level::Warning);
    EXPECT_EQ(warnings.size(), SoundEffectCount - 1 + MusicTrackCount)
        << "one for each file but win.wav, both music loops included";
    const std::string shot = (files.GetRoot() / "audio/shot.wav").string();
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [&](const std::string& w) { return w.find(shot) != std::string::npos; }));
}

} // namespace
