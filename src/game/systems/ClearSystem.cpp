/*
 * Works in two independent stages: an ended or restarting round only removes the crowd, while the
 * full cleanup waits for `LevelSpawnedSignal`. Fat enemies are destroyed outright, but other
 * active ones are only marked `EnemyDestroy`, and balls `DestroyBullet`, for other systems to
 * finish.
 */
#include "game/systems/ClearSystem.h"

#include "game/Feedback.h"

namespace game {

void ClearSystem::Run() {
    if (!_complete.IsEmpty() || !_failed.IsEmpty() || !_restart.IsEmpty())
        for (ecs::Entity e : _crowd)
            _world->DestroyEntity(e);
    if (signal.IsEmpty()) return;
    for (ecs::Entity e : bullet)
        _world->Get<DestroyBullet>(e);
    for (ecs::Entity e : _enemyFat)
        _world->DestroyEntity(e);
    for (ecs::Entity e : _enemyNav) {
        if (!_world->IsAlive(e)) continue; // a fat enemy destroyed just above
        _world->Remove<DestroyTimer>(e);
        _world->Get<EnemyDestroy>(e);
    }
    for (ecs::Entity e : _force)
        _world->DestroyEntity(e);
    for (ecs::Entity e : _click)
        _world->DestroyEntity(e);
    for (ecs::Entity e : _crowd)
        _world->DestroyEntity(e);
    for (ecs::Entity e : _aim)
        _world->DestroyEntity(e);
    for (ecs::Entity e : _pendingSpawn)
        _world->DestroyEntity(e);
}

} // namespace game
