/*
 * Takes enemies marked EnemyDestroy out of play and hands their objects back to the pool. Markers
 * and physics are reset first, and the return to the pool comes last. Without a pool entity the
 * inner loop does not run, so the enemy keeps its marks and is looked at again in the next run.
 */
#include "game/systems/EnemyDestroySystem.h"

#include "game/Feedback.h"
#include "game/pools/EnemyPool.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Rigidbody.h"
#include "views/EngineView.h"

namespace game {

void EnemyDestroySystem::Run() {
    for (ecs::Entity e : _enemy) {
        for (ecs::Entity p : _pool) {
            // Get adds the marker here; with it the enemy drops out of filters that exclude
            // InPool, such as the enemy count that releases waves.
            _world->Get<InPool>(e);
            _world->Remove<EnemyDestroy>(e);
            _world->Remove<Tween>(e);
            _world->Remove<Kill>(e);
            _world->Remove<ColorTween>(e);
            if (auto* agent = _world->Get<Navigation>(e).Agent.TryGet()) {
                platform::scene::GameObject& object = agent->GetGameObject();
                if (auto* body = object.TryGetComponent<platform::physics::Rigidbody>()) {
                    body->SetKinematic(true);
                    // A body that fell keeps no speed into its next life.
                    body->SetVelocity(glm::vec3(0.0f));
                    body->SetAngularVelocity(glm::vec3(0.0f));
                }
                // As a trigger the capsule no longer pushes other bodies.
                if (auto* capsule = object.TryGetComponent<platform::physics::CapsuleCollider>())
                    capsule->SetTrigger(true);
            }
            EnemyPool* pool = _pool.Get<PoolEnemy>(p).EnemyPool;
            const views::EngineView* view = _world->TryGet<views::EngineView>(e);
            if (pool && view)
                if (auto* object = view->SceneObject.TryGet()) pool->ReturnToPool(*object);
            TraceEnemy("returned", false);
        }
    }
}

} // namespace game
