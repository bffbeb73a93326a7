#pragma once

#include "core/TimeService.h"
#include "levels/AddressableLevelAsset.h"
#include "levels/LevelLoadingView.h"
#include "levels/LevelSignals.h"
#include "levels/LevelsCollection.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

#include <optional>
#include <string_view>

namespace platform::assets {
class AssetDatabase;
}
namespace platform::scene {
class SceneManager;
}

namespace levels {

/// Serves level requests in the addressable mode: each level is one object template loaded by
/// address and copied into the main scene; the previous level is marked and removed by the
/// cleanup once the new one stands. One load runs at a time: a request that arrives while a level
/// is still loading is merged with it (see MergeLevelRequest); a failed load does not hold up the
/// next request.
class AddressableLevelSpawner final : public ecs::IRunSystem {
public:
    /// Seconds a request lasts at least, so the loading view is seen; compared with "greater than".
    static constexpr float MinimumTime = 0.3f;
    /// Where the load-failure line sends the reader.
    static constexpr std::string_view FailureArticle = "README.md#levels";

    /// `view` may be null.
    AddressableLevelSpawner(LevelsCollection& levelsCollection, LevelLoadingView* view);

    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_signal)
            .Filter(_currentAsset)
            .Filter(_prevAsset)
            .Filter(_levelEntity)
            .Service(_time)
            .Service(_assets)
            .Service(_scenes);
    }
    void Run() override;

private:
    /// The level of the load in progress (not failed), if any.
    std::optional<int> TryGetLoadingLevel() const;
    /// Serves one request: marks the level on screen and starts loading `level`.
    void Request(int level);
    void Spawn(ecs::Entity assetEntity, AddressableLevelAsset& asset);
    void RecordProgress(float progress);

    ecs::Filter<ecs::Inc<SpawnLevelSignal>> _signal;
    ecs::Filter<ecs::Inc<AddressableLevelAsset>, ecs::Exc<AssetSpawnedTag>> _currentAsset;
    ecs::Filter<ecs::Inc<AddressableLevelAsset, AssetSpawnedTag>> _prevAsset;
    ecs::Filter<ecs::Inc<LevelEntityTag>> _levelEntity;
    const core::TimeService* _time = nullptr;
    ecs::World* _world = nullptr;
    platform::scene::Ref<LevelLoadingView> _loadingView;
    LevelsCollection* _levelsCollection;
    bool _loadingViewPresents;
    platform::assets::AssetDatabase* _assets = nullptr;
    platform::scene::SceneManager* _scenes = nullptr;
    /// A request merged into the running load, served in the frame after that one spawns.
    std::optional<int> _pendingLevel;
};

} // namespace levels
