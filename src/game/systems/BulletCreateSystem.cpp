/*
 * Answers a shot by taking a ball from the pool, placing it at x = 0 on the launcher's z,
 * activating it and clearing its InPool tag. When a ball is found, the shot entities stay in
 * place.
 */
#include "game/systems/BulletCreateSystem.h"

#include "game/components/CommonComponents.h"
#include "game/pools/BulletPool.h"
#include "views/EntityRef.h"

namespace game {

void BulletCreateSystem::Run() {
    // This comes before the early return, since a round normally starts on a frame without a shot.
    if (!_roundStart.IsEmpty())
        for (ecs::Entity e : _pool)
            if (BulletPool* pool = _pool.Get<PoolBullet>(e).BulletPool) pool->NewRound();
    if (_gamePlayState.IsEmpty() || _force.IsEmpty()) return;

    for (ecs::Entity e : _pool) {
        BulletPool* pool = _pool.Get<PoolBullet>(e).BulletPool;
        platform::scene::GameObject* ball = pool ? pool->GetBullet() : nullptr;
        if (!ball) {
            // A shot kept for later would fire on its own once a ball comes back.
            for (ecs::Entity shot : _force)
                _world->DestroyEntity(shot);
            continue;
        }
        if (!_arrow.IsEmpty()) {
            if (const auto* direction = _arrow.Get<Arrow>(_arrow.GetEntity(0)).Direction.TryGet())
                ball->GetTransform().SetPosition({0.0f, 0.0f, direction->GetPosition().z});
        }
        ball->SetActive(true);
        // BulletDestroySystem skips balls tagged InPool, so a ball that kept the tag could not be
        // returned.
        if (const auto* ref = ball->TryGetComponent<views::EntityRef>()) ref->Entity.Remove<InPool>();
    }
}

} // namespace game
