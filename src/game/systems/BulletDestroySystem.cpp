#include "game/systems/BulletDestroySystem.h"

#include "game/components/CommonComponents.h"
#include "game/pools/BulletPool.h"
#include "game/systems/GameFeedback.h"
#include "views/EngineView.h"

namespace game {

void BulletDestroySystem::Run() {
    if (bullet.IsEmpty()) return;
    for (ecs::Entity ball : bullet) {
        // A ball already in the pool must not be queued a second time: it would be handed out twice.
        if (_world->Has<InPool>(ball)) {
            _world->Remove<DestroyBullet>(ball);
            _world->Remove<DestroyBulletReason>(ball);
            continue;
        }
        for (ecs::Entity p : _pool) {
            BulletPool* pool = _pool.Get<PoolBullet>(p).BulletPool;
            platform::physics::Rigidbody* rb = bullet.Get<Bullet>(ball).RB.TryGet();
            if (_scenes && _bullet && rb)
                if (const platform::scene::Prefab* effect = _bullet->DeadVFX.TryGet())
                    _scenes->Instantiate(effect->GetRoot(), rb->GetPosition(),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (rb) rb->SetVelocity(glm::vec3(0.0f));
            bullet.Get<Ricochet>(ball).Count = 0;
            const DestroyBulletReason* reason = _world->TryGet<DestroyBulletReason>(ball);
            TraceBallRemoved(reason ? reason->Reason : BallRemoval::Cleared);
            _world->Remove<BulletAfterForce>(ball);
            _world->Remove<DestroyBullet>(ball);
            _world->Remove<DestroyBulletReason>(ball);
            _world->Get<InPool>(ball);
            if (const views::EngineView* view = _world->TryGet<views::EngineView>(ball))
                if (auto* object = view->SceneObject.TryGet(); object && pool) pool->ReturnToPool(*object);
        }
    }
}

} // namespace game
