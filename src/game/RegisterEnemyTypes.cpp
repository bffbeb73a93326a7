#include "game/RegisterEnemyTypes.h"

#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterEnemyTypes(platform::scene::TypeRegistry& registry) { (void)registry; }

} // namespace game
