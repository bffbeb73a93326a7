// Waves, spawning and the end of a round, through the real frame loop of a headless game: the
// game's group, the real enemy prefabs, Bullet and the navigation crowd.
#include "scenarios/EnemyRound.h"

#include "game/components/GameComponents.h"
#include "levels/LevelSignals.h"
#include "platform/anim/Animator.h"
#include "platform/haptics/HapticKind.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "states/StateComponents.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enemytest::EnemyRound;
using enemytest::RoundSettings;
using platform::haptics::HapticKind;

constexpr float Frame = 1.0f / 60.0f;

std::string WaveConfig(int waves, float waveTime, bool threshold = false, float percent = 0.0f,
                       const std::string& fatWave = "[]", const std::string& fatAmount = "[]") {
    return R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": )" + std::to_string(waves) +
           R"(, "EnemyWaveTime": )" + std::to_string(waveTime) + R"(, "PercentOrTime": )" +
           (threshold ? "true" : "false") + R"(, "EnemyWavePercent": )" + std::to_string(percent) +
           R"(, "EnemyFatWave": )" + fatWave + R"(, "EnemyFatAmount": )" + fatAmount +
           R"(, "EnemySpawnPrefab": "prefabs/EnemySpawner.json"})";
}

std::string EnemyConfig(int amount, float speed, const std::string& fatPoints = "[]", int fatLife = 3) {
    return R"({"type": "ConfigEnemy", "EnemyAmount": )" + std::to_string(amount) + R"(, "EnemySpeed": )" +
           std::to_string(speed) + R"(, "SpawnFatPoint": )" + fatPoints + R"(, "EnemyFatLife": )" +
           std::to_string(fatLife) +
           R"(, "EnemyFatPrefab": "prefabs/EnemyFat.json", "DestinationPoints": [[0, 0, 0]]})";
}

RoundSettings Level(const std::string& waveConfig, const std::string& enemyConfig, float waveZ = 30.0f,
                    int enemyCount = 0) {
    RoundSettings s;
    s.LevelObjects =
        enemytest::FieldObjects() + "," + enemytest::WaveObject("config/TestWave.json", 0, waveZ, enemyCount);
    s.Files = {{"config/TestWave.json", waveConfig}, {"config/ConfigEnemy.json", enemyConfig}};
    return s;
}

game::EnemyWaves& Waves(EnemyRound& round) {
    return round.World().Get<game::EnemyWaves>(round.First<game::EnemyWaves>());
}

std::uint32_t LiveEnemies(EnemyRound& round) {
    return round.Count<game::Navigation>(ecs::Exc<game::InPool>{});
}

TEST(EnemyWaveTests, TimeModeStartsAWaveAtOnceThenSpacesEnemiesAndCountsThemDown) {
    support::TraceCapture trace;
    EnemyRound round(Level(WaveConfig(3, 1.0f), EnemyConfig(4, 2.0f), 30.0f, 10));
    round.Step(1);
    // The first gameplay frame starts the first wave: its signals wait for the next frame.
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 2);
    EXPECT_EQ(round.Count<game::SpawnEnemySignal>(), 4u);
    EXPECT_EQ(LiveEnemies(round), 0u);
    // While signals are pending the wave countdown stands at its full value.
    EXPECT_FLOAT_EQ(Waves(round).EnemyWaveTime, 1.0f);

    // Enemies then come one at a time, SpawnTime (0.25 s) apart, and the counter drops with each.
    std::vector<int> appearedAt;
    for (int frame = 1; frame <= 90 && appearedAt.size() < 4; ++frame) {
        const auto before = LiveEnemies(round);
        round.Step(1);
        if (LiveEnemies(round) > before) appearedAt.push_back(frame);
    }
    ASSERT_EQ(appearedAt.size(), 4u);
    EXPECT_NEAR((appearedAt[1] - appearedAt[0]) * Frame, 0.25f, 1.5f * Frame);
    EXPECT_NEAR((appearedAt[3] - appearedAt[2]) * Frame, 0.25f, 1.5f * Frame);
    EXPECT_EQ(round.World().Get<game::EnemyCountSpawn>(round.First<game::EnemyWaves>()).EnemyCount, 6);
    EXPECT_EQ(round.Count<game::SpawnEnemySignal>(), 0u);
    EXPECT_EQ(trace.Events("enemy").size(), 4u);

    // The next wave comes EnemyWaveTime after the last signal was consumed.
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 2);
    round.Step(static_cast<int>(1.0f / Frame) - 3);
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 2);
    round.Step(5);
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 1);

    // Placed enemies walk towards the launcher at the configured speed.
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::InPool>> live;
    live.Bind(round.World());
    const auto* agent = live.Get<game::Navigation>(live.GetEntity(0)).Agent.TryGet();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->GetSpeed(), 2.0f);
    EXPECT_LT(agent->GetGameObject().GetTransform().GetPosition().z, 29.0f);
}

TEST(EnemyWaveTests, ThresholdZeroWaitsUntilEveryEnemyIsGoneKilledOnesIncluded) {
    EnemyRound round(Level(WaveConfig(2, 0.0f, true, 0.0f), EnemyConfig(1, 2.0f)));
    ASSERT_TRUE(round.StepUntil([&] { return LiveEnemies(round) == 1; }, 30));
    round.Step(30);
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 1); // one enemy alive: the second wave waits

    // A killed enemy still counts until it is back in its pool, two seconds later.
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::InPool>> live;
    live.Bind(round.World());
    const ecs::Entity enemy = live.GetEntity(0);
    round.World().Get<game::Kill>(enemy);
    round.World().Get<game::DestroyTimer>(enemy).Timer = 2.0f;
    round.Step(60);
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 1);
    ASSERT_TRUE(round.StepUntil([&] { return round.World().Has<game::InPool>(enemy); }, 90));
    round.Step(1);
    EXPECT_EQ(Waves(round).EnemyWaveAmount, 0);
}

TEST(EnemyWaveTests, FatWavesFollowTheRegularWavesStillToCome) {
    struct Case {
        const char* Name;
        int Waves;
        const char* FatWave;
        const char* FatAmount;
        std::uint32_t FatEnemies; // after every wave has started
    };
    const Case cases[] = {
        {"in the frame of the second wave", 4, "[2]", "[3]", 6},
        {"an entry equal to the first count never appears", 4, "[4]", "[3]", 0},
        {"equal entries come in consecutive frames", 4, "[3, 3]", "[1, 2]", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnemyRound round(Level(WaveConfig(c.Waves, 0.05f, false, 0.0f, c.FatWave, c.FatAmount),
                               EnemyConfig(0, 2.0f, "[[-3, 0.7, 28], [2, 0, 28]]")));
        round.Step(1);
        EXPECT_EQ(Waves(round).EnemyWaveAmount, c.Waves - 1);
        ASSERT_TRUE(round.StepUntil([&] { return Waves(round).EnemyWaveAmount == 0; }, 120));
        round.Step(2);
        EXPECT_EQ(round.Count<game::HealthPoint>(), c.FatEnemies);
    }
    // Three in a row along +x one unit apart per point, at height 0 whatever the point's height.
    EnemyRound round(
        Level(WaveConfig(4, 0.05f, false, 0.0f, "[2]", "[3]"), EnemyConfig(0, 0.0f, "[[-3, 0.7, 28]]")));
    ASSERT_TRUE(round.StepUntil([&] { return round.Count<game::HealthPoint>() == 3; }, 120));
    ecs::Filter<ecs::Inc<game::HealthPoint, game::Navigation>> fat;
    fat.Bind(round.World());
    std::vector<float> xs;
    for (ecs::Entity e : fat) {
        const glm::vec3 p = fat.Get<game::Navigation>(e).Transform->GetPosition();
        // The crowd's avoidance has pushed the row apart a little by the end of the frame.
        EXPECT_NEAR(p.y, 0.0f, 0.15f);
        EXPECT_NEAR(p.z, 28.0f, 0.5f);
        xs.push_back(p.x);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], -3.0f, 0.5f);
    EXPECT_NEAR(xs[1], -2.0f, 0.5f);
    EXPECT_NEAR(xs[2], -1.0f, 0.5f);
}

TEST(EnemyWaveTests, AnEnemyWithinReachOfTheLauncherLosesTheRoundAndTheOthersCheer) {
    support::TraceCapture trace;
    // Two waves: a level whose last wave has started is won as soon as no enemy is out, pending
    // signals or not.
    EnemyRound round(Level(WaveConfig(2, 30.0f), EnemyConfig(3, 6.0f), 12.0f));
    const bool lost = round.StepUntil([&] { return round.Count<states::RoundFailedState>() > 0; }, 60 * 10);
    ASSERT_TRUE(lost);
    const auto rounds = trace.Events("round");
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0]["result"], "lost");
    EXPECT_EQ(round.Haptics().front(), HapticKind::Loose);
    // Every enemy that was live then stops and plays its "Win" state.
    ecs::Filter<ecs::Inc<game::Navigation, game::EnemyAnimator>, ecs::Exc<game::InPool>> live;
    live.Bind(round.World());
    ASSERT_GT(live.Count(), 0u);
    round.Step(2);
    for (ecs::Entity e : live) {
        EXPECT_FALSE(live.Get<game::Navigation>(e).Agent->IsEnabled());
        EXPECT_EQ(live.Get<game::EnemyAnimator>(e).Animator->GetCurrentStateName(), "Win");
    }
    EXPECT_EQ(round.Count<states::GamePlayState>(), 0u);
}

TEST(EnemyWaveTests, TheLauncherIsReachedWithinTwoMetresAndNotBeyond) {
    struct Case {
        float Distance;
        bool Lost;
    };
    for (const Case c : {Case{1.9f, true}, Case{2.1f, false}}) {
        SCOPED_TRACE(c.Distance);
        // A second wave far off keeps the round from being won while the enemy stands.
        EnemyRound round(Level(WaveConfig(2, 100.0f), EnemyConfig(1, 0.0f), 12.0f));
        ASSERT_TRUE(round.StepUntil([&] { return LiveEnemies(round) == 1; }, 30));
        ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::InPool>> live;
        live.Bind(round.World());
        auto* agent = live.Get<game::Navigation>(live.GetEntity(0)).Agent.TryGet();
        ASSERT_NE(agent, nullptr);
        const auto* launcher = round.World().Get<game::Arrow>(round.First<game::Arrow>()).Direction.TryGet();
        ASSERT_NE(launcher, nullptr);
        // Held in place straight ahead of the launcher, at its height.
        agent->SetEnabled(false);
        agent->GetGameObject().GetTransform().SetPosition(launcher->GetPosition() +
                                                          glm::vec3(0.0f, 0.0f, c.Distance));
        round.Step(2);
        EXPECT_EQ(round.Count<states::RoundFailedState>(), c.Lost ? 1u : 0u);
        EXPECT_EQ(round.Count<states::GamePlayState>(), c.Lost ? 0u : 1u);
    }
}

TEST(EnemyWaveTests, AWalkingEnemyHoldsTheWinOnceEveryWaveHasStarted) {
    EnemyRound round(Level(WaveConfig(2, 0.05f), EnemyConfig(1, 0.5f), 30.0f));
    ASSERT_TRUE(
        round.StepUntil([&] { return Waves(round).EnemyWaveAmount == 0 && LiveEnemies(round) == 2; }, 120));
    for (int frame = 0; frame < 120; ++frame) {
        round.Step();
        ASSERT_EQ(round.Count<states::RoundCompletedState>(), 0u)
            << "won with two enemies walking, frame " << frame;
    }
    ASSERT_EQ(LiveEnemies(round), 2u);
    EXPECT_EQ(round.Count<game::Kill>(), 0u) << "both still walk";

    // Swept back into the pool, as the round cleanup does: nothing holds the win any more.
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::InPool>> live;
    live.Bind(round.World());
    for (ecs::Entity e : live)
        round.World().Get<game::EnemyDestroy>(e);
    round.Step(2);
    EXPECT_EQ(LiveEnemies(round), 0u);
    EXPECT_EQ(round.Count<states::RoundCompletedState>(), 1u);
}

TEST(EnemyWaveTests, ARoundWithEveryWaveStartedAndNoEnemyLeftIsWon) {
    support::TraceCapture trace;
    EnemyRound round(Level(WaveConfig(2, 0.05f), EnemyConfig(0, 2.0f)));
    ASSERT_TRUE(round.StepUntil([&] { return round.Count<states::RoundCompletedState>() > 0; }, 60));
    ASSERT_EQ(trace.Events("round").size(), 1u);
    EXPECT_EQ(trace.Events("round")[0]["result"], "won");
    EXPECT_EQ(round.Haptics(), std::vector<HapticKind>{HapticKind::Win});
}

TEST(EnemyWaveTests, ALevelWithoutAWaveIsNeitherWonNorLost) {
    RoundSettings s;
    s.LevelObjects = enemytest::FieldObjects();
    EnemyRound round(s);
    round.Step(120);
    EXPECT_EQ(round.Count<states::RoundCompletedState>() + round.Count<states::RoundFailedState>(), 0u);
    EXPECT_EQ(round.Count<states::GamePlayState>(), 1u);
}

TEST(EnemyWaveTests, TheNextLevelStartsWithoutTheLastRoundsHeldAimOrQueuedEnemies) {
    // A round can end while the finger is still down and with enemies still queued; once the next
    // level is in, neither may act: the aim would fire on its own, the queue would walk in.
    EnemyRound round(Level(WaveConfig(1, 100.0f), EnemyConfig(40, 2.0f), 30.0f, 40));
    ecs::World& w = round.World();
    ASSERT_TRUE(round.StepUntil([&] { return round.Count<game::SpawnEnemySignal>() > 0; }, 120));
    w.Get<game::SecondPoint>(w.CreateEntity()).Point = {100.0f, 200.0f, 0.0f};
    const std::uint32_t live = LiveEnemies(round);
    w.Get<levels::LevelSpawnedSignal>(w.CreateEntity()); // as the level spawner announces a load
    round.Step();
    EXPECT_EQ(round.Count<game::SecondPoint>(), 0u);
    EXPECT_EQ(round.Count<game::SpawnEnemySignal>(), 0u);
    round.Step(60);
    EXPECT_LE(LiveEnemies(round), live) << "nothing of the old queue is placed";
}

} // namespace
