/*
 * Ties the type names that files may write to the level module's classes.
 */
#include "levels/RegisterLevelsTypes.h"

#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levels/AnimatedLevelLoadingView.h"
#include "levels/LevelSpawnerProvider.h"
#include "levels/LevelsCollection.h"
#include "levels/ProgressionInfoSaveDataLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace levels {

void RegisterLevelsTypes(platform::scene::TypeRegistry& registry) {
    // The string is the name files use, so changing it breaks those that hold the old one, even if
    // the class keeps its name.
    registry.RegisterComponent<ProgressionInfoSaveDataLoader>("ProgressionInfoSaveDataLoader");
    registry.RegisterComponent<AnimatedLevelLoadingView>("AnimatedLevelLoadingView");
    registry.RegisterComponent<LevelSpawnerProvider>("LevelSpawnerProvider");
    registry.RegisterConfig<AdditiveSceneModeSpawnConfig>("AdditiveSceneModeSpawnConfig");
    registry.RegisterConfig<LevelsCollection>("LevelsCollection");
}

} // namespace levels
