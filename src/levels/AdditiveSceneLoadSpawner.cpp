/*
 * Takes a level request through waiting, clearing, unloading and loading, keeping its progress in
 * an AdditiveSceneLoadOperation on an entity of its own. Run advances the running operation first,
 * then decides whether a request starts now or is parked in _pendingLevel. ClearStep destroys the
 * old level's entities and starts the first scene operation; FinishStep announces the new level
 * and spawns its view elements. lastLoadedScene links one request to the next, as it names the
 * scene the next one unloads.
 */
#include "levels/AdditiveSceneLoadSpawner.h"

#include "levels/LevelNumber.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"
#include "views/ViewElement.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace levels {

using platform::scene::Scene;

AdditiveSceneLoadSpawner::AdditiveSceneLoadSpawner(AdditiveSceneModeSpawnConfig& config,
                                                   LevelLoadingView* view,
                                                   platform::scene::SceneManager& scenes)
    : _config(&config), _loadingView(view), _loadingViewPresents(view != nullptr),
      _sceneSwitchMode(config.SwitchMode), _scenes(&scenes) {
    if (Scene* active = scenes.TryGetActiveScene()) initialScene = active->GetHandle();
}

void AdditiveSceneLoadSpawner::Run() {
    // Read before advancing: a request merged into a load that finishes in this frame waits for
    // the next one, as every new request is first advanced in the frame after it was made.
    const std::optional<int> loading = TryGetLoadingLevel();
    HandleLoadingOp();
    if (!_signal.IsEmpty()) {
        const int level = _signal.Get<SpawnLevelSignal>(_signal.GetEntity(_signal.Count() - 1)).LevelID;
        if (loading) {
            MergeLevelRequest(_pendingLevel, CheckedLevelNumber(level, _config->GetPath()), *loading);
            return;
        }
        // A new request replaces a parked one: the parked level is dropped, not served afterwards.
        _pendingLevel.reset();
        StartLevelSpawn(level);
    } else if (!loading && _pendingLevel) {
        // The exchange empties _pendingLevel before the start, so a parked level is served once.
        StartLevelSpawn(*std::exchange(_pendingLevel, std::nullopt));
    }
}

std::optional<int> AdditiveSceneLoadSpawner::TryGetLoadingLevel() const {
    if (_op.IsEmpty()) return std::nullopt;
    return _op.Get<AdditiveSceneLoadOperation>(_op.GetEntity(_op.Count() - 1)).SpawnedLevel;
}

void AdditiveSceneLoadSpawner::StartLevelSpawn(int level) {
    level = CheckedLevelNumber(level, _config->GetPath());
    TraceLevelRequested(level);
    const ecs::Entity e = _world->CreateEntity();
    auto& op = _world->Get<AdditiveSceneLoadOperation>(e);
    op.TargetSceneName = _config->GetWithShuffle(level);
    op.StartTime = _time->Time;
    op.SpawnedLevel = level;
    // The file is read during the wait, so the load is built in the frame the wait ends.
    _scenes->PrefetchScene(op.TargetSceneName);
    if (_loadingViewPresents)
        if (auto* view = _loadingView.TryGet()) view->Show();
}

void AdditiveSceneLoadSpawner::RecordProgress(float progress) {
    if (!_loadingViewPresents) return;
    if (auto* view = _loadingView.TryGet()) view->RecordProgress(progress);
}

void AdditiveSceneLoadSpawner::HandleLoadingOp() {
    for (ecs::Entity e : _op) {
        auto& op = _op.Get<AdditiveSceneLoadOperation>(e);
        if (!op.EntitiesCleared) {
            // The seconds waited double as the bar value: 0.1 s reports 0.1, and the cap of 0.2 is
            // where the unload stage picks up.
            const float waited = _time->Time - op.StartTime;
            if (waited > WaitTime)
                ClearStep(op);
            else
                RecordProgress(std::min(waited, WaitTime));
        } else if (!op.IsPrevSceneUnloaded) {
            // ClearStep assigned CurrentOp in the same call that set EntitiesCleared, so this
            // branch is not reached before an operation was started.
            if (op.CurrentOp->IsDone()) {
                op.IsPrevSceneUnloaded = true;
                // The load starts in the frame the unload is seen done, but its own completion is
                // first checked in the next Run.
                op.CurrentOp = LoadTargetScene(op.TargetSceneName);
            } else {
                // Unloading fills the bar from 0.2 to 0.5: half done reports 0.35. The first level
                // has no unload and goes straight to the last stage.
                RecordProgress(0.2f + 0.3f * op.CurrentOp->GetProgress());
            }
        } else {
            // Loading fills the rest, from 0.5 to 1.0: 40 percent done reports 0.7.
            if (op.CurrentOp->IsDone())
                FinishStep(e, op);
            else
                RecordProgress(0.5f + 0.5f * op.CurrentOp->GetProgress());
        }
    }
}

void AdditiveSceneLoadSpawner::ClearStep(AdditiveSceneLoadOperation& op) {
    for (ecs::Entity e : _levelEntities)
        e.Destroy();
    // Ends the wait stage; without it the next frame would clear and start an operation again.
    op.EntitiesCleared = true;
    // The name is empty only until the first level has finished; then there is nothing to unload.
    if (!lastLoadedScene.empty()) {
        op.CurrentOp = _scenes->UnloadSceneAsync(lastLoadedScene);
    } else {
        op.IsPrevSceneUnloaded = true;
        op.CurrentOp = LoadTargetScene(op.TargetSceneName);
    }
    // FinishStep made the old level's scene active in this mode, so the main scene takes over
    // while that one goes. If the main scene is gone, the active scene is left as it is.
    if (_sceneSwitchMode == SceneSwitchMode::SetLevelSceneAsActive)
        if (Scene* main = _scenes->TryGetScene(initialScene)) _scenes->SetActiveScene(*main);
}

void AdditiveSceneLoadSpawner::FinishStep(ecs::Entity request, AdditiveSceneLoadOperation& op) {
    // Becomes the scene to unload for the next request, so it is set only once the load is done.
    lastLoadedScene = op.TargetSceneName;
    const int level = op.SpawnedLevel;
    _world->Get<LevelSpawnedSignal>(_world->CreateEntity());
    // The operation record goes with its entity; nothing of it is read after this.
    request.Destroy();
    InitializeObjectsOnLastLoadedScene();
    // The bar leaves full: the level is in, whatever the last progress report said.
    RecordProgress(1.0f);
    if (_loadingViewPresents)
        if (auto* view = _loadingView.TryGet()) view->Hide();
    if (_sceneSwitchMode == SceneSwitchMode::SetLevelSceneAsActive && _scenes->GetSceneCount() > 0)
        _scenes->SetActiveScene(*_scenes->GetLoadedScenes().back());
    TraceLevelSpawned(level, "scene", lastLoadedScene);
}

std::shared_ptr<platform::scene::AsyncOperation>
AdditiveSceneLoadSpawner::LoadTargetScene(const std::string& sceneName) {
    return _scenes->LoadSceneAsync(sceneName);
}

void AdditiveSceneLoadSpawner::InitializeObjectsOnLastLoadedScene() {
    if (_scenes->GetSceneCount() == 0) return;
    // The last entry is taken for the level just loaded, which relies on the list being in load
    // order.
    const Scene& scene = *_scenes->GetLoadedScenes().back();
    std::vector<views::ViewElement*> elements;
    // All roots fill one vector, so this relies on each call appending. Collecting before spawning
    // also keeps objects that Spawn may add out of the loop.
    for (platform::scene::GameObject* root : scene.GetRootObjects())
        root->GetComponentsInChildren(elements);
    for (views::ViewElement* element : elements) {
        const ecs::Entity entity = _world->CreateEntity();
        element->Spawn(entity, *_world);
        // A template may have given its entity up (the wave spawner does once it has queued its enemies).
        if (entity.IsAlive()) _world->Get<LevelEntityTag>(entity);
    }
}

} // namespace levels
