#include "sound/SoundSettings.h"

#include "core/Container.h"
#include "platform/audio/Audio.h"
#include "sound/SoundSettingsInstaller.h"
#include "support/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using sound::SoundSettings;

TEST(SoundSettingsTests, OnlyAStoredOneOrAMissingKeyMeansOnAndTheAudioServiceFollows) {
    struct Case {
        std::optional<int> Stored;
        bool On;
    };
    for (const Case c :
         {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        support::MemoryPrefs prefs;
        if (c.Stored) prefs.Disk()["sound_enabled"] = *c.Stored;
        prefs.Reopen();
        SoundSettings::SetSoundEnabled(!c.On);
        SoundSettings settings;
        EXPECT_EQ(settings.IsEnabled(), c.On) << c.Stored.value_or(-100);
        EXPECT_EQ(platform::audio::Audio::Get().IsEnabled(), c.On) << c.Stored.value_or(-100);
    }
    SoundSettings::SetSoundEnabled(false);
}

TEST(SoundSettingsTests, SetSoundSwitchesTheServiceAndFlushesAndSettingDirectlyDoesNotSave) {
    support::MemoryPrefs prefs;
    SoundSettings settings;
    settings.SetSound(false);
    EXPECT_FALSE(SoundSettings::IsSoundEnabled());
    EXPECT_FALSE(platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Shot));
    EXPECT_EQ(prefs.Disk().at("sound_enabled"), 0);
    settings.SetSound(true);
    EXPECT_EQ(prefs.Disk().at("sound_enabled"), 1);

    SoundSettings::SetSoundEnabled(false);
    prefs.Reopen();
    EXPECT_TRUE(SoundSettings().IsEnabled());
    SoundSettings::SetSoundEnabled(false);
}

TEST(SoundSettingsTests, InstallerBindsALoadedSettingsObjectUnderItsType) {
    support::MemoryPrefs prefs;
    prefs.Disk()["sound_enabled"] = 0;
    prefs.Reopen();
    sound::SoundSettingsInstaller installer;
    core::Container container({&installer});
    container.Init();
    SoundSettings* settings = container.Component<SoundSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsEnabled());
}

} // namespace
