/*
 * Sets up and tears down a playable round for the scenario tests. The constructor lays out a
 * scratch assets folder, starts the engine on it, finds the host's world, then loads the test
 * level and turns its templates into entities in that world. Each stage needs the one before it:
 * files must be on disk before the engine starts, and the world must exist before anything is
 * spawned. The two string builders supply level objects that a test joins with commas into
 * `LevelObjects`.
 */
#include "scenarios/EnemyRound.h"

#include "frame/RegisterAllTypes.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "scenarios/GameScene.h"
#include "states/StateComponents.h"
#include "states/StateFactory.h"
#include "support/TestFrame.h"
#include "vibration/VibroSettings.h"
#include "views/ViewElement.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace enemytest {

namespace {

// Missing parent folders are created first, and truncation lets the text replace a copied asset of
// the same path.
void Write(const std::filesystem::path& root, const std::string& path, const std::string& text) {
    const auto full = root / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
}

// Looks at the components of the root objects only, not of their children. A root with two view
// elements yields two entities.
void SpawnViewElements(platform::scene::Scene& level, ecs::World& world) {
    std::vector<views::ViewElement*> elements;
    for (platform::scene::GameObject* root : level.GetRootObjects()) {
        elements.clear();
        root->GetComponents(elements);
        for (views::ViewElement* element : elements)
            element->Spawn(world.CreateEntity(), world);
    }
}

} // namespace

// The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0; along z it runs from
// 18 - 22 = -4 to 18 + 22 = 40.
std::string FieldObjects() {
    return R"(
  {"name": "Floor", "transform": {"position": [0, -0.5, 18]},
   "components": [{"type": "BoxCollider", "size": [12, 1, 44]}]},
  {"name": "WallLeft", "transform": {"position": [-6.25, 0, 18]}, "prefab": "prefabs/Wall.json"},
  {"name": "Launcher", "transform": {"position": [0, 0, 0]}, "prefab": "prefabs/Launcher.json"},
  {"id": 90, "name": "NavMeshBaker", "components": [
    {"type": "NavMeshSurface"}, {"type": "NavMeshBaker", "agent": 90}, {"type": "NavMeshBakerTemplate", "agent": 90}]}
)";
}

// `configPath` goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string WaveObject(const std::string& configPath, float x, float z, int enemyCount) {
    return R"({"name": "EnemyWave", "transform": {"position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(]}, "components": [{"type": "EnemyWaveTemplate", "_configEnemyWave": ")" +
           configPath + R"(", "EnemyCount": )" + std::to_string(enemyCount) + "}]}";
}

EnemyRound::EnemyRound(const RoundSettings& settings) {
    const std::filesystem::path real = std::filesystem::path(BX_SOURCE_DIR) / "assets";
    std::filesystem::copy(real, _assets.Path(), std::filesystem::copy_options::recursive);
    const auto& root = _assets.Path();
    Write(root, "scenes/EnemyTestGame.json", scenarios::GameScene);
    Write(root, "levels/EnemyTestLevel.json", "{\"objects\": [" + settings.LevelObjects + "]}");
    Write(root, "build.json",
          R"({"scenes": [{"name": "Game", "path": "scenes/EnemyTestGame.json"},
                         {"name": "EnemyTestLevel", "path": "levels/EnemyTestLevel.json"}]})");
    // Written last, so a test's file also wins over the scenes and build list above.
    for (const auto& [path, text] : settings.Files)
        Write(root, path, text);

    auto recording = std::make_unique<platform::haptics::RecordingHaptics>();
    // The raw pointer is taken before the move gives ownership away.
    _haptics = recording.get();
    platform::haptics::Haptics::Get().SetBackEnd(std::move(recording));
    vibration::VibroSettings::VibroEnabled = true;

    support::HeadlessEngineSettings engineSettings;
    engineSettings.Assets = root;
    engineSettings.RegisterTypes = game::RegisterAllTypes;
    _engine = std::make_unique<support::HeadlessEngine>(engineSettings);
    platform::app::Engine& engine = _engine->GetEngine();
    support::AddGameFrame(engine);
    _engine->Start(0);
    Step(1);
    auto* host = _engine->TryFind("EcsStartup")->TryGetComponent<core::EcsStartup>();
    _world = host ? host->TryGetWorld() : nullptr;
    if (!_world) throw std::runtime_error("the game host did not start");

    // The load is asynchronous, so the level is polled for, one frame at a time, for up to ten
    // frames.
    engine.GetScenes().LoadSceneAsync("EnemyTestLevel");
    platform::scene::Scene* level = nullptr;
    for (int i = 0; i < 10 && !level; ++i) {
        Step(1);
        level = engine.GetScenes().TryGetSceneByName("EnemyTestLevel");
    }
    if (!level) throw std::runtime_error("the test level did not load");
    SpawnViewElements(*level, *_world);
    // Entered after spawning, so the level's entities already exist when play begins.
    if (settings.Play) states::StateFactory::CreateState<states::GamePlayState>(*_world);
    // Drops haptics recorded during set-up; tests see only what follows.
    _haptics->Played.clear();
}

EnemyRound::~EnemyRound() {
    // The engine goes first, while the vibration flag, shared by the whole process, is still on.
    _engine.reset();
    vibration::VibroSettings::VibroEnabled = false;
}

} // namespace enemytest
