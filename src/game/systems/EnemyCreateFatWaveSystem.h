#pragma once

#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "states/StateComponents.h"

namespace game {

/// Starts the fat waves, each in the frame in which the number of regular waves still to come
/// reaches its entry; entries are taken strictly in order, one per frame at most.
class EnemyCreateFatWaveSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_waves).Filter(_gamePlayState).Service(_scenes);
    }
    void Run() override;
    platform::scene::GameObject*
    CreateSpawner(const platform::scene::AssetRef<platform::scene::Prefab>& prefab);

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<EnemyWaves>> _waves;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    platform::scene::SceneManager* _scenes = nullptr;
    /// Index of the next fat wave in EnemyFatWave.
    int i = 0;
};

} // namespace game
