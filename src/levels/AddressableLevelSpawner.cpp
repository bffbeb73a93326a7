/*
 * Loads a level's prefab by address and copies it into the scene once the load is done and a
 * minimum time has passed. Run polls the loads first, then starts a request, merges it into the
 * running load or takes up the parked one. Request marks the old level with CleanEntityTag and
 * opens the load on a new entity. Spawn makes the copy and adds AssetSpawnedTag, which moves that
 * entity from _currentAsset to _prevAsset, where the next Request finds it. Entities are only
 * marked here, not destroyed.
 */
#include "levels/AddressableLevelSpawner.h"

#include "levels/LevelNumber.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "views/EngineView.h"
#include "views/ViewElement.h"

#include <algorithm>
#include <utility>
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
    // Read before advancing: a request merged into a load that spawns in this frame is served in
    // the next, so the cleanup of this frame never takes the level that has just arrived.
    const std::optional<int> loading = TryGetLoadingLevel();
    for (ecs::Entity e : _currentAsset) {
        auto& asset = _currentAsset.Get<AddressableLevelAsset>(e);
        // A fraction of the minimum time, not seconds: 0.15 s after the request gives 0.5.
        const float elapsed = (_time->Time - asset.StartTime) / MinimumTime;
        // Tested before IsDone, so a failed load never reaches Spawn.
        if (asset.Handle.GetStatus() == AsyncStatus::Failed) {
            platform::log::Log::Error("<color=darkblue>LevelSpawner:</color> Addresables load operation "
                                      "failed <color=red>FailedAdress: " +
                                      asset.TargetAddres +
                                      "</color>\nLOOK AT: " + std::string(FailureArticle) + " \n\n");
        } else if (asset.Handle.IsDone() && _time->Time - asset.StartTime > MinimumTime) {
            Spawn(e, asset);
        } else if (asset.Handle.IsDone()) {
            // The load is in but the minimum time is not over, so the clock alone drives the bar.
            RecordProgress(elapsed);
        } else {
            // The slower of the two is shown: a load 90 percent done after 0.06 s reports 0.2, one
            // 40 percent done after 3 s reports 0.4.
            RecordProgress(std::min(asset.Handle.GetPercentComplete(), elapsed));
        }
    }

    if (!_signal.IsEmpty()) {
        // When several requests arrive in one frame, the last one wins.
        const int level = _signal.Get<SpawnLevelSignal>(_signal.GetEntity(_signal.Count() - 1)).LevelID;
        if (loading) {
            MergeLevelRequest(_pendingLevel, CheckedLevelNumber(level, _levelsCollection->GetPath()),
                              *loading);
            return;
        }
        _pendingLevel.reset();
        Request(level);
    } else if (!loading && _pendingLevel) {
        Request(*std::exchange(_pendingLevel, std::nullopt));
    }
}

std::optional<int> AddressableLevelSpawner::TryGetLoadingLevel() const {
    // The index is compared before it is decremented, so the unsigned count cannot wrap inside the
    // loop: a count of 2 visits 1 and 0, a count of 0 visits nothing.
    for (std::uint32_t i = _currentAsset.Count(); i-- > 0;) {
        const auto& asset = _currentAsset.Get<AddressableLevelAsset>(_currentAsset.GetEntity(i));
        if (asset.Handle.GetStatus() != AsyncStatus::Failed) return asset.SpawnedLevel;
    }
    return std::nullopt;
}

void AddressableLevelSpawner::Request(int requested) {
    // Marks the asset entity of the level on screen, which is separate from the level entities
    // marked further down.
    for (ecs::Entity e : _prevAsset)
        _world->Get<CleanEntityTag>(e);
    // A failed load never completes; it goes (its handle released) once this level stands.
    for (ecs::Entity e : _currentAsset)
        if (_currentAsset.Get<AddressableLevelAsset>(e).Handle.GetStatus() == AsyncStatus::Failed)
            _world->Get<CleanEntityTag>(e);
    const ecs::Entity assetEntity = _world->CreateEntity();
    const int level = CheckedLevelNumber(requested, _levelsCollection->GetPath());
    TraceLevelRequested(level);
    auto& asset = _world->Get<AddressableLevelAsset>(assetEntity);
    asset.TargetAddres = _levelsCollection->Get(level);
    asset.Handle = _assets->LoadPrefabAsync(asset.TargetAddres);
    asset.StartTime = _time->Time;
    asset.SpawnedLevel = level;
    // The new level's entities are created later, in Spawn, so this mark reaches only those of the
    // old level.
    for (ecs::Entity e : _levelEntity)
        _world->Get<CleanEntityTag>(e);
    if (auto* view = _loadingView.TryGet()) view->Show();
}

void AddressableLevelSpawner::Spawn(ecs::Entity assetEntity, AddressableLevelAsset& asset) {
    platform::scene::Prefab* prefab = asset.Handle.TryGetResult();
    // Nothing has been tagged yet, so the entity stays in _currentAsset and is tried again in the
    // next Run.
    if (!prefab) return;
    platform::scene::GameObject& copy = _scenes->Instantiate(*prefab);
    std::vector<views::ViewElement*> elements;
    copy.GetComponentsInChildren(elements);

    // The copy as a whole gets an entity too, and the level tag on it lets the next Request mark
    // the copy's root along with its elements.
    const ecs::Entity root = _world->CreateEntity();
    auto& view = _world->Get<views::EngineView>(root);
    view.SceneObject = &copy;
    view.Transform = &copy.GetTransform();
    _world->Get<LevelEntityTag>(root);
    for (views::ViewElement* element : elements) {
        const ecs::Entity entity = _world->CreateEntity();
        // Tagged before Spawn, so the entity is not touched again after its element has had it.
        _world->Get<LevelEntityTag>(entity);
        element->Spawn(entity, *_world);
    }
    // The entity outlives the spawn and keeps the load handle in its component until it is cleaned
    // up.
    _world->Get<AssetSpawnedTag>(assetEntity);
    _world->Get<LevelSpawnedSignal>(assetEntity);
    // The bar leaves full: the level is in, whatever the last progress report said.
    RecordProgress(1.0f);
    if (_loadingViewPresents)
        if (auto* loading = _loadingView.TryGet()) loading->Hide();
    TraceLevelSpawned(asset.SpawnedLevel, "address", asset.TargetAddres);
}

} // namespace levels
