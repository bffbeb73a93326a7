/*
 * Applies a force to the bodies listed in each `Crowd`, aimed at the centre stored there, on each
 * run while a round is played. The centre is only read here, not worked out.
 */
#pragma once

#include "game/components/EnemyComponents.h"
#include "game/config/EnemyPrefabConfig.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// Pulls the crowd's kinematic members towards its centre, `Force` times their distance from it.
class EnemyCenterForceSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_crowd).Filter(_gamePlayState).Service(_enemyPrefab);
    }
    void Run() override {
        if (_gamePlayState.IsEmpty() || _crowd.IsEmpty() || !_enemyPrefab) return;
        const float force = static_cast<float>(_enemyPrefab->Force);
        for (ecs::Entity e : _crowd) {
            const Crowd& crowd = _crowd.Get<Crowd>(e);
            for (const auto& ref : crowd.Rigidbodies) {
                platform::physics::Rigidbody* body = ref.TryGet();
                // References to bodies that no longer exist are passed over, as are bodies that
                // `ClearNavMeshAgent` has made non-kinematic.
                if (!body || !body->IsKinematic()) continue;
                // The pull grows with distance and is zero at the centre: centre (0, 0, 0), body
                // (2, 0, 0) and force 3 give (-6, 0, 0).
                body->AddForce((crowd.CenterOfCrowd - body->GetPosition()) * force);
            }
        }
    }

private:
    ecs::Filter<ecs::Inc<Crowd>> _crowd;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    const EnemyPrefabConfig* _enemyPrefab = nullptr;
};

} // namespace game
