#include "game/RegisterFlowTypes.h"

#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterFlowTypes(platform::scene::TypeRegistry& registry) { (void)registry; }

} // namespace game
