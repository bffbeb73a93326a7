#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Returns dead or dismissed default enemies to their pool, ready to be handed out again.
class EnemyDestroySystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_enemy).Filter(_pool); }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Navigation, EnemyDestroy, Renderer>, ecs::Exc<HealthPoint, DestroyTimer>> _enemy;
    ecs::Filter<ecs::Inc<PoolEnemy>> _pool;
};

} // namespace game
