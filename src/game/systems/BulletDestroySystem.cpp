/*
 * Takes marked balls out of play: it shows the removal effect, resets the ball's motion and
 * ricochet count, swaps its marks for InPool and queues the object in the pool again. Init
 * prepares a ring of effect objects that PlayEffect walks through with _nextEffect. Effects and
 * balls are thus both reused, and the InPool tag keeps a ball from being queued twice.
 */
#include "game/systems/BulletDestroySystem.h"

#include "game/Feedback.h"
#include "game/components/CommonComponents.h"
#include "game/pools/BulletPool.h"
#include "game/templates/DeadBall.h"
#include "views/EngineView.h"

namespace game {

void BulletDestroySystem::Init() {
    const platform::scene::Prefab* effect = _bullet ? _bullet->DeadVFX.TryGet() : nullptr;
    // Without an effect or a scene manager the list stays empty, and PlayEffect then does nothing;
    // balls are still returned.
    if (!effect || !_scenes) return;
    platform::scene::Transform& root = _scenes->GetActiveScene().CreateObject(EffectRootName).GetTransform();
    _effects.reserve(EffectCount);
    for (int i = 0; i < EffectCount; ++i) {
        platform::scene::GameObject& copy = _scenes->Instantiate(effect->GetRoot(), BulletPool::RestPosition,
                                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &root);
        copy.SetActive(false);
        if (auto* dead = copy.TryGetComponent<DeadBall>()) dead->Pooled = true;
        _effects.emplace_back(&copy);
    }
}

void BulletDestroySystem::PlayEffect(const glm::vec3& position) {
    if (_effects.empty()) return;
    platform::scene::GameObject* effect = _effects[_nextEffect].TryGet();
    // The index moves on even when the object is gone, so a lost effect costs one turn; after
    // index 34 it wraps to 0.
    _nextEffect = (_nextEffect + 1) % _effects.size();
    if (!effect) return;
    // The oldest effect may still be playing: it starts again at the new place.
    if (effect->IsActiveSelf()) effect->SetActive(false);
    effect->GetTransform().SetPosition(position);
    effect->SetActive(true);
}

void BulletDestroySystem::Run() {
    if (bullet.IsEmpty()) return;
    for (ecs::Entity ball : bullet) {
        // A ball already in the pool must not be queued a second time: it would be handed out twice.
        if (_world->Has<InPool>(ball)) {
            _world->Remove<DestroyBullet>(ball);
            _world->Remove<DestroyBulletReason>(ball);
            continue;
        }
        // With no pool entity this loop does nothing and the ball keeps its mark, so it is tried
        // again on the next run.
        for (ecs::Entity p : _pool) {
            BulletPool* pool = _pool.Get<PoolBullet>(p).BulletPool;
            platform::physics::Rigidbody* rb = bullet.Get<Bullet>(ball).RB.TryGet();
            // The position has to be read before ReturnToPool, which moves the ball to its rest
            // position.
            if (rb) PlayEffect(rb->GetPosition());
            if (rb) rb->SetVelocity(glm::vec3(0.0f));
            // The same entity is used for the ball's next flight, so old wall hits would otherwise
            // count towards its removal.
            bullet.Get<Ricochet>(ball).Count = 0;
            // The reason is read before its component is removed below; a ball marked without one
            // is traced as Cleared.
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
