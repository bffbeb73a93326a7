/*
 * Switches a killed enemy's rigidbody from kinematic to simulated and its capsule from trigger to
 * solid, so that forces and collisions act on it. It then marks the enemy `EnemyDestroy`, which
 * `EnemyChangeRenderSystem` picks up to start the grey fade.
 */
#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace game {

/// Hands a killed enemy over to physics: its body falls and tumbles while it fades away.
class ClearNavMeshAgent final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_agent); }
    void Run() override {
        for (ecs::Entity e : _agent) {
            if (auto* agent = _agent.Get<Navigation>(e).Agent.TryGet()) {
                platform::scene::GameObject& object = agent->GetGameObject();
                if (auto* body = object.TryGetComponent<platform::physics::Rigidbody>())
                    body->SetKinematic(false);
                if (auto* capsule = object.TryGetComponent<platform::physics::CapsuleCollider>())
                    capsule->SetTrigger(false);
            }
            // Set even when the agent, body or capsule is absent. The filter excludes this mark,
            // so each killed enemy is handled once; without it the enemy would match again on the
            // next run.
            _world->Get<EnemyDestroy>(e);
        }
    }

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Navigation, Kill>, ecs::Exc<InPool, EnemyDestroy>> _agent;
};

} // namespace game
