#pragma once

#include "core/TimeService.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "states/StateComponents.h"

namespace game {

/// Starts the level's regular waves: after a wait (time mode) or once few enough enemies are
/// left (threshold mode), never while a spawn signal is still pending.
class EnemyCreateWaveSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world)
            .Filter(_waves)
            .Filter(_gamePlayState)
            .Filter(_enemies)
            .Filter(_signals)
            .Service(_time)
            .Service(_scenes);
    }
    void Run() override;
    /// A plain copy of the spawner template: its own position and rotation, no parent.
    platform::scene::GameObject*
    CreateSpawner(const platform::scene::AssetRef<platform::scene::Prefab>& prefab);

private:
    void StartWave(ecs::Entity wave, EnemyWaves& waves);

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<EnemyWaves>> _waves;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::Filter<ecs::Inc<Navigation>, ecs::Exc<InPool>> _enemies;
    ecs::Filter<ecs::Inc<SpawnEnemySignal>> _signals;
    const core::TimeService* _time = nullptr;
    platform::scene::SceneManager* _scenes = nullptr;
    int i = 0;
};

} // namespace game
