/*
 * Goes through the wave entities during play and starts a regular wave on each one that is due.
 * Run decides when, by timer or by the number of enemies left, and StartWave carries it out. It
 * prefers the spawner kept with the wave entity and instantiates the prefab only when there is
 * none.
 */
#include "game/systems/EnemyCreateWaveSystem.h"

#include "game/systems/KeptSpawner.h"
#include "game/templates/EnemySpawnerTemplate.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

platform::scene::GameObject*
EnemyCreateWaveSystem::CreateSpawner(const platform::scene::AssetRef<platform::scene::Prefab>& prefab) {
    const platform::scene::Prefab* p = prefab.TryGet();
    if (!p || !_scenes) return nullptr;
    return &_scenes->Instantiate(*p);
}

void EnemyCreateWaveSystem::StartWave(ecs::Entity wave, EnemyWaves& waves) {
    // Taken off before a spawner is found, so a prefab without the template uses up its wave too
    // instead of being retried every frame.
    --waves.EnemyWaveAmount;
    if (EnemySpawnerTemplate* kept = TryGetKeptSpawner(*_world, wave)) {
        const ecs::Entity e = _world->CreateEntity();
        kept->_spawnPosition = waves.SpawnPosition;
        kept->StartDefaultWave(e, *_world);
        return;
    }
    platform::scene::GameObject* copy = CreateSpawner(waves.Prefab);
    auto* spawner = copy ? copy->TryGetComponent<EnemySpawnerTemplate>() : nullptr;
    if (!spawner) {
        platform::log::Log::Error("wave spawner \"{}\" has no EnemySpawnerTemplate", waves.Prefab.GetPath());
        if (copy) copy->Destroy();
        return;
    }
    const ecs::Entity e = _world->CreateEntity();
    spawner->_spawnPosition = waves.SpawnPosition;
    spawner->OnSpawnDefault(e, *_world);
}

void EnemyCreateWaveSystem::Run() {
    if (_gamePlayState.IsEmpty()) {
        i = 0;
        return;
    }
    if (_waves.IsEmpty() || !_signals.IsEmpty()) return;
    for (ecs::Entity e : _waves) {
        EnemyWaves& waves = _waves.Get<EnemyWaves>(e);
        if (waves.EnemyWaveAmount <= 0) return;
        if (waves.PercentEnabled) {
            // EnemyWavePercent is compared as a head count: at 5, six remaining enemies hold the
            // wave back and five start it.
            if (static_cast<float>(_enemies.Count()) - waves.EnemyWavePercent <= 0.0f) StartWave(e, waves);
        } else {
            waves.EnemyWaveTime -= _time ? _time->DeltaTime : 0.0f;
            if (waves.EnemyWaveTime <= 0.0f) {
                StartWave(e, waves);
                // The full wait is restored, so overshoot is dropped: a timer at -0.02 with a
                // maximum of 5 restarts at 5, not 4.98.
                waves.EnemyWaveTime = waves.EnemyWaveMaxTime;
            }
        }
    }
}

} // namespace game
