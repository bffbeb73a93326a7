#include "game/RegisterGameTypes.h"

#include "game/BXProvider.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterGameTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<BXProvider>("BXProvider");
}

} // namespace game
