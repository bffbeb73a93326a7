// The enemy counter's two numbers through the real frame loop: the default enemies still to come
// and the enemies still to defeat, while a wave walks in and a real shot kills.
#include "scenarios/EnemyRound.h"

#include "game/components/GameComponents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/components/UiComponents.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using enemytest::EnemyRound;
using enemytest::RoundSettings;

// Two waves of three default enemies from z = 16, the second once the first is gone (so the round
// is not won before the first crowd walks); the counter's template count is given. A second wave
// object, when asked, sends the same crowd again beside the first, with no counter of its own.
RoundSettings CounterLevel(int enemyCount, bool secondStream = false) {
    RoundSettings s;
    // The counter hangs under the wave, as in the game's levels: only the wave spawns it.
    s.LevelObjects = enemytest::FieldObjects() + "," +
                     R"({"name": "EnemyWave", "transform": {"position": [0, 0, 16]}, "components": [
                         {"type": "EnemyWaveTemplate", "_configEnemyWave": "config/TestWave.json",
                          "_enemyAmountView": 702, "EnemyCount": )" +
                     std::to_string(enemyCount) + R"(}], "children": [
                         {"name": "Counter", "components": [{"type": "EnemySpawnAmountView", "id": 702,
                          "EnemyAmount": 704, "EnemiesLeft": 705}], "children": [
                          {"id": 704, "name": "ToCome", "components": [{"type": "Text"}]},
                          {"id": 705, "name": "Left", "components": [{"type": "Text"}]}]}]})";
    if (secondStream)
        s.LevelObjects += R"(,{"name": "EnemyWave2", "transform": {"position": [0, 0, 16]}, "components": [
                         {"type": "EnemyWaveTemplate", "_configEnemyWave": "config/TestWave.json",
                          "EnemyCount": 6}]})";
    s.Files = {
        {"config/TestWave.json", R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 2, "EnemyWaveTime": 0,
                  "PercentOrTime": true, "EnemyWavePercent": 0, "EnemyFatWave": [], "EnemyFatAmount": [],
                  "EnemySpawnPrefab": "prefabs/EnemySpawner.json"})"},
        {"config/ConfigEnemy.json", R"({"type": "ConfigEnemy", "EnemyAmount": 3, "EnemySpeed": 1.0,
                  "EnemyFatLife": 3, "SpawnFatPoint": [], "DestinationPoints": [[0, 0, 0]]})"}};
    return s;
}

// The counter's label `name`.
const std::string& LabelText(EnemyRound& round, const std::string& name) {
    for (auto* scene : round.Engine().GetScenes().GetLoadedScenes())
        if (auto* wave = scene->TryFindRoot("EnemyWave"))
            for (auto* child : wave->GetTransform().GetChildren()[0]->GetChildren())
                if (child->GetGameObject().GetName() == name)
                    return child->GetGameObject()
                        .TryGetComponent<platform::ui::components::Text>()
                        ->GetText();
    static const std::string missing = "(no label)";
    return missing;
}

std::size_t Killed(const support::TraceCapture& trace) {
    const auto events = trace.Events("enemy");
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [](const nlohmann::json& e) { return e["op"] == "killed"; }));
}

TEST(EnemyCounterTests, ToComeFallsAsEnemiesAppearWhileLeftFallsOnlyAsTheyAreKilled) {
    struct Case {
        int TemplateCount;
        const char* ToComeOnceAllWalk; // the template count less the three placed
        int LeftOnceAllWalk;           // the three walking and whatever is still to come
    };
    for (const Case c : {Case{6, "3", 6}, Case{2, "-1", 3}}) {
        SCOPED_TRACE(c.TemplateCount);
        support::TraceCapture trace;
        EnemyRound round(CounterLevel(c.TemplateCount));
        auto text = [&](const char* name) { return LabelText(round, name); };
        round.Step(1);
        const std::string start = std::to_string(c.TemplateCount);
        EXPECT_EQ(text("ToCome"), start);
        EXPECT_EQ(text("Left"), start);

        auto standing = [&] { return round.Count<game::Navigation>(ecs::Exc<game::InPool>{}); };
        ASSERT_TRUE(round.StepUntil([&] { return standing() == 3; }, 120));
        round.Step(1);
        // The first crowd walks: the three of them are still to defeat, though no longer to come.
        EXPECT_EQ(text("ToCome"), c.ToComeOnceAllWalk);
        EXPECT_EQ(text("Left"), std::to_string(c.LeftOnceAllWalk));

        // A real shot down the field; each enemy it kills leaves the count at once, though its body
        // lies on the field for two more seconds.
        round.World().Get<game::ForceDirection>(round.World().CreateEntity()).Direction = {0.0f, 0.0f, 1.0f};
        ASSERT_TRUE(round.StepUntil([&] { return round.Count<game::Kill>() > 0; }, 120));
        round.Step(2);
        const auto killed = static_cast<int>(Killed(trace));
        ASSERT_GT(killed, 0);
        EXPECT_EQ(text("Left"), std::to_string(c.LeftOnceAllWalk - killed));
        EXPECT_EQ(text("ToCome"), c.ToComeOnceAllWalk);
    }
}

// A level that sends its crowd from several wave objects has one counter, and it counts them all.
TEST(EnemyCounterTests, OneCounterCountsEveryWaveObjectOfTheLevel) {
    EnemyRound round(CounterLevel(6, true));
    auto text = [&](const char* name) { return LabelText(round, name); };
    round.Step(1);
    EXPECT_EQ(text("ToCome"), "12");
    EXPECT_EQ(text("Left"), "12");
    auto standing = [&] { return round.Count<game::Navigation>(ecs::Exc<game::InPool>{}); };
    ASSERT_TRUE(round.StepUntil([&] { return standing() == 6; }, 120));
    round.Step(1);
    EXPECT_EQ(text("ToCome"), "6") << "both streams' first crowds walk";
    EXPECT_EQ(text("Left"), "12");
}

} // namespace
