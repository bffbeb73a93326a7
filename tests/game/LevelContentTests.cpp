// The shipped levels: both level lists name the same level data in the same order, every level
// is in the build list, and each level scene is only the wrapper of its template.
#include "frame/RegisterAllTypes.h"
#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levels/LevelsCollection.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

TEST(LevelContentTests, BothModesReachTheSameTenLevelsFromOneSource) {
    support::HeadlessEngine engine{{.RegisterTypes = game::RegisterAllTypes}};
    auto& scenes = engine.GetScenes();
    scenes.LoadBuildList();
    auto& assets = engine.GetEngine().GetAssets();
    auto& additive =
        assets.LoadConfig<levels::AdditiveSceneModeSpawnConfig>("config/AdditiveSceneModeSpawnConfig.json");
    auto& addressable = assets.LoadConfig<levels::LevelsCollection>("config/LevelsCollection.json");
    ASSERT_EQ(additive.SceneNames.size(), 10u);
    ASSERT_EQ(addressable.Levels.size(), additive.SceneNames.size());
    for (std::size_t i = 0; i < additive.SceneNames.size(); ++i) {
        const std::string& name = additive.SceneNames[i].Name;
        const int index = scenes.FindBuildIndex(name);
        ASSERT_GE(index, 2) << name;
        std::ifstream file(assets.GetFullPath(scenes.GetBuildList()[static_cast<std::size_t>(index)].Path));
        const auto scene = nlohmann::json::parse(file);
        ASSERT_EQ(scene["objects"].size(), 1u) << name;
        EXPECT_EQ(scene["objects"][0]["prefab"], addressable.Levels[i].Path) << name;
        EXPECT_EQ(assets.LoadPrefab(addressable.Levels[i].Path).GetRoot().GetName(), name);
    }
}

} // namespace
