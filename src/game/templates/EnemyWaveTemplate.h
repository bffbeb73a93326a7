#pragma once

#include "game/config/ConfigEnemyWave.h"
#include "views/ViewElement.h"

namespace game {

/// On the level's wave object: makes the wave entity (EnemyWaves, EnemyCountSpawn) from the
/// level's schedule; its position is where the level's default enemies appear.
class EnemyWaveTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::AssetRef<ConfigEnemyWave> _configEnemyWave;
    /// The counter label, an EnemySpawnAmountView; may be empty (no counter on screen).
    platform::scene::Ref<views::ViewElement> _enemyAmountView;
    /// Starting value of the on-screen counter.
    int EnemyCount = 0;
};

} // namespace game
