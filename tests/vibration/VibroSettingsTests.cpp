/*
 * Checks how the vibration setting moves between the stored preference "vibro_enabled", a settings
 * object and the static flag VibroEnabled. Building the object reads the preference and overwrites
 * the flag; SetVibro changes the flag and saves. The tests write to the in-memory disk and then
 * reopen the preferences, so that the values are read as after a restart.
 */
#include "vibration/VibroSettings.h"

#include "core/Container.h"
#include "support/MemoryPrefs.h"
#include "vibration/VibroSettingsInstaller.h"

#include "platform/log/LogRecorder.h"

#include <gtest/gtest.h>

#include <climits>

#include <optional>

namespace {

using vibration::VibroSettings;

TEST(VibroSettingsTests, AStoredOneOrAMissingKeyMeansOnAndAValueOutOfRangeIsHeldToTheNearestWithAWarning) {
    struct Case {
        std::optional<int> Stored;
        bool On;
        std::size_t Warnings;
    };
    // A stored 7 is held to 1 and reads as on, INT_MIN is held to 0 and reads as off, and both
    // warn. A missing key is normal and stays silent.
    for (const Case c : {Case{std::nullopt, true, 0}, Case{1, true, 0}, Case{0, false, 0}, Case{2, true, 1},
                         Case{7, true, 1}, Case{-1, false, 1}, Case{INT_MIN, false, 1}}) {
        platform::log::LogRecorder log;
        support::MemoryPrefs prefs;
        if (c.Stored) prefs.Disk()["vibro_enabled"] = *c.Stored;
        prefs.Reopen();
        // The static flag outlives each case, so it starts at the opposite value; only the
        // constructor can make the last check pass.
        VibroSettings::VibroEnabled = !c.On;
        VibroSettings settings;
        EXPECT_EQ(settings.IsEnabled(), c.On) << c.Stored.value_or(-100);
        const auto warnings = log.Messages(platform::log::Level::Warning);
        ASSERT_EQ(warnings.size(), c.Warnings) << c.Stored.value_or(-100);
        if (c.Warnings > 0) {
            EXPECT_NE(warnings[0].find("\"vibro_enabled\""), std::string::npos) << warnings[0];
        }
        EXPECT_EQ(VibroSettings::VibroEnabled, c.On) << c.Stored.value_or(-100);
    }
}

TEST(VibroSettingsTests, SetVibroMirrorsTheFlagAndFlushesIt) {
    support::MemoryPrefs prefs;
    VibroSettings settings;
    settings.SetVibro(false);
    EXPECT_FALSE(VibroSettings::VibroEnabled);
    EXPECT_EQ(prefs.Disk().at("vibro_enabled"), 0);
    settings.SetVibro(true);
    EXPECT_EQ(prefs.Disk().at("vibro_enabled"), 1);

    VibroSettings::VibroEnabled = false; // set directly: not saved
    prefs.Reopen();
    // A new object reads the saved 1, so the direct change to the flag is lost on reopening.
    EXPECT_TRUE(VibroSettings().IsEnabled());
}

TEST(VibroSettingsTests, InstallerBindsALoadedSettingsObjectUnderItsType) {
    support::MemoryPrefs prefs;
    // Off is stored because a missing key means on; only an object that really loaded the
    // preference reports off.
    prefs.Disk()["vibro_enabled"] = 0;
    prefs.Reopen();
    vibration::VibroSettingsInstaller installer;
    core::Container container({&installer});
    container.Init();
    VibroSettings* settings = container.Component<VibroSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsEnabled());
}

} // namespace
