#include "levels/RegisterLevelsTypes.h"

#include "levels/ProgressionInfoSaveDataLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace levels {

void RegisterLevelsTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<ProgressionInfoSaveDataLoader>("ProgressionInfoSaveDataLoader");
}

} // namespace levels
