#include "levels/AddressableLevelSpawner.h"

#include "levels/LevelNumber.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "views/EngineView.h"
#include "views/ViewElement.h"

#include <algorithm>
#include <vector>

namespace levels {

using platform::assets::AsyncStatus;

AddressableLevelSpawner::AddressableLevelSpawner(LevelsCollection& levelsCollection, LevelLoadingView* view)
    : _loadingView(view), _levelsCollection(&levelsCollection), _loadingViewPresents(view != nullptr) {}

void AddressableLevelSpawner::RecordProgress(float progress) {
    if (!_loadingViewPresents) return;
    if (auto* view = _loadingView.TryGet()) view->RecordProgress(progress);
}

void AddressableLevelSpawner::Run() {
    for (ecs::Entity e : _currentAsset) {
        auto& asset = _currentAsset.Get<AddressableLevelAsset>(e);
        const float elapsed = (_time->Time - asset.StartTime) / MinimumTime;
        if (asset.Handle.GetStatus() == AsyncStatus::Failed) {
            platform::log::Log::Error("<color=darkblue>LevelSpawner:</color> Addresables load operation "
                                      "failed <color=red>FailedAdress: " +
                                      asset.TargetAddres +
                                      "</color>\nLOOK AT: " + std::string(FailureArticle) + " \n\n");
        } else if (asset.Handle.IsDone() && _time->Time - asset.StartTime > MinimumTime) {
            Spawn(e, asset);
        } else if (asset.Handle.IsDone()) {
            RecordProgress(elapsed);
        } else {
            RecordProgress(std::min(asset.Handle.GetPercentComplete(), elapsed));
        }
    }

    if (_signal.IsEmpty()) return;
    for (ecs::Entity e : _prevAsset)
        _world->Get<CleanEntityTag>(e);
    const ecs::Entity assetEntity = _world->CreateEntity();
    const int level =
        CheckedLevelNumber(_signal.Get<SpawnLevelSignal>(_signal.GetEntity(_signal.Count() - 1)).LevelID,
                           _levelsCollection->GetPath());
    TraceLevelRequested(level);
    auto& asset = _world->Get<AddressableLevelAsset>(assetEntity);
    asset.TargetAddres = _levelsCollection->Get(level);
    asset.Handle = _assets->LoadPrefabAsync(asset.TargetAddres);
    asset.StartTime = _time->Time;
    asset.SpawnedLevel = level;
    for (ecs::Entity e : _levelEntity)
        _world->Get<CleanEntityTag>(e);
    if (auto* view = _loadingView.TryGet()) view->Show();
}

void AddressableLevelSpawner::Spawn(ecs::Entity assetEntity, AddressableLevelAsset& asset) {
    platform::scene::Prefab* prefab = asset.Handle.TryGetResult();
    if (!prefab) return;
    platform::scene::GameObject& copy = _scenes->Instantiate(*prefab);
    std::vector<views::ViewElement*> elements;
    copy.GetComponentsInChildren(elements);

    const ecs::Entity root = _world->CreateEntity();
    auto& view = _world->Get<views::EngineView>(root);
    view.SceneObject = &copy;
    view.Transform = &copy.GetTransform();
    _world->Get<LevelEntityTag>(root);
    for (views::ViewElement* element : elements) {
        const ecs::Entity entity = _world->CreateEntity();
        _world->Get<LevelEntityTag>(entity);
        element->Spawn(entity, *_world);
    }
    _world->Get<AssetSpawnedTag>(assetEntity);
    _world->Get<LevelSpawnedSignal>(assetEntity);
    if (_loadingViewPresents)
        if (auto* loading = _loadingView.TryGet()) loading->Hide();
    TraceLevelSpawned(asset.SpawnedLevel, "address", asset.TargetAddres);
}

} // namespace levels
