// The star rule and the level bonus as the shipped settings give them.
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"
#include "progression/ProgressionConfig.h"
#include "progression/ProgressionGame.h"
#include "progression/RoundResultSystem.h"
#include "progression/RoundTallySystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ProgressionConfigTests, StarsAndBonusFollowTheShippedTables) {
    support::HeadlessEngineSettings settings;
    settings.RegisterTypes = game::RegisterAllTypes;
    support::HeadlessEngine engine(settings);
    const auto& config = engine.GetEngine().GetAssets().LoadConfig<progression::ProgressionConfig>(
        "config/ProgressionConfig.json");
    // The cases below are built around 9 and 14. If the shipped settings change, the test stops
    // here instead of failing case by case.
    ASSERT_EQ(config.TwoStarsDistance, 9.0f);
    ASSERT_EQ(config.ThreeStarsDistance, 14.0f);
    struct Case {
        float Closest;
        int Stars;
    };
    // The limits are inclusive: 8.999 gives one star and 9.0 gives two. Infinity, a distance no
    // enemy can have, must still compare cleanly and earn three.
    const Case cases[] = {{0.0f, 1},   {2.0f, 1},  {8.999f, 1}, {9.0f, 2},
                          {13.99f, 2}, {14.0f, 3}, {40.0f, 3},  {std::numeric_limits<float>::infinity(), 3}};
    for (const Case& c : cases)
        EXPECT_EQ(config.CountStars(c.Closest), c.Stars) << "nearest enemy at " << c.Closest;

    // Bonus = round(LevelBonus.Value(level) x StarBonusFactor[stars - 1]); the table is
    // 10, 12, 14, 16, 18, 20 and then x1.08 per level.
    struct Bonus {
        int Level, Stars, Coins;
    };
    // Levels count from 0, and the star factors are 1, 1.5 and 2. Level 5 with three stars is 20 *
    // 2 = 40. Past the table, level 6 is 20 * 1.08 = 21.6, rounded to 22, and level 7 with two
    // stars is 20 * 1.1664 * 1.5 = 34.99, rounded to 35.
    const Bonus bonuses[] = {{0, 1, 10},
                             {0, 2, 15},
                             {0, 3, 20},
                             {5, 3, 40},
                             {6, 1, static_cast<int>(std::lround(20.0 * 1.08))},
                             {7, 2, static_cast<int>(std::lround(20.0f * std::pow(1.08f, 2.0f) * 1.5f))}};
    for (const Bonus& b : bonuses)
        EXPECT_EQ(config.GetLevelBonus(b.Level, b.Stars), b.Coins) << "level " << b.Level << ", " << b.Stars;

    // 18 * 1000 / 24 = 750; the full count gives 1000 and none gives 0.
    EXPECT_EQ(progression::RoundResultSystem::Permille(18, 24), 750);
    EXPECT_EQ(progression::RoundResultSystem::Permille(24, 24), 1000);
    EXPECT_EQ(progression::RoundResultSystem::Permille(0, 24), 0);
}

TEST(ProgressionConfigTests, AnEmptyPriceTableIsOneClearErrorNamingItsPlace) {
    support::TempAssets assets;
    assets.Write("config/Empty.json", R"({"type": "UpgradableValue", "_values": []})");
    assets.Write("config/Table.json", R"({"type": "UpgradableValue", "_values": [1, 2]})");
    // LevelBonus and Value point to the filled table, so the empty Price is the one thing wrong in
    // this file.
    assets.Write("config/P.json", R"({"type": "ProgressionConfig", "LevelBonus": "config/Table.json",
        "Upgrades": [{"Id": "reload", "Value": "config/Table.json", "Price": "config/Empty.json"}]})");
    support::HeadlessEngineSettings settings;
    settings.Assets = assets.GetRoot();
    settings.RegisterTypes = game::RegisterAllTypes;
    support::HeadlessEngine engine(settings);
    try {
        engine.GetEngine().GetAssets().LoadConfig("config/P.json");
        FAIL() << "loaded";
    } catch (const platform::scene::LoadException& e) {
        // The error has to name the place that refers to the empty table, with the index of the
        // upgrade, and not merely the table's own file.
        EXPECT_NE(std::string(e.what()).find("P.json#/Upgrades/0/Price"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no values"), std::string::npos) << e.what();
    }
}

} // namespace

namespace {

// How many enemies a level sends, as the round-failed card counts them ("18 of 24 defeated").
TEST(ProgressionConfigTests, ALevelsPlannedEnemiesFollowItsWavesAndFatWaves) {
    support::HeadlessEngineSettings settings;
    settings.RegisterTypes = game::RegisterAllTypes;
    support::HeadlessEngine engine(settings);
    auto& assets = engine.GetEngine().GetAssets();
    struct Case {
        const char* Spawner;
        int Waves;
        // The two lists are read as pairs: entry i of FatAmount belongs to entry i of FatWave,
        // which is given in waves left.
        std::vector<int> FatWave, FatAmount;
        bool Percent;
        float WaveTime;
        int Planned;
    };
    // Level04: 5 waves of 12, one fat at each of 2 points when 3 waves are left. Level07's spawner
    // has 2 fat points; a fat wave at the full count comes only if the first wave waits.
    const Case cases[] = {
        {"levels/spawners/Level01Spawner.json", 4, {}, {}, true, 0.0f, 24},
        {"levels/spawners/Level04Spawner.json", 5, {3}, {1}, true, 0.0f, 62},
        {"levels/spawners/Level04Spawner.json", 5, {5, 3}, {1, 1}, true, 0.0f, 60},
        {"levels/spawners/Level04Spawner.json", 5, {5, 3}, {1, 1}, false, 2.0f, 64},
        {"levels/spawners/Level04Spawner.json", 5, {3, 4}, {1, 1}, true, 0.0f, 62},
        {"levels/spawners/Level04Spawner.json", 5, {0}, {3}, true, 0.0f, 60},
    };
    for (const Case& c : cases) {
        // The braces zero the fields that the loop does not set, so no case depends on leftovers
        // from the one before.
        game::EnemyWaves waves{};
        const platform::scene::Prefab& prefab = assets.LoadPrefab(c.Spawner);
        // The loaded prefab is handed over together with its path, since the number of enemies per
        // wave comes from the spawner and not from the fields below.
        waves.Prefab.Set(c.Spawner, &prefab);
        waves.EnemyWaveAmount = c.Waves;
        waves.EnemyFatWave = c.FatWave;
        waves.EnemyFatAmount = c.FatAmount;
        waves.PercentEnabled = c.Percent;
        waves.EnemyWavePercent = 2.0f;
        waves.EnemyWaveTime = c.WaveTime;
        EXPECT_EQ(progression::RoundTallySystem::CountPlanned(waves), c.Planned)
            << c.Spawner << " " << c.Waves;
    }
}

} // namespace
