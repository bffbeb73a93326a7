// The player's on/off settings, sound and vibration, as one table: the stored flag and the
// process-wide switch it mirrors, the installer, and the button through the real frame loop (the
// application container installs the setting, taps reach the button through the UI dispatch, the
// scale pulse runs on the tween system, what the audio service plays is read from the trace).

#include "core/Container.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/log/LogRecorder.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/components/RegisterRenderTypes.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/RegisterUiTypes.h"
#include "sound/RegisterSoundTypes.h"
#include "sound/SoundSettings.h"
#include "sound/SoundSettingsInstaller.h"
#include "support/HostScene.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "vibration/RegisterVibrationTypes.h"
#include "vibration/VibroSettings.h"
#include "vibration/VibroSettingsInstaller.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using Disk = platform::prefs::MemoryPrefsStorage::Disk;
using platform::audio::Audio;

// One row of the table: what differs between the two settings, so that each test body is written
// once. The strings must match the stored key and the type names that the scene and config data
// use.
struct Kind {
    const char* Name;
    const char* Key;
    const char* Installer;
    const char* Button;
    toggle::Switch Process;
    void (*Register)(platform::scene::TypeRegistry&);
    std::unique_ptr<toggle::PersistedToggle> (*Make)();
    /// Installs the setting in a container; whether the bound object is on, none when unbound.
    std::optional<bool> (*Install)();
    /// The button's clicks heard in the tap test (sound clicks when it comes on).
    int Clicks;
    /// What the switch governs is heard now; null where the switch governs no service of its own.
    bool (*Plays)();
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.Name;
}

// Runs one installer in a container of its own. The installer is declared first so that it
// outlives the container holding its address, and the answer is copied out before both are
// destroyed. An empty result means that nothing was bound, which a plain bool could not tell from
// "off".
template <class Setting, class Installer>
std::optional<bool> InstallWith() {
    Installer installer;
    core::Container container({&installer});
    container.Init();
    Setting* setting = container.Component<Setting>();
    return setting ? std::optional<bool>(setting->IsEnabled()) : std::nullopt;
}

// The Make lambdas spell out the base pointer type because a lambda converts to a function pointer
// only with the exact return type; make_unique of the concrete class would not compile here.
const Kind Kinds[] = {
    {"Sound", "sound_enabled", "SoundSettingsInstaller", "SoundSwitchButton", sound::SoundSettings::Process,
     sound::RegisterSoundTypes,
     [] { return std::unique_ptr<toggle::PersistedToggle>(new sound::SoundSettings()); },
     InstallWith<sound::SoundSettings, sound::SoundSettingsInstaller>, 1,
     [] { return Audio::Get().Play(platform::audio::SoundEffect::Shot); }},
    {"Vibration", "vibro_enabled", "VibroSettingsInstaller", "VibroSwitchButton",
     vibration::VibroSettings::Process, vibration::RegisterVibrationTypes,
     [] { return std::unique_ptr<toggle::PersistedToggle>(new vibration::VibroSettings()); },
     InstallWith<vibration::VibroSettings, vibration::VibroSettingsInstaller>, 0, nullptr},
};

class ToggleTest : public ::testing::TestWithParam<Kind> {
protected:
    // The switches belong to the process and outlive a test, so they are put back here, which also
    // happens after a failed assertion has left the test body early.
    ~ToggleTest() override {
        GetParam().Process.Set(false);
        Audio::Get().SetEnabled(false);
    }
};

// Builds the scene text. With appContainer, an extra object loads the installer from the config
// file that Toggle supplies under the same path; without it the button finds no setting. Ids 4 and
// 5 tie the button's two views to the children "On" and "Off", the names Shown looks up.
std::string SceneJson(const Kind& kind, bool appContainer) {
    return std::string(R"({"objects": [)") +
           (appContainer ? std::string(R"({"id": 1, "name": "App", "components": [
              {"type": "AppContainer", "_soInstallers": ["config/)") +
                               kind.Installer + R"(.json"]}]},)"
                         : std::string()) +
           R"({"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
      {"id": 3, "name": "Toggle", "components": [
        {"type": "RectTransform", "SizeDelta": [200, 200]},
        {"type": "Image"},
        {"type": ")" +
           kind.Button + R"(", "_activeView": 4, "_inActiveView": 5}], "children": [
          {"id": 4, "name": "On"},
          {"id": 5, "name": "Off"}]}]}]})";
}

// A running scene with one toggle button over a given stored state. Preferences, switch and
// recorder are put in place before the scene is built, because the setting and the button read
// them once it runs.
struct Toggle {
    Toggle(const Kind& kind, Disk stored, bool appContainer = true, std::string script = {})
        : Store(std::make_shared<Disk>(std::move(stored))), Process(kind.Process) {
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>(Store));
        // Audio on, so that a click the button should not give is heard; the switch as at process start.
        Audio::Get().SetEnabled(true);
        Process.Set(false);
        auto recorder = std::make_unique<platform::audio::RecordingAudio>();
        // Kept as a plain pointer because ownership moves to the audio service on the next line.
        Recorded = recorder.get();
        Audio::Get().SetBackEnd(std::move(recorder));
        support::HostSceneSettings s;
        s.Scene = SceneJson(kind, appContainer);
        // The installer's config asset, for example config/SoundSettingsInstaller.json holding
        // {"type": "SoundSettingsInstaller"}.
        s.Files = {{std::string("config/") + kind.Installer + ".json",
                    std::string(R"({"type": ")") + kind.Installer + "\"}"}};
        s.Presentation = true;
        s.InputScript = std::move(script);
        s.RegisterTypes = [&kind](platform::scene::TypeRegistry& types) {
            platform::render::components::RegisterRenderTypes(types);
            platform::ui::components::RegisterUiTypes(types);
            kind.Register(types);
        };
        // The button's scale pulse is a tween, so without this subsystem it would not advance.
        s.AddSubsystems = [](platform::app::Engine& engine) {
            engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
        };
        Game = std::make_unique<support::HostScene>(s);
    }
    // The scene goes first, while the services its objects use are still set up; then the recorder
    // is dropped and the store reopened on an empty disk, so nothing stored here reaches the next
    // test.
    ~Toggle() {
        Game.reset();
        Audio::Get().SetBackEnd(nullptr);
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
    }

    // Joins the names of the active views, so that both at once ("onoff") or neither ("") also
    // fails a comparison with "on" or "off".
    std::string Shown() {
        std::string s;
        if (Game->Find("On").IsActiveSelf()) s += "on";
        if (Game->Find("Off").IsActiveSelf()) s += "off";
        return s;
    }
    float Scale() { return Game->Find("Toggle").GetTransform().GetLocalScale().x; }
    bool On() const { return Process.Get(); }

    // The disk is shared with the open store, so a test sees here what has really been flushed.
    std::shared_ptr<Disk> Store;
    toggle::Switch Process;
    // Not owned: read it only while Game is alive.
    platform::audio::RecordingAudio* Recorded = nullptr;
    std::unique_ptr<support::HostScene> Game;
};

TEST_P(ToggleTest, AStoredOneOrAMissingKeyMeansOnTheSwitchFollowsAndAValueOutOfRangeIsHeldWithAWarning) {
    const Kind& kind = GetParam();
    struct Case {
        std::optional<int> Stored;
        bool On;
        std::size_t Warnings;
    };
    // The valid values are 0 and 1. Anything above is held at 1, so 7 means on with one warning;
    // anything below is held at 0, so INT_MIN means off with one warning. A missing key is not an
    // error and gives no warning.
    for (const Case c : {Case{std::nullopt, true, 0}, Case{1, true, 0}, Case{0, false, 0}, Case{2, true, 1},
                         Case{7, true, 1}, Case{-1, false, 1}, Case{INT_MIN, false, 1}}) {
        // -100 stands for the missing key in failure messages; no case stores that value.
        SCOPED_TRACE(c.Stored.value_or(-100));
        platform::log::LogRecorder log;
        support::MemoryPrefs prefs;
        // The store is already open at this point, so the value is put on its disk and the store
        // opened again, as the next launch would find it.
        if (c.Stored) prefs.Disk()[kind.Key] = *c.Stored;
        prefs.Reopen();
        // Start from the opposite state, so that the last check passes only if making the setting
        // really wrote the switch.
        kind.Process.Set(!c.On);
        const auto setting = kind.Make();
        EXPECT_EQ(setting->IsEnabled(), c.On);
        const auto warnings = log.Messages(platform::log::Level::Warning);
        ASSERT_EQ(warnings.size(), c.Warnings);
        if (c.Warnings > 0) {
            EXPECT_NE(warnings[0].find(std::string("\"") + kind.Key + "\""), std::string::npos)
                << warnings[0];
        }
        EXPECT_EQ(kind.Process.Get(), c.On);
    }
}

TEST_P(ToggleTest, SettingSwitchesTheProcessAndFlushesAndSettingTheSwitchDirectlyDoesNotSave) {
    const Kind& kind = GetParam();
    support::MemoryPrefs prefs;
    const auto setting = kind.Make();
    // The disk is empty, so the setting starts on and this is a real change.
    setting->Set(false);
    EXPECT_FALSE(kind.Process.Get());
    if (kind.Plays) {
        EXPECT_FALSE(kind.Plays());
    }
    // Read from the disk rather than the store: the value is there only if Set flushed it without
    // being asked.
    EXPECT_EQ(prefs.Disk().at(kind.Key), 0);
    setting->Set(true);
    EXPECT_EQ(prefs.Disk().at(kind.Key), 1);

    kind.Process.Set(false); // set directly: not saved
    prefs.Reopen();
    // The disk still holds the 1 from Set(true), so a newly made setting is on although the switch
    // was turned off.
    EXPECT_TRUE(kind.Make()->IsEnabled());
}

TEST_P(ToggleTest, InstallerBindsALoadedSettingsObjectUnderItsType) {
    const Kind& kind = GetParam();
    support::MemoryPrefs prefs;
    // Zero rather than one: a missing key also means on, so only "off" proves that the stored
    // value was loaded.
    prefs.Disk()[kind.Key] = 0;
    prefs.Reopen();
    EXPECT_EQ(kind.Install(), std::optional<bool>(false));
}

TEST_P(ToggleTest, FirstStartShowsOnAndEachTapFlipsSavesAndSwapsTheViews) {
    const Kind& kind = GetParam();
    // Opened before the scene and closed after it, since locals are destroyed in reverse order;
    // sounds from the whole run are therefore captured.
    support::TraceCapture trace;
    // The toggle sits at the display's centre (180, 320); taps at frames 2, 20 and 22.
    Toggle toggle(kind, {}, true,
                  "2f press 180 320\n3f release 180 320\n20f press 180 320\n20f release 180 320\n"
                  "22f press 180 320\n22f release 180 320\n");
    // Runs frames 0 and 1, so the first tap is still to come.
    toggle.Game->Step(2);
    EXPECT_TRUE(toggle.On());
    EXPECT_EQ(toggle.Shown(), "on");

    // The release comes on frame 3, yet the state has changed by the end of frame 2: the button
    // acts on the press.
    toggle.Game->Step(); // frame 2: off
    EXPECT_FALSE(toggle.On());
    EXPECT_EQ(toggle.Shown(), "off");
    EXPECT_EQ(toggle.Store->at(kind.Key), 0);
    EXPECT_GT(toggle.Scale(), 1.05f) << "the pulse starts from 1.1";
    // Frames 3 to 17, 15 frames of 1/60 s, by which time the pulse is back at its resting scale.
    toggle.Game->Step(15); // 0.25 s later
    EXPECT_FLOAT_EQ(toggle.Scale(), 1.0f);

    toggle.Game->Step(3); // frame 20: on again
    EXPECT_TRUE(toggle.On());
    EXPECT_EQ(toggle.Shown(), "on");
    EXPECT_EQ(toggle.Store->at(kind.Key), 1);
    // Two frames after the previous tap that pulse is still running, so this covers a restart in
    // the middle of one.
    toggle.Game->Step(2); // frame 22: a rapid tap restarts the pulse
    EXPECT_FALSE(toggle.On());
    EXPECT_GT(toggle.Scale(), 1.05f);

    // Sound clicks on the tap that turned it on, and only then; vibration never clicks.
    EXPECT_EQ(toggle.Recorded->Count(platform::audio::SoundEffect::Button), kind.Clicks);
    const auto sounds = trace.Events("sound");
    ASSERT_EQ(sounds.size(), static_cast<std::size_t>(kind.Clicks));
    if (kind.Clicks > 0) {
        EXPECT_EQ(sounds[0]["name"], "button");
        EXPECT_EQ(sounds[0]["frame"], 20);
    }
}

TEST_P(ToggleTest, AStoredZeroOrLessShowsOffAndSwitchesOff) {
    const Kind& kind = GetParam();
    // -1 is held at 0, so it has to look the same as a stored 0 in the scene too.
    for (int stored : {0, -1}) {
        SCOPED_TRACE(stored);
        Toggle toggle(kind, {{kind.Key, stored}});
        toggle.Game->Step();
        EXPECT_FALSE(toggle.On());
        EXPECT_EQ(toggle.Shown(), "off");
        if (kind.Plays) {
            EXPECT_FALSE(kind.Plays());
        }
    }
}

TEST_P(ToggleTest, WithoutTheSettingItReportsOnceAndTapsDoNothing) {
    const Kind& kind = GetParam();
    // Declared before the scene so that errors reported while it loads are caught as well.
    platform::log::LogRecorder log;
    Toggle toggle(kind, {}, false, "2f press 180 320\n3f release 180 320\n");
    toggle.Game->Step(4);
    const auto errors = log.Messages(platform::log::Level::Error);
    // Exactly one over four frames and a tap: the missing setting is not reported again for each
    // frame or press.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not at container"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(kind.Button), std::string::npos) << errors[0];
    EXPECT_FALSE(toggle.On());
    // The tap must not create the key either, or a button without its setting would still change
    // what the next launch loads.
    EXPECT_EQ(toggle.Store->count(kind.Key), 0u);
    EXPECT_EQ(toggle.Shown(), "off");
    EXPECT_TRUE(toggle.Recorded->Played.empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, ToggleTest, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores and requires it to be unique.
                             return std::string(info.param.Name);
                         });

} // namespace
