// A double tap on a result button through the real game: the start-up scene, the game scene and
// its first level, tap to start, the round ended, then RETRY or NEXT tapped once or twice where the
// screen's trace event lists it. A second tap must change nothing: the same states, one level, the
// same scenes and entities, and the same enemies in the next round as after one tap.
#include "core/EcsStartup.h"
#include "game/components/EnemyComponents.h"
#include "levels/LevelSignals.h"
#include "platform/scene/GameObject.h"
#include "states/StateFactory.h"
#include "support/GameFixture.h"
#include "support/MemoryPrefs.h"
#include "support/TraceCapture.h"
#include "vibration/VibroSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace double_tap_test {

/// What a player could tell apart after the taps, once the level has come in and the next round
/// has run for a while.
struct Outcome {
    std::vector<std::string> States; // entered from the first tap on
    int LevelsSpawned = 0;
    std::size_t Scenes = 0; // loaded scenes
    std::uint32_t LevelEntities = 0;
    std::uint32_t Waves = 0;
    int Enemies = 0; // spawned in the first seconds of the next round
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "states";
    for (const auto& s : o.States)
        out << " " << s;
    return out << ", " << o.LevelsSpawned << " levels spawned, " << o.Scenes << " scenes, " << o.LevelEntities
               << " level entities, " << o.Waves << " waves, " << o.Enemies << " enemies";
}

class Game : public support::GameFixture {
public:
    Game() : GameFixture(Settings()) {}

    std::size_t SceneCount() { return GetHeadless().GetScenes().GetSceneCount(); }

    /// The game's world, once its host runs.
    ecs::World* TryGetWorld() {
        platform::scene::GameObject* host = GetHeadless().TryFind("EcsStartup");
        auto* startup = host ? host->TryGetComponent<core::EcsStartup>() : nullptr;
        return startup ? startup->TryGetWorld() : nullptr;
    }

    /// Taps at (x, y) once per entry of `after` (frames after the next one), each a press and a
    /// release in the frame after it.
    void Tap(int x, int y, const std::vector<int>& after) {
        const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        std::string script;
        for (int gap : after) {
            const auto frame = Frame() + 1 + gap;
            script += std::to_string(frame) + "f press" + at + std::to_string(frame + 1) + "f release" + at;
        }
        SetScript(script, "taps");
    }

private:
    static support::GameFixtureSettings Settings() {
        support::GameFixtureSettings settings;
        settings.Frame.Window = "1080x1920";
        return settings;
    }
};

// The buttons of the last "shown" event of screen `id`, or null.
nlohmann::json ShownButtons(const support::TraceCapture& trace, int id) {
    nlohmann::json buttons;
    for (const auto& e : trace.Events("screen"))
        if (e["op"] == "shown" && e["id"] == id) buttons = e["buttons"];
    return buttons;
}

std::size_t Count(const support::TraceCapture& trace, const std::string& event, const std::string& op) {
    std::size_t n = 0;
    for (const auto& e : trace.Events(event))
        n += e["op"] == op ? 1 : 0;
    return n;
}

enum class Result { Failed, Completed };

// Plays up to the result screen, taps its button at `taps` (frames apart from the first) and reads
// what came of it.
Outcome Play(Result result, const std::vector<int>& taps) {
    support::MemoryPrefs prefs;
    support::TraceCapture trace;
    vibration::VibroSettings::VibroEnabled = false;
    Game game;
    Outcome out;
    auto tapShown = [&](int screen, const std::string& name, const std::vector<int>& at) {
        if (!game.StepUntil([&] { return !ShownButtons(trace, screen).is_null(); }, 600)) {
            ADD_FAILURE() << "screen " << screen << " never finished showing";
            return;
        }
        for (const auto& b : ShownButtons(trace, screen))
            if (b["name"] == name) return game.Tap(b["x"].get<int>(), b["y"].get<int>(), at);
        ADD_FAILURE() << "screen " << screen << " lists no " << name;
    };
    tapShown(0, "TapToStartButton", {0});
    game.Step(4);
    ecs::World* world = game.TryGetWorld();
    if (!world) {
        ADD_FAILURE() << "the game scene never ran";
        return out;
    }
    // The round ends as the win and loss systems end it.
    if (result == Result::Failed)
        states::StateFactory::CreateState<states::RoundFailedState>(*world);
    else
        states::StateFactory::CreateState<states::RoundCompletedState>(*world);
    const std::size_t statesBefore = trace.Events("state").size();
    const std::size_t spawnedBefore = Count(trace, "level", "spawned");
    tapShown(result == Result::Failed ? 3 : 2, result == Result::Failed ? "RetryButton" : "NextButton", taps);

    // The level comes in behind the tap-to-start screen; a second load would follow within a second.
    const std::size_t startsBefore = Count(trace, "screen", "shown");
    game.StepUntil([&] { return Count(trace, "screen", "shown") > startsBefore; }, 600);
    game.Step(60);
    const auto states = trace.Events("state");
    for (std::size_t i = statesBefore; i < states.size(); ++i)
        out.States.push_back(states[i]["name"]);
    out.LevelsSpawned = static_cast<int>(Count(trace, "level", "spawned") - spawnedBefore);
    out.Scenes = game.SceneCount();
    out.LevelEntities = world->GetPool<levels::LevelEntityTag>().Count();
    out.Waves = world->GetPool<game::EnemyWaves>().Count();

    const std::size_t enemiesBefore = Count(trace, "enemy", "spawned");
    tapShown(0, "TapToStartButton", {0});
    game.Step(240);
    out.Enemies = static_cast<int>(Count(trace, "enemy", "spawned") - enemiesBefore);
    return out;
}

TEST(DoubleTapTests, ASecondTapOnRetryOrNextChangesNothing) {
    for (const Result result : {Result::Failed, Result::Completed}) {
        SCOPED_TRACE(result == Result::Failed ? "RETRY" : "NEXT");
        const Outcome once = Play(result, {0});
        EXPECT_EQ(once.LevelsSpawned, 1) << once;
        EXPECT_EQ(once.Waves, 1u) << once;
        EXPECT_GT(once.Enemies, 0) << once;
        for (int gap : {2, 4, 12}) {
            SCOPED_TRACE("taps " + std::to_string(gap) + " frames apart");
            EXPECT_EQ(Play(result, {0, gap}), once);
        }
    }
}

} // namespace double_tap_test
