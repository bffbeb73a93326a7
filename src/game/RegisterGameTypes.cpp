#include "game/RegisterGameTypes.h"

#include "game/BXProvider.h"
#include "game/config/ConfigBullet.h"
#include "game/config/ConfigControl.h"
#include "game/config/EnemyPrefabConfig.h"
#include "game/templates/DeadBall.h"
#include "game/RegisterEnemyTypes.h"
#include "game/RegisterFlowTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterGameTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterConfig<BXProvider>("BXProvider");
    registry.RegisterConfig<ConfigControl>("ConfigControl");
    registry.RegisterConfig<ConfigBullet>("ConfigBullet");
    registry.RegisterConfig<EnemyPrefabConfig>("EnemyPrefabConfig");
    registry.RegisterComponent<DeadBall>("DeadBall");
    RegisterEnemyTypes(registry);
    RegisterFlowTypes(registry);
}

} // namespace game
