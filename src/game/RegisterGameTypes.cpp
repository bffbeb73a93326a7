/*
 * Fills the type registry for the whole game module. It registers the ball, control, gate, wall
 * and obstacle types itself, then passes the same registry to the enemy and flow lists, so one
 * call covers all three. The registry is only borrowed for the call.
 */
#include "game/RegisterGameTypes.h"

#include "game/BXProvider.h"
#include "game/RegisterEnemyTypes.h"
#include "game/RegisterFlowTypes.h"
#include "game/config/ConfigBullet.h"
#include "game/config/ConfigControl.h"
#include "game/config/EnemyPrefabConfig.h"
#include "game/templates/BulletLevelTemplate.h"
#include "game/templates/BulletTemplate.h"
#include "game/templates/DeadBall.h"
#include "game/templates/DestroyingObstacle.h"
#include "game/templates/DestructiveNonDestroyObstaclesTemplate.h"
#include "game/templates/DestructiveObstaclesTemplate.h"
#include "game/templates/GateTemplate.h"
#include "game/templates/GunTemplate.h"
#include "game/templates/MultiplyTemplate.h"
#include "game/templates/TriTemplate.h"
#include "game/templates/WallTemplate.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterGameTypes(platform::scene::TypeRegistry& registry) {
    // Config assets go through RegisterConfig and scene components through RegisterComponent, so a
    // new type must use the call for its kind.
    registry.RegisterConfig<BXProvider>("BXProvider");
    registry.RegisterConfig<ConfigControl>("ConfigControl");
    registry.RegisterConfig<ConfigBullet>("ConfigBullet");
    registry.RegisterConfig<EnemyPrefabConfig>("EnemyPrefabConfig");
    registry.RegisterComponent<DeadBall>("DeadBall");
    registry.RegisterComponent<BulletLevelTemplate>("BulletLevelTemplate");
    registry.RegisterComponent<BulletTemplate>("BulletTemplate");
    registry.RegisterComponent<DestroyingObstacle>("DestroyingObstacle");
    registry.RegisterComponent<DestructiveNonDestroyObstaclesTemplate>(
        "DestructiveNonDestroyObstaclesTemplate");
    registry.RegisterComponent<DestructiveObstaclesTemplate>("DestructiveObstaclesTemplate");
    registry.RegisterComponent<GateTemplate>("GateTemplate");
    registry.RegisterComponent<GunTemplate>("GunTemplate");
    registry.RegisterComponent<MultiplyTemplate>("MultiplyTemplate");
    registry.RegisterComponent<TriTemplate>("TriTemplate");
    registry.RegisterComponent<WallTemplate>("WallTemplate");
    // These calls add names that the list above does not contain. A new enemy or flow type belongs
    // in its own list, and is then registered from here without a change.
    RegisterEnemyTypes(registry);
    RegisterFlowTypes(registry);
}

} // namespace game
