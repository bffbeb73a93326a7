#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/ui/EnemySpawnAmountView.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Shows how many enemies the player still has to defeat: the default enemies still to come
/// (never fewer than none) and every enemy in play that is not dying. The counter of enemies still
/// to come alone reads 0 while the last crowd walks; this one reaches 0 only when the field is clear.
/// A fat enemy counts from the moment it is placed.
class EnemiesLeftDraw final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_counters).Filter(_waves).Filter(_standing); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<EnemyCountSpawn, EnemiesLeftViewRef>> _counters;
    /// Every wave object of the level: a crowd sent from several counts on the one counter.
    ecs::Filter<ecs::Inc<EnemyCountSpawn>> _waves;
    /// Placed and neither killed nor swept up: dying enemies carry EnemyDestroy from their fatal frame.
    ecs::Filter<ecs::Inc<Navigation>, ecs::Exc<InPool, EnemyDestroy>> _standing;
};

} // namespace game
