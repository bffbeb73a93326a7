#pragma once
// The level module's provider: one group "LevelSpawner" with the spawner of the configured mode
// between the removals of the two level signals, and the previous level's cleanup last. Only the
// active mode's list is prepared, so the other mode's shuffle never touches the store.

#include "core/ISystemsProvider.h"
#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levels/LevelLoadingView.h"
#include "levels/LevelsCollection.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace levels {

enum class LevelSpawnerMode { addresable = 0, sceneAdditive = 1 };

class LevelSpawnerProvider final : public platform::scene::Component, public core::ISystemsProvider {
public:
    static constexpr std::string_view GroupName = "LevelSpawner";

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& ecsSystems) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    void InitSpawnerConfigByMode(LevelSpawnerMode mode);
    std::unique_ptr<ecs::IRunSystem> GetSystemsByMode(LevelSpawnerMode mode);

    LevelSpawnerMode _spawnerMode = LevelSpawnerMode::sceneAdditive;
    platform::scene::AssetRef<AdditiveSceneModeSpawnConfig> _additiveSceneSpawnerConfig;
    platform::scene::AssetRef<LevelsCollection> _levels;
    /// May be empty.
    platform::scene::Ref<LevelLoadingView> _levelLoadingView;
};

} // namespace levels
