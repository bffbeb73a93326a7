/*
 * Checks how the saved sound switch is loaded, applied to the audio service and written back. A
 * case first fills the fake disk and reopens the preferences, then builds a SoundSettings, because
 * construction is what loads the value and switches the service. The enabled state is reached
 * through static calls and outlives a test, so a test that may leave sound on ends by switching it
 * off.
 */
#include "sound/SoundSettings.h"

#include "core/Container.h"
#include "platform/audio/Audio.h"
#include "sound/SoundSettingsInstaller.h"
#include "support/MemoryPrefs.h"

#include "platform/log/LogRecorder.h"

#include <gtest/gtest.h>

#include <climits>

#include <optional>

namespace {

using sound::SoundSettings;

TEST(SoundSettingsTests,
     AStoredOneOrAMissingKeyMeansOnTheServiceFollowsAndAValueOutOfRangeIsHeldWithAWarning) {
    struct Case {
        std::optional<int> Stored;
        bool On;
        std::size_t Warnings;
    };
    // Values above 1 are held to on and values below 0 to off, with one warning each: 7 gives
    // true, INT_MIN gives false. A missing key is on without a warning.
    for (const Case c : {Case{std::nullopt, true, 0}, Case{1, true, 0}, Case{0, false, 0}, Case{2, true, 1},
                         Case{7, true, 1}, Case{-1, false, 1}, Case{INT_MIN, false, 1}}) {
        platform::log::LogRecorder log;
        support::MemoryPrefs prefs;
        if (c.Stored) prefs.Disk()["sound_enabled"] = *c.Stored;
        prefs.Reopen();
        // Starts from the opposite state, so the checks below pass only if the constructor itself
        // applies the stored value.
        SoundSettings::SetSoundEnabled(!c.On);
        SoundSettings settings;
        EXPECT_EQ(settings.IsEnabled(), c.On) << c.Stored.value_or(-100);
        const auto warnings = log.Messages(platform::log::Level::Warning);
        // Has to stop the test on a mismatch, since warnings[0] is read next.
        ASSERT_EQ(warnings.size(), c.Warnings) << c.Stored.value_or(-100);
        if (c.Warnings > 0) {
            EXPECT_NE(warnings[0].find("\"sound_enabled\""), std::string::npos) << warnings[0];
        }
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

    // The static setter changes the running state only: the disk still holds the 1 saved above, so
    // a newly built object comes up on.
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
