// The level rules of `--validate`: a small level (two waves of three enemies, a counter, a
// navigation surface) broken one way per case, each named by file and pointer.
#include "game/LevelCheck.h"

#include "frame/RegisterAllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kept as a string of its own so that a case can find it whole inside the level and swap it for
// nothing or for kTwoWaveObjects. It ends in a comma because siblings follow it in the "children"
// array. Its numbers agree with the rest: 2 waves of 3 enemies make EnemyCount 6, and
// _enemyAmountView 3 is the id of the Counter object.
constexpr const char* kWaveObject =
    R"({"id": 2, "name": "EnemyWave", "components": [{"type": "EnemyWaveTemplate",
    "_configEnemyWave": "config/Wave.json", "_enemyAmountView": 3, "EnemyCount": 6}]},)";
// A second stream of the same crowd, counted on the first one's counter.
constexpr const char* kTwoWaveObjects =
    R"({"id": 2, "name": "EnemyWave", "components": [{"type": "EnemyWaveTemplate",
    "_configEnemyWave": "config/Wave.json", "_enemyAmountView": 3, "EnemyCount": 6}]},
    {"name": "EnemyWave2", "components": [{"type": "EnemyWaveTemplate",
    "_configEnemyWave": "config/Wave.json", "EnemyCount": 6}]},)";

// The files of one small level as text, chained by path: the scene names the level prefab, the
// prefab the wave config, that the spawner, and the spawner the enemy config. Untouched, they must
// agree with each other, since each case breaks one of them and expects that single error.
struct Fixture {
    std::string Scene = R"({"objects": [{"prefab": "levels/content/L1.json"}]})";
    // Order and ids matter here. Expected pointers count the children, so Nav must stay at
    // /children/3. The counter's EnemyAmount 4 is the id of the text showing "6", and the baker's
    // agent 5 is its own object, which holds the surface. The floor is 10 wide around the origin,
    // hence the ground from -5 to 5 in the destination case.
    std::string Level = std::string(R"({"name": "L1", "children": [)") + kWaveObject + R"(
        {"id": 3, "name": "Counter", "components": [{"type": "EnemySpawnAmountView", "EnemyAmount": 4}],
         "children": [{"id": 4, "name": "Amount", "components": [{"type": "Text", "Text": "6"}]}]},
        {"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]},
        {"id": 5, "name": "Nav", "components": [{"type": "NavMeshSurface"}, {"type": "NavMeshBaker", "agent": 5}]}]})";
    std::string Wave = R"({"type": "ConfigEnemyWave", "EnemySpawnPrefab": "prefabs/Spawner.json",
        "EnemyWaveAmount": 2, "EnemyWaveTime": 0, "EnemyFatWave": [], "EnemyFatAmount": [],
        "PercentOrTime": true, "EnemyWavePercent": 1})";
    // The type comes first because one case cuts out the reference together with the comma before
    // it, which leaves valid JSON.
    std::string Spawner =
        R"({"name": "S", "components": [{"type": "EnemySpawnerTemplate", "_configEnemy": "config/Enemy.json"}]})";
    // EnemyAmount is the size of one wave, the 3 in "2 waves of 3". The destination sits at the
    // origin, on the floor; a case moves it to z 500, far past the edge at 5.
    std::string Enemy = R"({"type": "ConfigEnemy", "SpawnFatPoint": [], "EnemyAmount": 3, "EnemySpeed": 1,
        "EnemyFatLife": 1, "DestinationPoints": [[0, 0, 0]]})";
};

// As `bx` sets them on every engine it makes.
void AddLevelChecks(support::HeadlessEngine& engine) {
    // A reference to the engine's own database, so the checks that capture it stay valid after
    // this function returns, for as long as the engine lives.
    auto& assets = engine.GetEngine().GetAssets();
    engine.GetScenes().SetSceneCheck([&assets](const auto& scene, const auto& display, const auto& places) {
        game::CheckLevelScene(scene, display, places, assets);
    });
    assets.SetPrefabCheck([&assets](const auto& prefab, const auto& display) {
        game::CheckLevelPrefab(prefab, display, assets);
    });
}

// Changes the first match only. A `from` that is not in the text fails the test, as otherwise a
// case whose fixture text had drifted would run on an unbroken level. The assertion leaves only
// this function; the caller goes on.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(LevelCheckTests, ALevelThatCannotEndOrWhoseCountsDisagreeIsOneErrorAtItsPlaceInValidationAndAtLoad) {
    struct Case {
        const char* Name;
        std::string Fixture::*Member;
        const char* From;
        const char* To;
        const char* File; ///< the file the message names; "" when the level passes
        const char* Pointer;
        const char* Message;
    };
    // The file named need not be the file edited: a counter text of "60" is reported at the wave's
    // _enemyAmountView, which leads to it. With two wave objects the counts add up, 6 + 6 = 12,
    // against a counter still showing 6.
    const Case cases[] = {
        {"a level that agrees", &Fixture::Level, "", "", "", "", ""},
        {"count beside the schedule", &Fixture::Level, R"("EnemyCount": 6)", R"("EnemyCount": 7)",
         "levels/content/L1.json", "/children/0/components/0/EnemyCount",
         "the wave counts 7 enemies, but its 2 waves (\"config/Wave.json\") of 3 (\"config/Enemy.json\") "
         "bring 6"},
        {"counter text beside the count", &Fixture::Level, R"("Text": "6")", R"("Text": "60")",
         "levels/content/L1.json", "/children/0/components/0/_enemyAmountView",
         "the enemy counter shows \"60\" before the round, the wave counts 6"},
        {"counter showing one of two wave objects", &Fixture::Level, kWaveObject, kTwoWaveObjects,
         "levels/content/L1.json", "/children/0/components/0/_enemyAmountView",
         "the enemy counter shows \"6\" before the round, the level's 2 wave objects count 12"},
        {"counter pointing at another view", &Fixture::Level, R"("_enemyAmountView": 3)",
         R"("_enemyAmountView": 2)", "levels/content/L1.json", "/children/0/components/0/_enemyAmountView",
         "the wave's counter must be an EnemySpawnAmountView, not the EnemyWaveTemplate it names"},
        {"threshold that lets the round end early", &Fixture::Wave, R"("EnemyWavePercent": 1)",
         R"("EnemyWavePercent": 0)", "config/Wave.json", "/EnemyWavePercent",
         "the round can be won before its last wave appears"},
        {"no wave", &Fixture::Level, kWaveObject, "", "levels/content/L1.json", "",
         "a level needs an enemy wave"},
        {"no navigation surface", &Fixture::Level,
         R"({"type": "NavMeshSurface"}, {"type": "NavMeshBaker", "agent": 5})", R"({"type": "SafeArea"})",
         "levels/content/L1.json", "", "a level needs a navigation surface"},
        {"destination off the ground", &Fixture::Enemy, R"("DestinationPoints": [[0, 0, 0]])",
         R"("DestinationPoints": [[0, 0, 500]])", "config/Enemy.json", "/DestinationPoints/0",
         "the destination lies off the level's walkable ground (x -5 to 5, z -5 to 5)"},
        {"no walkable ground", &Fixture::Level, R"({"type": "BoxCollider", "size": [10, 0.2, 10]})",
         R"({"type": "BoxCollider", "isTrigger": true, "size": [10, 0.2, 10]})", "levels/content/L1.json",
         "/children/3", "the navigation surface finds no walkable ground"},
        {"surface no baker builds", &Fixture::Level, R"({"type": "NavMeshBaker", "agent": 5})",
         R"({"type": "SafeArea"})", "levels/content/L1.json", "/children/3",
         "no NavMeshBaker of the level builds its navigation surface"},
        {"baker that lost its surface", &Fixture::Level, R"("agent": 5)", R"("enabled": true)",
         "levels/content/L1.json", "/children/3/components/1/agent",
         "a reference is required here and is missing"},
        {"scene object that lost its prefab", &Fixture::Scene, R"("prefab": "levels/content/L1.json")",
         R"("name": "L1")", "levels/L1.json", "/objects/0", "a level needs an enemy wave"},
        {"scene without objects", &Fixture::Scene, R"("objects": [{"prefab": "levels/content/L1.json"}])", "",
         "levels/L1.json", "", "a scene needs an \"objects\" array"},
        {"spawner without its enemies", &Fixture::Spawner, R"(, "_configEnemy": "config/Enemy.json")", "",
         "prefabs/Spawner.json", "/components/0/_configEnemy", "a reference is required here and is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        // Only the agreeing level has an empty From, and it keeps its text as it is.
        if (*c.From) Replace(f.*c.Member, c.From, c.To);
        support::TempAssets files;
        // L1 is the third entry, index 2 counted from zero, which is what Start(2) below loads.
        files.WriteBuildList(
            {{"Startup", "scenes/S.json"}, {"Game", "scenes/G.json"}, {"L1", "levels/L1.json"}});
        files.Write("scenes/S.json", R"({"objects": []})");
        files.Write("scenes/G.json", R"({"objects": []})");
        files.Write("levels/L1.json", f.Scene);
        files.Write("levels/content/L1.json", f.Level);
        files.Write("config/Wave.json", f.Wave);
        files.Write("prefabs/Spawner.json", f.Spawner);
        files.Write("config/Enemy.json", f.Enemy);
        std::string failure;
        // The level prefab and the scene come last. Some faults show only there: whether a
        // destination is on the ground depends on the floor, which the enemy config does not hold.
        // So the error's own file is compared below, not `path`.
        for (const char* path : {"config/Enemy.json", "config/Wave.json", "prefabs/Spawner.json",
                                 "levels/content/L1.json", "levels/L1.json"}) {
            // A new engine for each path, so nothing loaded for one file can hide or cause an
            // error in the next.
            support::HeadlessEngine e({.Assets = files.GetRoot(), .RegisterTypes = game::RegisterAllTypes});
            AddLevelChecks(e);
            e.GetScenes().LoadBuildList();
            try {
                e.GetEngine().GetAssets().ValidateFile(path);
            } catch (const platform::scene::LoadException& ex) {
                const auto& err = ex.GetError();
                // Later files may fail too, as the scene contains the broken prefab; their errors
                // are passed over without being compared.
                if (!failure.empty()) continue; // the first file that fails, as a designer reads them
                failure = err.ToString();
                // Forward slashes on both sides, whatever the platform's separator.
                EXPECT_EQ(err.File, (files.GetRoot() / c.File).generic_string()) << failure;
                EXPECT_EQ(err.Pointer, c.Pointer) << failure;
                // A part of the message is enough, whereas file and pointer must match exactly.
                EXPECT_NE(err.Message.find(c.Message), std::string::npos) << failure;
            }
        }
        // The agreeing level has to pass for all the paths, and is not loaded for play afterwards.
        if (!*c.File) {
            EXPECT_EQ(failure, "");
            continue;
        }
        EXPECT_NE(failure, "") << "accepted";
        // Loading the level to play it stops at the same error.
        support::HeadlessEngine e({.Assets = files.GetRoot(), .RegisterTypes = game::RegisterAllTypes});
        // Set before Start, because the level is loaded inside it.
        AddLevelChecks(e);
        try {
            e.Start(2);
            ADD_FAILURE() << "the level loaded";
        } catch (const platform::scene::LoadException& ex) {
            // The whole text is compared, so validation and loading must agree on file, place and
            // wording.
            EXPECT_EQ(ex.GetError().ToString(), failure);
        }
    }
}

} // namespace
