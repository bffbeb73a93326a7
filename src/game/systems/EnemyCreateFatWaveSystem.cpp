/*
 * Starts fat enemy waves in list order, at most one per run, when the wave amount equals the entry
 * at `i`. It reuses the wave's kept spawner if there is one and otherwise instantiates the prefab;
 * either way position and amount are set before the start. Outside a round `i` returns to 0.
 */
#include "game/systems/EnemyCreateFatWaveSystem.h"

#include "game/systems/KeptSpawner.h"
#include "game/templates/EnemySpawnerTemplate.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

platform::scene::GameObject*
EnemyCreateFatWaveSystem::CreateSpawner(const platform::scene::AssetRef<platform::scene::Prefab>& prefab) {
    const platform::scene::Prefab* p = prefab.TryGet();
    if (!p || !_scenes) return nullptr;
    return &_scenes->Instantiate(*p);
}

void EnemyCreateFatWaveSystem::Run() {
    if (_gamePlayState.IsEmpty()) {
        i = 0;
        return;
    }
    if (_waves.IsEmpty()) return;
    const ecs::Entity wave = _waves.GetEntity(0);
    EnemyWaves& waves = _waves.Get<EnemyWaves>(wave);
    const auto index = static_cast<std::size_t>(i);
    // Only the current entry is compared: with {3, 6} the first fat wave starts at amount 3, and
    // then 6 is awaited.
    if (waves.EnemyWaveAmount <= 0 || index >= waves.EnemyFatWave.size() ||
        waves.EnemyFatWave[index] != waves.EnemyWaveAmount)
        return;
    // Checked at load: an amount exists for every fat wave.
    const int amount = index < waves.EnemyFatAmount.size() ? waves.EnemyFatAmount[index] : 0;
    if (EnemySpawnerTemplate* kept = TryGetKeptSpawner(*_world, wave)) {
        kept->_spawnPosition = waves.SpawnPosition;
        kept->_fatAmount = amount;
        kept->StartFatWave(_world->CreateEntity(), *_world);
        // Without this step the same wave would start again on the next run while the amount is
        // unchanged.
        ++i;
        return;
    }
    platform::scene::GameObject* copy = CreateSpawner(waves.Prefab);
    auto* spawner = copy ? copy->TryGetComponent<EnemySpawnerTemplate>() : nullptr;
    if (!spawner) {
        platform::log::Log::Error("wave spawner \"{}\" has no EnemySpawnerTemplate", waves.Prefab.GetPath());
        if (copy) copy->Destroy();
        // A failed wave is skipped too, so the error is logged once for it and not on each run.
        ++i;
        return;
    }
    spawner->_spawnPosition = waves.SpawnPosition;
    spawner->_fatAmount = amount;
    spawner->OnSpawnFat(_world->CreateEntity(), *_world);
    ++i;
}

} // namespace game
