/*
 * Checks that the asset database hands out one shared object per path, and that asynchronous loads
 * complete, fail and are released through their handle. The fixture writes a config and a prefab
 * that refers to it into a temporary directory, then starts a headless engine on that directory.
 * The tests reach the database through the engine and step frames to let pending loads finish.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct AssetDatabaseTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it: members go in reverse order.
    support::TempAssets files;
    std::unique_ptr<support::HeadlessEngine> engine;
    void SetUp() override {
        files.Write("configs/Bullet.json", R"({"type": "TestConfig", "_speed": 12})");
        files.Write("levels/Level_1.json", R"({"name": "Level_1", "children": [{"name": "Wall",
            "components": [{"type": "Probe", "_config": "configs/Bullet.json"}]}]})");
        engine = std::make_unique<support::HeadlessEngine>(support::HeadlessEngineSettings{
            .Assets = files.GetRoot(), .RegisterTypes = support::RegisterTestTypes});
        engine->GetScenes().CreateScene("Game");
    }
    assets::AssetDatabase& Assets() { return engine->GetEngine().GetAssets(); }
};

TEST_F(AssetDatabaseTest, ConfigsAndPrefabsAreLoadedOnceAndShared) {
    auto& a = Assets().LoadConfig<support::TestConfig>("configs/Bullet.json");
    auto& b = Assets().LoadConfig<support::TestConfig>("configs/Bullet.json");
    // Compares addresses: an equal copy would not do.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.Speed, 12.0f);
    EXPECT_EQ(a.GetPath(), "configs/Bullet.json");
    scene::Prefab& prefab = Assets().LoadPrefab("levels/Level_1.json");
    EXPECT_EQ(&prefab, &Assets().LoadPrefab("levels/Level_1.json"));
    scene::GameObject& one = engine->GetScenes().Instantiate(prefab);
    scene::GameObject& two = engine->GetScenes().Instantiate(prefab);
    EXPECT_NE(&one, &two);
    // The prefab names its config by path. The instance's reference must lead to the very object
    // that LoadConfig returned.
    EXPECT_EQ(
        one.GetTransform().TryFind("Wall")->GetGameObject().GetComponent<support::Probe>().Config.TryGet(),
        &a);
    EXPECT_EQ(prefab.GetRoot().GetComponentCount(), 0u);
    // The file exists and has just been loaded as a config, but asking for it as a prefab still
    // throws.
    EXPECT_THROW(Assets().LoadPrefab("configs/Bullet.json"), scene::LoadException);
}

TEST_F(AssetDatabaseTest, TemplatesLoadByAddressAsynchronouslyAndAreReleased) {
    engine->Step();
    assets::AssetLoadHandle handle = Assets().LoadPrefabAsync("levels/Level_1.json");
    EXPECT_EQ(handle.GetStatus(), assets::AsyncStatus::Loading);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.TryGetResult(), nullptr);
    engine->Step(); // completes at the end of the first frame that begins after the request
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.GetStatus(), assets::AsyncStatus::Succeeded);
    EXPECT_EQ(handle.GetPercentComplete(), 1.0f);
    ASSERT_NE(handle.TryGetResult(), nullptr);
    scene::GameObject& level = engine->GetScenes().Instantiate(*handle.TryGetResult());
    // Taken before the release, so that it can show afterwards whether the instance survived.
    scene::Ref<scene::GameObject> levelRef(level);

    handle.Release();
    // Releasing resets the handle itself and also drops the database's entry for the path.
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.GetStatus(), assets::AsyncStatus::None);
    EXPECT_FALSE(Assets().IsLoaded("levels/Level_1.json"));
    EXPECT_TRUE(levelRef) << "copies outlive the released template";

    // The request for a missing file does not throw. The failure arrives through the handle, as a
    // status and an error text.
    assets::AssetLoadHandle missing = Assets().LoadPrefabAsync("levels/Level_9.json");
    engine->Step(2);
    EXPECT_EQ(missing.GetStatus(), assets::AsyncStatus::Failed);
    EXPECT_NE(missing.GetError().find("Level_9.json#: file not found"), std::string::npos)
        << missing.GetError();
}

} // namespace
