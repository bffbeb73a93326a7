#include "vibration/VibroSettings.h"

#include "core/Container.h"
#include "support/MemoryPrefs.h"
#include "vibration/VibroSettingsInstaller.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using vibration::VibroSettings;

TEST(VibroSettingsTests, OnlyAStoredOneOrAMissingKeyMeansOn) {
    struct Case {
        std::optional<int> Stored;
        bool On;
    };
    for (const Case c :
         {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        support::MemoryPrefs prefs;
        if (c.Stored) prefs.Disk()["vibro_enabled"] = *c.Stored;
        prefs.Reopen();
        VibroSettings::VibroEnabled = !c.On;
        VibroSettings settings;
        EXPECT_EQ(settings.IsEnabled(), c.On) << c.Stored.value_or(-100);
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
    EXPECT_TRUE(VibroSettings().IsEnabled());
}

TEST(VibroSettingsTests, InstallerBindsALoadedSettingsObjectUnderItsType) {
    support::MemoryPrefs prefs;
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
