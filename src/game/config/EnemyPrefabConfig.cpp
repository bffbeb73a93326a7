/*
 * Maps the enemy templates and crowd settings to their keys; a pool capacity below 1 is outside
 * the range given.
 */
#include "game/config/EnemyPrefabConfig.h"

#include "platform/scene/FieldVisitor.h"

namespace game {

void EnemyPrefabConfig::Fields(platform::scene::FieldVisitor& v) {
    v.Field("DefaultEnemy", DefaultEnemy);
    v.Field("FatEnemy", FatEnemy);
    v.Field("Force", Force, {0, 1000});
    v.Field("SpawnTime", SpawnTime, {0, 60});
    v.Field("PoolCapacity", PoolCapacity, {1, 4000});
}

} // namespace game
