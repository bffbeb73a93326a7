// Ball hits, death and the return to the pool, through real shots of the game (a shot direction
// as the aim makes it at release), real trigger contacts and the frame loop.
#include "scenarios/EnemyRound.h"

#include "game/components/EnemyViewRefs.h"
#include "game/components/GameComponents.h"
#include "game/pools/EnemyPool.h"
#include "platform/haptics/HapticKind.h"
#include "platform/log/LogRecorder.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "states/StateComponents.h"
#include "support/TraceCapture.h"
#include "views/EngineView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using enemytest::EnemyRound;
using enemytest::RoundSettings;

RoundSettings HitLevel(const std::string& wave, const std::string& enemy, float waveZ) {
    RoundSettings s;
    s.LevelObjects =
        enemytest::FieldObjects() + "," + enemytest::WaveObject("config/TestWave.json", 0, waveZ);
    s.Files = {{"config/TestWave.json", wave}, {"config/ConfigEnemy.json", enemy}};
    return s;
}

void Shoot(EnemyRound& round) {
    round.World().Get<game::ForceDirection>(round.World().CreateEntity()).Direction = {0.0f, 0.0f, 1.0f};
}

std::size_t CountEnemyEvents(const support::TraceCapture& trace, const char* op, bool fat) {
    const auto events = trace.Events("enemy");
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
        return e["op"] == op && e["fat"] == fat;
    }));
}

platform::physics::Rigidbody* BodyOf(EnemyRound& round, ecs::Entity e) {
    return round.World()
        .Get<game::Navigation>(e)
        .Agent->GetGameObject()
        .TryGetComponent<platform::physics::Rigidbody>();
}

// Threshold 0 with two waves: the second wave, and with it the win, waits for the one enemy.
TEST(EnemyHitTests, ABallKillsADefaultEnemyWhichBlocksTheWinUntilItIsBackInThePool) {
    support::TraceCapture trace;
    EnemyRound round(HitLevel(
        R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 2, "EnemyWaveTime": 0, "PercentOrTime": true,
        "EnemyWavePercent": 0, "EnemyFatWave": [], "EnemyFatAmount": [], "EnemySpawnPrefab": "prefabs/EnemySpawner.json"})",
        R"({"type": "ConfigEnemy", "EnemyAmount": 1, "EnemySpeed": 1.5, "EnemyFatLife": 3, "SpawnFatPoint": [],
        "DestinationPoints": [[0, 0, 0]]})",
        16.0f));
    ASSERT_TRUE(
        round.StepUntil([&] { return round.Count<game::Navigation>(ecs::Exc<game::InPool>{}) == 1; }, 30));
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::InPool>> live;
    live.Bind(round.World());
    const ecs::Entity enemy = live.GetEntity(0);
    Shoot(round);
    ASSERT_TRUE(round.StepUntil([&] { return round.World().Has<game::Kill>(enemy); }, 120));

    // The frame of the hit: navigation off, released to physics, a fresh two-second timer.
    EXPECT_FALSE(round.World().Get<game::Navigation>(enemy).Agent->IsEnabled());
    EXPECT_TRUE(round.World().Has<game::EnemyDestroy>(enemy));
    EXPECT_FALSE(BodyOf(round, enemy)->IsKinematic());
    EXPECT_NEAR(round.World().Get<game::DestroyTimer>(enemy).Timer, 2.0f, 0.02f);
    EXPECT_EQ(CountEnemyEvents(trace, "killed", false), 1u);
    EXPECT_NE(
        std::find(round.Haptics().begin(), round.Haptics().end(), platform::haptics::HapticKind::LightImpact),
        round.Haptics().end());

    // The kill pops: the model squashes flat, then is gone long before the pool takes the enemy
    // back, and stays gone: no later shrink brings a small body back.
    platform::scene::Transform* model = round.World().Get<game::Navigation>(enemy).Scale.TryGet();
    ASSERT_NE(model, nullptr);
    const glm::vec3 rest = model->GetLocalScale();
    round.Step(3);
    EXPECT_GT(model->GetLocalScale().x, rest.x * 1.2f) << "squashed wide";
    EXPECT_LT(model->GetLocalScale().y, rest.y * 0.6f) << "and flat";
    round.Step(15); // 0.3 s after the hit
    EXPECT_LT(glm::length(model->GetLocalScale()), 0.01f) << "popped";

    // Dying, it still holds the round; once it is back in the pool the last wave starts and wins.
    round.Step(60);
    EXPECT_LT(glm::length(model->GetLocalScale()), 0.01f) << "nothing lies around";
    EXPECT_EQ(round.Count<states::RoundCompletedState>(), 0u);
    EXPECT_FALSE(round.World().Has<game::InPool>(enemy));
    ASSERT_TRUE(round.StepUntil([&] { return round.World().Has<game::InPool>(enemy); }, 80));
    const auto* object = round.World().Get<views::EngineView>(enemy).SceneObject.TryGet();
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->IsActiveSelf());
    EXPECT_TRUE(BodyOf(round, enemy)->IsKinematic());
    EXPECT_TRUE(object->TryGetComponent<platform::physics::CapsuleCollider>()->IsTrigger());
    EXPECT_FALSE(round.World().Has<game::EnemyDestroy>(enemy) || round.World().Has<game::Kill>(enemy));
    EXPECT_EQ(CountEnemyEvents(trace, "returned", false), 1u);
    round.Step(2);
    EXPECT_EQ(round.Count<states::RoundCompletedState>(), 1u);
}

TEST(EnemyHitTests, AFatEnemyLosesAHitPointPerHitAndFallsApartAtTheThird) {
    support::TraceCapture trace;
    EnemyRound round(HitLevel(
        R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 2, "EnemyWaveTime": 60, "PercentOrTime": false,
        "EnemyWavePercent": 0, "EnemyFatWave": [1], "EnemyFatAmount": [1], "EnemySpawnPrefab": "prefabs/EnemySpawner.json"})",
        R"({"type": "ConfigEnemy", "EnemyAmount": 0, "EnemySpeed": 0.5, "EnemyFatLife": 3,
        "SpawnFatPoint": [[0, 0, 14]], "EnemyFatPrefab": "prefabs/EnemyFat.json", "DestinationPoints": [[0, 0, 0]]})",
        20.0f));
    ASSERT_TRUE(round.StepUntil([&] { return round.Count<game::HealthPoint>() == 1; }, 10));
    const ecs::Entity fat = round.First<game::HealthPoint>();
    const game::HealthBarViewRef bar = round.World().Get<game::HealthBarViewRef>(fat);
    const float fullWidth = bar.Empty->Size.x;

    int shots = 0;
    const auto shootUntil = [&](auto done) {
        return round.StepUntil(
            [&] {
                if (done()) return true;
                if (round.Count<game::Recharge>() == 0 && round.Count<game::ForceDirection>() == 0 &&
                    shots < 12) {
                    Shoot(round);
                    ++shots;
                }
                return false;
            },
            600);
    };
    ASSERT_TRUE(shootUntil([&] { return CountEnemyEvents(trace, "hit", true) >= 1; }));
    round.Step(2); // the bars are drawn every second frame
    const float hp = round.World().Get<game::HealthPoint>(fat).HP;
    EXPECT_EQ(hp, 2.0f);
    EXPECT_NEAR(bar.View->Size.x, fullWidth * 2.0f / 3.0f, 1e-4f);
    EXPECT_TRUE(bar.View->IsEnabled());
    EXPECT_FALSE(round.World().Has<game::Kill>(fat));

    ASSERT_TRUE(shootUntil([&] { return round.World().Has<game::Kill>(fat); }));
    EXPECT_EQ(CountEnemyEvents(trace, "killed", true), 1u);
    EXPECT_EQ(CountEnemyEvents(trace, "hit", true), 2u) << "the third hit kills, not a later one";
    EXPECT_EQ(round.World().Get<game::HealthPoint>(fat).HP, 0.0f);
    const game::RagDoll& ragDoll = round.World().Get<game::RagDoll>(fat);
    ASSERT_FALSE(ragDoll.PartsOfBodies.empty());
    for (const auto& part : ragDoll.PartsOfBodies)
        EXPECT_FALSE(part->IsKinematic());
    for (const auto& capsule : ragDoll.Collider)
        EXPECT_TRUE(capsule->IsEnabled());
    round.Step(2);
    EXPECT_FALSE(bar.View->IsEnabled());
    EXPECT_FALSE(bar.Outline->IsEnabled());

    // Two seconds after its last hit the enemy and its object are gone; a ball still bouncing may
    // hit the fallen body again, which repeats the death and restarts the two seconds.
    const platform::scene::Ref<platform::scene::GameObject> object =
        round.World().Get<views::EngineView>(fat).SceneObject;
    int sinceLastKill = 0;
    std::size_t kills = CountEnemyEvents(trace, "killed", true);
    ASSERT_TRUE(round.StepUntil(
        [&] {
            if (!fat.IsAlive()) return true;
            const std::size_t now = CountEnemyEvents(trace, "killed", true);
            sinceLastKill = now == kills ? sinceLastKill + 1 : 0;
            kills = now;
            return false;
        },
        60 * 30));
    EXPECT_NEAR(sinceLastKill / 60.0f, 2.0f, 0.05f);
    round.Step(1);
    EXPECT_EQ(CountEnemyEvents(trace, "destroyed", true), 1u);
    EXPECT_FALSE(object);
}

TEST(EnemyHitTests, AnEmptyPoolPlacesNothingAndTheSignalWaitsWithOneWarning) {
    EnemyRound round(HitLevel(
        R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 2, "EnemyWaveTime": 60, "PercentOrTime": false,
        "EnemyWavePercent": 0, "EnemyFatWave": [], "EnemyFatAmount": [], "EnemySpawnPrefab": "prefabs/EnemySpawner.json"})",
        R"({"type": "ConfigEnemy", "EnemyAmount": 3, "EnemySpeed": 0.2, "EnemyFatLife": 3, "SpawnFatPoint": [],
        "DestinationPoints": [[0, 0, 0]]})",
        20.0f));
    // Empty the real pool but for one enemy.
    game::EnemyPool& pool = *round.World().Get<game::PoolEnemy>(round.First<game::PoolEnemy>()).EnemyPool;
    std::vector<platform::scene::GameObject*> taken;
    while (pool.GetAvailableCount() > 1)
        taken.push_back(pool.GetEnemy());
    platform::log::LogRecorder log;
    round.Step(120);
    EXPECT_EQ(round.Count<game::Navigation>(ecs::Exc<game::InPool>{}), 1u);
    EXPECT_EQ(log.Messages(platform::log::Level::Warning).size(), 1u);
    EXPECT_EQ(round.Count<game::SpawnEnemySignal>(), 2u); // the others wait
    EXPECT_EQ(round.World().Get<game::EnemyCountSpawn>(round.First<game::EnemyWaves>()).EnemyCount, -1);

    // An enemy back in the pool is handed to the next waiting signal.
    pool.ReturnToPool(*taken.back());
    round.Step(30);
    EXPECT_EQ(round.Count<game::SpawnEnemySignal>(), 1u);
}

} // namespace
