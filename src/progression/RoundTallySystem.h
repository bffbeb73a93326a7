#pragma once

#include "game/components/AimComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "levels/LevelSignals.h"
#include "platform/ecs/Systems.h"
#include "progression/ProgressionComponents.h"
#include "states/StateComponents.h"

namespace progression {

/// Opens a fresh tally whenever a level has spawned (its number and how many enemies its waves
/// send in all), and while a round is played keeps the nearest any live enemy came to the launcher.
class RoundTallySystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_spawned)
            .Filter(_waves)
            .Filter(_tally)
            .Filter(_gamePlayState)
            .Filter(_enemies)
            .Filter(_arrow);
    }
    void Run() override;

    /// Enemies the level's waves send in all: every regular wave's default enemies, and each fat
    /// wave's fat enemies at every fat spawn point.
    static int CountPlanned(const game::EnemyWaves& waves);

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<levels::LevelSpawnedSignal>> _spawned;
    ecs::Filter<ecs::Inc<game::EnemyWaves>> _waves;
    ecs::Filter<ecs::Inc<RoundTally>> _tally;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::DestroyTimer, game::InPool>> _enemies;
    ecs::Filter<ecs::Inc<game::Arrow>> _arrow;
};

} // namespace progression
