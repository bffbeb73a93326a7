// The vibration toggle through the real frame loop: the application container installs the
// setting, taps reach the button through the UI dispatch, the scale pulse runs on the tween system.

#include "vibration/VibroSwitchButton.h"

#include "platform/log/LogRecorder.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/components/RenderTypes.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/UiTypes.h"
#include "support/HostScene.h"
#include "vibration/RegisterVibrationTypes.h"
#include "vibration/VibroSettings.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using Disk = platform::prefs::MemoryPrefsStorage::Disk;

// The toggle refers to its two views by object id, 4 for on and 5 for off. Without `appContainer`
// nothing installs the setting, which the last test relies on.
std::string SceneJson(bool appContainer) {
    return std::string(R"({"objects": [)") +
           (appContainer ? R"({"id": 1, "name": "App", "components": [
              {"type": "AppContainer", "_soInstallers": ["config/VibroSettingsInstaller.json"]}]},)"
                         : "") +
           R"({"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
      {"id": 3, "name": "Toggle", "components": [
        {"type": "RectTransform", "SizeDelta": [200, 200]},
        {"type": "Image"},
        {"type": "VibroSwitchButton", "_activeView": 4, "_inActiveView": 5}], "children": [
          {"id": 4, "name": "On"},
          {"id": 5, "name": "Off"}]}]}]})";
}

// Builds a whole game around the toggle. The disk is shared between the preferences and the test,
// so a test can preset a value and later read what was saved.
struct VibroToggle {
    explicit VibroToggle(Disk stored, bool appContainer = true, std::string script = {})
        : Store(std::make_shared<Disk>(std::move(stored))) {
        // The preferences must be open before the scene is built, because the container's
        // installer loads the setting from them.
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>(Store));
        vibration::VibroSettings::VibroEnabled = false; // as at process start
        support::HostSceneSettings s;
        s.Scene = SceneJson(appContainer);
        s.Files = {{"config/VibroSettingsInstaller.json", R"({"type": "VibroSettingsInstaller"})"}};
        s.Presentation = true;
        s.InputScript = std::move(script);
        s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
            platform::render::components::RegisterRenderTypes(types);
            platform::ui::components::RegisterUiTypes(types);
            vibration::RegisterVibrationTypes(types);
        };
        s.AddSubsystems = [](platform::app::Engine& engine) {
            engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        };
        Game = std::make_unique<support::HostScene>(s);
    }
    ~VibroToggle() {
        // Preferences are global to the process, so a fresh empty store replaces this one and
        // later tests do not see its values. Game is a member and is still alive at this point.
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
    }

    // Both names are joined, so "onoff" or an empty string reveals that the views were not swapped
    // as a pair.
    std::string Shown() {
        std::string s;
        if (Game->Find("On").IsActiveSelf()) s += "on";
        if (Game->Find("Off").IsActiveSelf()) s += "off";
        return s;
    }
    float Scale() { return Game->Find("Toggle").GetTransform().GetLocalScale().x; }

    std::shared_ptr<Disk> Store;
    std::unique_ptr<support::HostScene> Game;
};

} // namespace

// Frames count from 0, so Step(2) runs frames 0 and 1 and the next step runs frame 2. An empty
// store means on, although the flag was set to false before the scene loaded.
TEST(VibroSwitchButton, FirstStartShowsOnAndEachTapFlipsSavesAndSwapsTheViews) {
    // The toggle sits at the display's centre (180, 320); taps at frames 2, 20 and 22.
    VibroToggle toggle({}, true,
                       "2f press 180 320\n3f release 180 320\n20f press 180 320\n20f release 180 320\n"
                       "22f press 180 320\n22f release 180 320\n");
    toggle.Game->Step(2);
    EXPECT_TRUE(vibration::VibroSettings::VibroEnabled);
    EXPECT_EQ(toggle.Shown(), "on");

    // The release only comes at frame 3, so the checks below show that the press alone flips the
    // setting, and that it is saved in the same frame.
    toggle.Game->Step(); // frame 2: tap
    EXPECT_FALSE(vibration::VibroSettings::VibroEnabled);
    EXPECT_EQ(toggle.Shown(), "off");
    EXPECT_EQ(toggle.Store->at("vibro_enabled"), 0);
    EXPECT_GT(toggle.Scale(), 1.05f) << "the pulse starts from 1.1";
    // Frames 3 to 17 let the pulse finish, so the scale must be back at exactly 1 before the next
    // tap.
    toggle.Game->Step(15); // 0.25 s later
    EXPECT_FLOAT_EQ(toggle.Scale(), 1.0f);

    // Frames 18 to 20; press and release fall in the same frame here and still count as one tap.
    toggle.Game->Step(3); // frame 20: tap
    EXPECT_TRUE(vibration::VibroSettings::VibroEnabled);
    EXPECT_EQ(toggle.Shown(), "on");
    EXPECT_EQ(toggle.Store->at("vibro_enabled"), 1);
    // Only two frames after the previous tap the first pulse is still running. The tap must flip
    // the setting all the same and leave the scale raised.
    toggle.Game->Step(2); // frame 22: a rapid tap restarts the pulse
    EXPECT_FALSE(vibration::VibroSettings::VibroEnabled);
    EXPECT_GT(toggle.Scale(), 1.05f);
}

TEST(VibroSwitchButton, AStoredZeroOrLessShowsOff) {
    // -1 is out of range and is held to 0, so it shows the same view as a stored 0.
    for (int stored : {0, -1}) {
        VibroToggle toggle({{"vibro_enabled", stored}});
        toggle.Game->Step();
        EXPECT_FALSE(vibration::VibroSettings::VibroEnabled) << stored;
        EXPECT_EQ(toggle.Shown(), "off") << stored;
    }
}

// The scene has no container, so the button cannot find its setting. The tap in the script lands
// on it all the same, to show that it is ignored.
TEST(VibroSwitchButton, WithoutTheSettingItReportsOnceAndTapsDoNothing) {
    platform::log::LogRecorder log;
    VibroToggle toggle({}, false, "2f press 180 320\n3f release 180 320\n");
    // Four frames cover the start, the press and the release, so an error repeated per frame or
    // per tap would break the count of one.
    toggle.Game->Step(4);
    const auto errors = log.Messages(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not at container"), std::string::npos) << errors[0];
    EXPECT_FALSE(vibration::VibroSettings::VibroEnabled);
    // The key must be absent, not just 0: an ignored tap may not write anything.
    EXPECT_EQ(toggle.Store->count("vibro_enabled"), 0u);
    // With no setting to read, the button shows the off view.
    EXPECT_EQ(toggle.Shown(), "off");
}
