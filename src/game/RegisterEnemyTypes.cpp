/*
 * Enters the enemy side's configs and components in the type registry, each under a string name.
 * RegisterGameTypes calls it with the registry it was given, so a caller of that function need not
 * call this one too.
 */
#include "game/RegisterEnemyTypes.h"

#include "game/config/ConfigEnemy.h"
#include "game/config/ConfigEnemyWave.h"
#include "game/templates/EnemyFatTemplate.h"
#include "game/templates/EnemySpawnerTemplate.h"
#include "game/templates/EnemyTemplate.h"
#include "game/templates/EnemyWaveTemplate.h"
#include "game/templates/NavMeshBaker.h"
#include "game/templates/NavMeshBakerTemplate.h"
#include "game/ui/EnemyHealthView.h"
#include "game/ui/EnemySpawnAmountView.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterEnemyTypes(platform::scene::TypeRegistry& registry) {
    // The string is separate from the C++ class name, so renaming the class alone leaves the
    // registered name as it was.
    registry.RegisterConfig<ConfigEnemy>("ConfigEnemy");
    registry.RegisterConfig<ConfigEnemyWave>("ConfigEnemyWave");
    registry.RegisterComponent<EnemyTemplate>("EnemyTemplate");
    registry.RegisterComponent<EnemyFatTemplate>("EnemyFatTemplate");
    registry.RegisterComponent<EnemyWaveTemplate>("EnemyWaveTemplate");
    registry.RegisterComponent<EnemySpawnerTemplate>("EnemySpawnerTemplate");
    // The two baker types have separate entries; CheckLevel searches for NavMeshBaker.
    registry.RegisterComponent<NavMeshBaker>("NavMeshBaker");
    registry.RegisterComponent<NavMeshBakerTemplate>("NavMeshBakerTemplate");
    registry.RegisterComponent<EnemyHealthView>("EnemyHealthView");
    registry.RegisterComponent<EnemySpawnAmountView>("EnemySpawnAmountView");
}

} // namespace game
