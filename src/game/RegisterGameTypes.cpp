#include "game/RegisterGameTypes.h"

#include "game/BXProvider.h"
#include "game/RegisterEnemyTypes.h"
#include "game/RegisterFlowTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterGameTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<BXProvider>("BXProvider");
    RegisterEnemyTypes(registry);
    RegisterFlowTypes(registry);
}

} // namespace game
