#include "utils/RegisterUtilsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "utils/DestroyInTime.h"
#include "utils/MappingRange.h"
#include "utils/UpgradableValue.h"
#include "utils/UpgradableVector.h"

namespace utils {

void RegisterUtilsTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<UpgradableValue>("UpgradableValue");
    registry.RegisterConfig<UpgradableVector>("UpgradableVector");
    registry.RegisterConfig<MappingRange>("MappingRange");
    registry.RegisterComponent<DestroyInTime>("DestroyInTime");
}

} // namespace utils
