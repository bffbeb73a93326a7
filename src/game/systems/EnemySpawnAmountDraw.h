#pragma once

#include "game/components/EnemyComponents.h"
#include "game/components/EnemyViewRefs.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Shows on screen how many default enemies are still to appear (negative when more appeared).
class EnemySpawnAmountDraw final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_spawn); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<EnemyCountSpawn, EnemySpawnAmountViewRef>> _spawn;
};

} // namespace game
