// A wave or enemy configuration that the game cannot play is a load error naming the file and
// the field, found before any round starts.
#include "game/RegisterAllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BadConfig {
    const char* Name;
    const char* Text;
    const char* Pointer;
};

TEST(EnemyConfigTests, ConfigurationsBreakingTheWaveRulesAreLoadErrorsNamingFileAndField) {
    const BadConfig cases[] = {
        {"fewer fat amounts than fat waves",
         R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 0, "EnemyFatWave": [2, 1], "EnemyFatAmount": [1]})",
         "/EnemyFatAmount"},
        {"waves without a spawner", R"({"type": "ConfigEnemyWave", "EnemyWaveAmount": 3})",
         "/EnemySpawnPrefab"},
        {"no destination point", R"({"type": "ConfigEnemy", "EnemyAmount": 4, "DestinationPoints": []})",
         "/DestinationPoints"},
        {"destination points left out", R"({"type": "ConfigEnemy", "EnemyAmount": 4})", "/DestinationPoints"},
        {"fat points without a fat enemy",
         R"({"type": "ConfigEnemy", "SpawnFatPoint": [[0, 0, 10]], "DestinationPoints": [[0, 0, 0]]})",
         "/EnemyFatPrefab"},
    };
    for (const BadConfig& c : cases) {
        SCOPED_TRACE(c.Name);
        support::TempAssets assets;
        assets.Write("config/Bad.json", c.Text);
        assets.WriteBuildList({});
        support::HeadlessEngine engine({.Assets = assets.GetRoot(), .RegisterTypes = game::RegisterAllTypes});
        try {
            engine.GetEngine().GetAssets().LoadConfig("config/Bad.json");
            ADD_FAILURE() << "loaded without an error";
        } catch (const platform::scene::LoadException& e) {
            EXPECT_NE(e.GetError().File.find("config/Bad.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.GetError().Pointer, c.Pointer) << e.what();
        }
    }
    // The shipped configurations are sound.
    support::HeadlessEngine engine({.RegisterTypes = game::RegisterAllTypes});
    EXPECT_NO_THROW(engine.GetEngine().GetAssets().LoadConfig("config/ConfigEnemyWave.json"));
    EXPECT_NO_THROW(engine.GetEngine().GetAssets().LoadConfig("config/ConfigEnemy.json"));
}

} // namespace
