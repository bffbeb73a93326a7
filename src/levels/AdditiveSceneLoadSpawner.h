#pragma once

#include "core/TimeService.h"
#include "levels/AdditiveSceneLoadOperation.h"
#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levels/LevelLoadingView.h"
#include "levels/LevelSignals.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Object.h"

#include <optional>
#include <string>

namespace platform::scene {
class SceneManager;
}

namespace levels {

/// Serves level requests in the additive mode: each level is a scene of its own, loaded on top of
/// the main scene after a short wait that lets the loading view appear, replacing the previous one.
/// One request runs at a time: the last of a frame's requests is served, and one that arrives while
/// a level is on its way is merged with it (see MergeLevelRequest), so a second tap on a result
/// button never loads a second copy of the level.
class AdditiveSceneLoadSpawner final : public ecs::IRunSystem {
public:
    /// Seconds a request waits before the previous level goes; compared with "greater than".
    static constexpr float WaitTime = 0.2f;

    /// `view` may be null. The main scene is the engine's active scene now.
    AdditiveSceneLoadSpawner(AdditiveSceneModeSpawnConfig& config, LevelLoadingView* view,
                             platform::scene::SceneManager& scenes);

    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_signal).Filter(_op).Filter(_levelEntities).Service(_time);
    }
    void Run() override;

    /// Starts one request at once, whatever is running; Run is the way that merges.
    void StartLevelSpawn(int level);
    std::shared_ptr<platform::scene::AsyncOperation> LoadTargetScene(const std::string& sceneName);
    void InitializeObjectsOnLastLoadedScene();

private:
    /// The level of the request in progress, if any.
    std::optional<int> TryGetLoadingLevel() const;
    void HandleLoadingOp();
    void ClearStep(AdditiveSceneLoadOperation& op);
    void FinishStep(ecs::Entity request, AdditiveSceneLoadOperation& op);
    void RecordProgress(float progress);

    ecs::Filter<ecs::Inc<SpawnLevelSignal>> _signal;
    ecs::Filter<ecs::Inc<AdditiveSceneLoadOperation>> _op;
    ecs::Filter<ecs::Inc<LevelEntityTag>> _levelEntities;
    const core::TimeService* _time = nullptr;
    ecs::World* _world = nullptr;
    AdditiveSceneModeSpawnConfig* _config;
    platform::scene::Ref<LevelLoadingView> _loadingView;
    bool _loadingViewPresents;
    SceneSwitchMode _sceneSwitchMode;
    std::string lastLoadedScene;
    /// A request merged into the running one, served in the frame after that one finishes.
    std::optional<int> _pendingLevel;
    /// Handle of the main scene; a handle, so a scene that went away reads as absent.
    int initialScene = -1;
    platform::scene::SceneManager* _scenes;
};

} // namespace levels
