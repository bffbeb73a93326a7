// A wave or enemy configuration that the game cannot play is a load error naming the file and
// the field, found before any round starts.
#include "frame/RegisterAllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Text is the complete JSON of one file, and Pointer is the field the loader must blame for it.
// Name only labels the case in a failure message.
struct BadConfig {
    const char* Name;
    std::string Text;
    const char* Pointer;
};

TEST(EnemyConfigTests, ConfigurationsBreakingTheWaveRulesAreLoadErrorsNamingFileAndField) {
    // Every case starts from a sound file and breaks one thing.
    const std::string wave = R"("type": "ConfigEnemyWave", "EnemyWaveTime": 4, "PercentOrTime": false,
        "EnemyWavePercent": 0, "EnemySpawnPrefab": "prefabs/EnemySpawner.json")";
    // Like wave, this is an open fragment without braces. It leaves out the fields that the cases
    // vary, so that each case can add, empty or omit them.
    const std::string enemy =
        R"("type": "ConfigEnemy", "EnemyAmount": 4, "EnemySpeed": 2, "EnemyFatLife": 3)";
    // In the first case two fat waves, [2, 1], meet a single amount, [1], and the error lands on
    // the shorter list. An empty DestinationPoints fails just like an absent one, while
    // SpawnFatPoint may be empty but must be written. The time and spawner cases spell out their
    // whole text because they change fields that wave already fixes.
    const std::vector<BadConfig> cases = {
        {"fewer fat amounts than fat waves",
         "{" + wave + R"(, "EnemyWaveAmount": 3, "EnemyFatWave": [2, 1], "EnemyFatAmount": [1]})",
         "/EnemyFatAmount"},
        {"the number of waves left out", "{" + wave + R"(, "EnemyFatWave": [], "EnemyFatAmount": []})",
         "/EnemyWaveAmount"},
        {"a wave time past any round",
         R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 3, "EnemyWaveTime": 1e30, "PercentOrTime": false,
             "EnemyWavePercent": 0, "EnemyFatWave": [], "EnemyFatAmount": [], "EnemySpawnPrefab": "prefabs/EnemySpawner.json"})",
         "/EnemyWaveTime"},
        {"waves without a spawner",
         R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 3, "EnemyWaveTime": 4, "PercentOrTime": false,
             "EnemyWavePercent": 0, "EnemyFatWave": [], "EnemyFatAmount": []})",
         "/EnemySpawnPrefab"},
        {"no destination point", "{" + enemy + R"(, "SpawnFatPoint": [], "DestinationPoints": []})",
         "/DestinationPoints"},
        {"destination points left out", "{" + enemy + R"(, "SpawnFatPoint": []})", "/DestinationPoints"},
        {"fat spawn points left out", "{" + enemy + R"(, "DestinationPoints": [[0, 0, 0]]})",
         "/SpawnFatPoint"},
        {"fat points without a fat enemy",
         "{" + enemy + R"(, "SpawnFatPoint": [[0, 0, 10]], "DestinationPoints": [[0, 0, 0]]})",
         "/EnemyFatPrefab"},
    };
    for (const BadConfig& c : cases) {
        SCOPED_TRACE(c.Name);
        support::TempAssets assets;
        assets.Write("config/Bad.json", c.Text);
        // With the spawner prefab in place, a wave case cannot fail merely because its reference
        // leads nowhere.
        assets.Write("prefabs/EnemySpawner.json", R"({"name": "EnemySpawner"})");
        assets.WriteBuildList({});
        support::HeadlessEngine engine({.Assets = assets.GetRoot(), .RegisterTypes = game::RegisterAllTypes});
        try {
            engine.GetEngine().GetAssets().LoadConfig("config/Bad.json");
            // This records a failure without leaving the loop, so the remaining cases still run.
            // An exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "loaded without an error";
        } catch (const platform::scene::LoadException& e) {
            EXPECT_NE(e.GetError().File.find("config/Bad.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.GetError().Pointer, c.Pointer) << e.what();
        }
    }
    // The shipped configurations are sound.
    support::HeadlessEngine engine({.RegisterTypes = game::RegisterAllTypes});
    // This engine is given no temporary asset root, unlike those in the loop. Loading here guards
    // against rules so strict that they reject the game's own files.
    EXPECT_NO_THROW(engine.GetEngine().GetAssets().LoadConfig("config/ConfigEnemyWave.json"));
    EXPECT_NO_THROW(engine.GetEngine().GetAssets().LoadConfig("config/ConfigEnemy.json"));
}

} // namespace
