#pragma once
// The shot's test bed, also used by its benchmark: a headless engine over the real assets with the
// game's host (its "BXGame" group and the physics bridge), the field's camera and arena, and a level
// spawned the way the level spawner spawns one. Input comes from a frame-numbered script through the
// input layer; the display is 1080 x 1920 unless told otherwise.

#include "core/AppContainer.h"
#include "core/EcsStartup.h"
#include "frame/RegisterAllTypes.h"
#include "game/components/GameComponents.h"
#include "game/config/ConfigBullet.h"
#include "game/config/ConfigControl.h"
#include "game/pools/BulletPool.h"
#include "levels/LevelSignals.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Scene.h"
#include "states/StateComponents.h"
#include "states/StateFactory.h"
#include "support/HeadlessEngine.h"
#include "support/ScratchDir.h"
#include "support/TestFrame.h"
#include "vibration/VibroSettings.h"
#include "views/EntityRef.h"
#include "views/ViewElement.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace shot_test {

/// Records haptic feedback for the life of a test, with the vibration setting as given.
struct HapticsRecording {
    platform::haptics::RecordingHaptics* Recording = nullptr;
    explicit HapticsRecording(bool vibration) {
        auto backEnd = std::make_unique<platform::haptics::RecordingHaptics>();
        Recording = backEnd.get();
        platform::haptics::Haptics::Get().SetBackEnd(std::move(backEnd));
        vibration::VibroSettings::VibroEnabled = vibration;
    }
    ~HapticsRecording() {
        platform::haptics::Haptics::Get().SetBackEnd(nullptr);
        vibration::VibroSettings::VibroEnabled = false;
    }
};

struct ShotWorldSettings {
    /// The level: a prefab path under assets/ ...
    std::string LevelPrefab = "levels/content/Level01.json";
    /// ... or, when not empty, the level's objects as JSON (an array, as in a scene file's "objects").
    std::string LevelObjects;
    /// Lines of a frame-numbered input script ("12f press 540 900").
    std::string InputScript;
    std::string Window = "1080x1920";
    std::vector<std::string> Screenshots;
};

class ShotWorld {
public:
    /// A level of `levelObjects` (see ShotWorldSettings) driven by `inputScript`.
    ShotWorld(std::string levelObjects, std::string inputScript)
        : ShotWorld(Settings(std::move(levelObjects), std::move(inputScript))) {}

    explicit ShotWorld(const ShotWorldSettings& settings) {
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
        _engine = std::make_unique<support::HeadlessEngine>(
            support::HeadlessEngineSettings{.RegisterTypes = game::RegisterAllTypes});
        platform::app::Engine& engine = _engine->GetEngine();
        support::GameFrameOptions options;
        options.Window = settings.Window;
        options.Screenshots = settings.Screenshots;
        if (!settings.InputScript.empty()) {
            const auto path = _dir.Path() / "input.txt";
            std::ofstream(path) << settings.InputScript;
            options.InputScript = path.string();
        }
        support::AddGameFrame(engine, options);

        platform::scene::SceneManager& scenes = engine.GetScenes();
        scenes.LoadBuildList("build.json");
        scenes.CreateScene("Startup").CreateObject("App").AddComponent<core::AppContainer>();

        // The game scene's camera and arena, so pictures show the field as the game does.
        nlohmann::json game = platform::scene::ReadJsonFile(AssetsRoot() / "scenes/Game.json", "Game.json");
        nlohmann::json objects = nlohmann::json::array();
        for (const auto& o : game["objects"])
            if (o.value("name", "") == "Main Camera" || o.value("name", "") == "Arena") objects.push_back(o);
        objects.push_back({{"name", "Host"},
                           {"components",
                            {{{"type", "EcsStartup"},
                              {"_systemProviders",
                               {"config/BXProvider.json", "config/UPhysicsProvider.json",
                                "config/ViewHubProvider.json"}}}}}});
        platform::scene::SceneSettings hostSettings;
        hostSettings.Name = "Game";
        platform::scene::Scene& host = scenes.BuildScene({{"objects", objects}}, hostSettings);
        scenes.SetActiveScene(host);
        _engine->Step(1); // the host starts: pools built, first state entered

        nlohmann::json level = settings.LevelObjects.empty()
                                   ? nlohmann::json::array({{{"prefab", settings.LevelPrefab}}})
                                   : nlohmann::json::parse(settings.LevelObjects);
        platform::scene::SceneSettings levelSettings;
        levelSettings.Name = "Level";
        _level = &scenes.BuildScene({{"objects", level}}, levelSettings);
        SpawnLevel();
    }

    static ShotWorldSettings Settings(std::string levelObjects, std::string inputScript) {
        ShotWorldSettings settings;
        settings.LevelObjects = std::move(levelObjects);
        settings.InputScript = std::move(inputScript);
        return settings;
    }
    static std::filesystem::path AssetsRoot() { return std::filesystem::path(BX_SOURCE_DIR) / "assets"; }

    platform::app::Engine& GetEngine() { return _engine->GetEngine(); }
    platform::scene::SceneManager& GetScenes() { return GetEngine().GetScenes(); }
    ecs::World& GetWorld() {
        for (platform::scene::Scene* s : GetScenes().GetLoadedScenes())
            if (auto* host = s->TryFindRoot("Host"))
                if (ecs::World* world = host->GetComponent<core::EcsStartup>().TryGetWorld()) return *world;
        throw std::logic_error("the host is not running");
    }
    void Step(int frames = 1) { _engine->Step(frames); }
    std::int64_t GetFrame() { return GetEngine().GetClock().GetFrameCount(); }
    /// Steps until the frame counter reads `frame` (the next frame to run is frame + 1).
    void StepTo(std::int64_t frame) {
        while (GetFrame() < frame)
            Step();
    }

    /// Enters the playing state, as the tap-to-start button does.
    void Play() { states::StateFactory::CreateState<states::GamePlayState>(GetWorld()); }
    void EnterState(bool playing) {
        if (playing)
            Play();
        else
            states::StateFactory::CreateState<states::RoundCompletedState>(GetWorld());
    }

    /// How many entities of the host's world have T.
    template <class T>
    std::uint32_t Count() {
        return GetWorld().template GetPool<T>().Count();
    }
    const game::ConfigControl& Control() {
        return GetEngine().GetAssets().LoadConfig<game::ConfigControl>("config/ConfigControl.json");
    }
    const game::ConfigBullet& Bullets() {
        return GetEngine().GetAssets().LoadConfig<game::ConfigBullet>("config/ConfigBullet.json");
    }

    game::BulletPool& GetPool() {
        ecs::Filter<ecs::Inc<game::PoolBullet>> pools;
        pools.Bind(GetWorld());
        if (pools.Count() != 1) throw std::logic_error("expected one ball pool");
        return *pools.Get<game::PoolBullet>(pools.GetEntity(0)).BulletPool;
    }
    /// Balls out of the pool.
    std::vector<ecs::Entity> BallsInPlay() {
        ecs::Filter<ecs::Inc<game::BulletTag>, ecs::Exc<game::InPool>> balls;
        balls.Bind(GetWorld());
        std::vector<ecs::Entity> out;
        for (ecs::Entity e : balls)
            out.push_back(e);
        return out;
    }
    /// Takes a ball out of the pool by hand and puts it, at rest and already launched, at `position`.
    ecs::Entity PlaceBall(const glm::vec3& position) {
        platform::scene::GameObject* ball = GetPool().GetBullet();
        if (!ball) throw std::logic_error("the pool is empty");
        ball->GetTransform().SetPosition(position);
        ball->SetActive(true);
        const ecs::Entity e = ball->GetComponent<views::EntityRef>().Entity;
        e.Remove<game::InPool>();
        e.Get<game::BulletAfterForce>();
        return e;
    }
    platform::scene::GameObject& Find(std::string_view name) {
        for (platform::scene::Scene* s : GetScenes().GetLoadedScenes())
            for (platform::scene::GameObject* root : s->GetRootObjects())
                if (auto* hit = FindIn(*root, name)) return *hit;
        throw std::logic_error("no object named " + std::string(name));
    }
    platform::scene::Scene& GetLevel() { return *_level; }

private:
    static platform::scene::GameObject* FindIn(platform::scene::GameObject& o, std::string_view name) {
        if (o.GetName() == name) return &o;
        for (platform::scene::Transform* c : o.GetTransform().GetChildren())
            if (auto* hit = FindIn(c->GetGameObject(), name)) return hit;
        return nullptr;
    }
    // As the level spawner does once the level scene is in: every view element becomes an entity.
    void SpawnLevel() {
        ecs::World& world = GetWorld();
        std::vector<views::ViewElement*> elements;
        for (platform::scene::GameObject* root : _level->GetRootObjects())
            root->GetComponentsInChildren(elements);
        for (views::ViewElement* element : elements) {
            const ecs::Entity entity = world.CreateEntity();
            element->Spawn(entity, world);
            if (entity.IsAlive()) world.Get<levels::LevelEntityTag>(entity);
        }
    }

    support::ScratchDir _dir{"bx-shot"};
    std::unique_ptr<support::HeadlessEngine> _engine;
    platform::scene::Scene* _level = nullptr;
};

/// Takes every ball out of the pool and sends each across the box on its own heading.
inline void LaunchWholePool(ShotWorld& world) {
    const int capacity = world.GetPool().GetCapacity();
    for (int i = 0; i < capacity; ++i) {
        const float fi = static_cast<float>(i);
        const ecs::Entity ball = world.PlaceBall({-4.0f + 0.23f * fi, 0.0f, 2.0f + 0.5f * fi});
        const float heading = 0.3f + 0.17f * fi;
        ball.Get<game::Bullet>().RB->SetVelocity(
            {12.0f * std::cos(heading), 0.0f, 12.0f * std::sin(heading)});
    }
}

} // namespace shot_test
