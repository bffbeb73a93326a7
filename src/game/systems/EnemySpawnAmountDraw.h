#pragma once

#include "game/components/EnemyComponents.h"
#include "game/components/EnemyViewRefs.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Shows on screen how many default enemies are still to appear (negative when more appeared). A
/// level that sends its crowd from several wave objects has one counter: it shows them all.
class EnemySpawnAmountDraw final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_spawn).Filter(_waves); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<EnemyCountSpawn, EnemySpawnAmountViewRef>> _spawn;
    ecs::Filter<ecs::Inc<EnemyCountSpawn>> _waves;
};

} // namespace game
