// The sound toggle through the real frame loop: the application container installs the setting,
// taps reach the button through the UI dispatch, the scale pulse runs on the tween system, and what
// the audio service plays is read from the trace.

#include "sound/SoundSwitchButton.h"

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/log/LogRecorder.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/components/RenderTypes.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/UiTypes.h"
#include "sound/RegisterSoundTypes.h"
#include "sound/SoundSettings.h"
#include "support/HostScene.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using Disk = platform::prefs::MemoryPrefsStorage::Disk;
using platform::audio::Audio;

// Without the container object nothing installs the sound setting, while the canvas and the button
// stay the same. The button names its two views by object id, so 4 and 5 must match the ids of its
// children.
std::string SceneJson(bool appContainer) {
    return std::string(R"({"objects": [)") +
           (appContainer ? R"({"id": 1, "name": "App", "components": [
              {"type": "AppContainer", "_soInstallers": ["config/SoundSettingsInstaller.json"]}]},)"
                         : "") +
           R"({"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
      {"id": 3, "name": "Toggle", "components": [
        {"type": "RectTransform", "SizeDelta": [200, 200]},
        {"type": "Image"},
        {"type": "SoundSwitchButton", "_activeView": 4, "_inActiveView": 5}], "children": [
          {"id": 4, "name": "On"},
          {"id": 5, "name": "Off"}]}]}]})";
}

// Owns one running game together with the process-wide state it depends on: the preferences
// storage, the audio back end and the sound switch. All three are set before the scene loads,
// because the setting is read and the button first drawn during start-up, and the destructor
// resets them for the next test.
struct SoundToggle {
    explicit SoundToggle(Disk stored, bool appContainer = true, std::string script = {})
        : Store(std::make_shared<Disk>(std::move(stored))) {
        // The storage works on the same map as Store, so a test can read what was saved while the
        // game is still running.
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>(Store));
        sound::SoundSettings::SetSoundEnabled(false); // as at process start
        auto recorder = std::make_unique<platform::audio::RecordingAudio>();
        // The raw pointer is taken before ownership moves to the service; it stays usable until
        // the destructor replaces the back end.
        Recorded = recorder.get();
        Audio::Get().SetBackEnd(std::move(recorder));
        support::HostSceneSettings s;
        s.Scene = SceneJson(appContainer);
        s.Files = {{"config/SoundSettingsInstaller.json", R"({"type": "SoundSettingsInstaller"})"}};
        // Taps reach the button only through the full presentation, whose display is 360x640; that
        // puts the centred toggle at (180, 320).
        s.Presentation = true;
        s.InputScript = std::move(script);
        s.RegisterTypes = [](platform::scene::TypeRegistry& types) {
            platform::render::components::RegisterRenderTypes(types);
            platform::ui::components::RegisterUiTypes(types);
            sound::RegisterSoundTypes(types);
        };
        s.AddSubsystems = [](platform::app::Engine& engine) {
            engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        };
        Game = std::make_unique<support::HostScene>(s);
    }
    ~SoundToggle() {
        // The game goes first, while the back end and the storage its objects may use are still in
        // place. Opening an empty storage last keeps this test's saved value from reaching the
        // next one.
        Game.reset();
        Audio::Get().SetBackEnd(nullptr);
        sound::SoundSettings::SetSoundEnabled(false);
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
    }

    // Gives "onoff" when both views are active and "" when neither is, so a single comparison
    // proves that exactly the expected view is shown.
    std::string Shown() {
        std::string s;
        if (Game->Find("On").IsActiveSelf()) s += "on";
        if (Game->Find("Off").IsActiveSelf()) s += "off";
        return s;
    }
    float Scale() { return Game->Find("Toggle").GetTransform().GetLocalScale().x; }

    std::shared_ptr<Disk> Store;
    platform::audio::RecordingAudio* Recorded = nullptr;
    std::unique_ptr<support::HostScene> Game;
};

} // namespace

TEST(SoundSwitchButton, FirstStartShowsOnAndEachTapFlipsSavesSwapsTheViewsAndClicksWhenOn) {
    support::TraceCapture trace;
    // The toggle sits at the display's centre (180, 320); taps at frames 2, 20 and 22.
    SoundToggle toggle({}, true,
                       "2f press 180 320\n3f release 180 320\n20f press 180 320\n20f release 180 320\n"
                       "22f press 180 320\n22f release 180 320\n");
    // Runs frames 0 and 1, so the first tap falls in the next step.
    toggle.Game->Step(2);
    EXPECT_TRUE(sound::SoundSettings::IsSoundEnabled());
    EXPECT_EQ(toggle.Shown(), "on");

    // The flip is expected in the frame of the press; the release only comes in frame 3.
    toggle.Game->Step(); // frame 2: off
    EXPECT_FALSE(sound::SoundSettings::IsSoundEnabled());
    EXPECT_EQ(toggle.Shown(), "off");
    EXPECT_EQ(toggle.Store->at("sound_enabled"), 0);
    EXPECT_GT(toggle.Scale(), 1.05f) << "the pulse starts from 1.1";
    // Runs frames 3 to 17, a quarter of a second at 1/60 s each, by which time the pulse must have
    // settled at its resting scale.
    toggle.Game->Step(15);
    EXPECT_FLOAT_EQ(toggle.Scale(), 1.0f);

    // Frames 18 and 19 pass without input before the tap. This one presses and releases within a
    // single frame and must still count as a tap.
    toggle.Game->Step(3); // frame 20: on again
    EXPECT_TRUE(sound::SoundSettings::IsSoundEnabled());
    EXPECT_EQ(toggle.Shown(), "on");
    EXPECT_EQ(toggle.Store->at("sound_enabled"), 1);
    toggle.Game->Step(2); // frame 22: a rapid tap restarts the pulse
    EXPECT_FALSE(sound::SoundSettings::IsSoundEnabled());
    EXPECT_GT(toggle.Scale(), 1.05f);

    // Only the tap that turned sound on was heard.
    EXPECT_EQ(toggle.Recorded->Count(platform::audio::SoundEffect::Button), 1);
    const auto sounds = trace.Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "button");
    EXPECT_EQ(sounds[0]["frame"], 20);
}

TEST(SoundSwitchButton, AStoredZeroOrLessShowsOffAndSilencesTheService) {
    // Each pass builds and tears down a whole game, so the second value is loaded from a clean
    // start and not left over from the first.
    for (int stored : {0, -1}) {
        SoundToggle toggle({{"sound_enabled", stored}});
        toggle.Game->Step();
        EXPECT_FALSE(sound::SoundSettings::IsSoundEnabled()) << stored;
        EXPECT_EQ(toggle.Shown(), "off") << stored;
        // Play reports false when the service is switched off, which shows that the stored value
        // reached the service as well as the view.
        EXPECT_FALSE(Audio::Get().Play(platform::audio::SoundEffect::Shot)) << stored;
    }
}

TEST(SoundSwitchButton, WithoutTheSettingItReportsOnceAndTapsDoNothing) {
    // Created before the toggle, so that an error logged while the scene loads is caught too.
    platform::log::LogRecorder log;
    SoundToggle toggle({}, false, "2f press 180 320\n3f release 180 320\n");
    // Runs frames 0 to 3, which cover both the press and the release. An extra error from the tap
    // would therefore break the count of one below.
    toggle.Game->Step(4);
    const auto errors = log.Messages(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not at container"), std::string::npos) << errors[0];
    // Sound is still off from the fixture's constructor: with no setting installed, nothing
    // applied the default of on.
    EXPECT_FALSE(sound::SoundSettings::IsSoundEnabled());
    // The key is absent rather than 0, which shows that the tap saved nothing.
    EXPECT_EQ(toggle.Store->count("sound_enabled"), 0u);
    EXPECT_EQ(toggle.Shown(), "off");
    EXPECT_TRUE(toggle.Recorded->Played.empty());
}
