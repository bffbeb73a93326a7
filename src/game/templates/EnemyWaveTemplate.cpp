#include "game/templates/EnemyWaveTemplate.h"

#include "game/components/EnemyComponents.h"
#include "game/templates/EnemySpawnerTemplate.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/LoadError.h"
#include <algorithm>

namespace game {

void EnemyWaveTemplate::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("_configEnemyWave", _configEnemyWave);
    v.Field("_enemyAmountView", _enemyAmountView);
    v.Field("EnemyCount", EnemyCount);
}

void EnemyWaveTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    views::ViewElement::OnSpawn(entity, world);
    if (views::ViewElement* view = _enemyAmountView.TryGet()) view->Spawn(entity, world);
    const ConfigEnemyWave* config = _configEnemyWave.TryGet();
    if (!config)
        platform::scene::ThrowLoadError(GetGameObject().GetName(), "/_configEnemyWave",
                                        "the wave object needs its wave schedule");
    EnemyWaves& waves = world.Get<EnemyWaves>(entity);
    waves.EnemyWaveAmount = config->EnemyWaveAmount;
    waves.EnemyWaveTime = 0.0f;
    waves.EnemyWaveMaxTime = config->EnemyWaveTime;
    waves.Prefab = config->EnemySpawnPrefab;
    waves.PercentEnabled = config->PercentOrTime;
    waves.EnemyWavePercent = config->EnemyWavePercent;
    waves.SpawnPosition = GetTransform().GetPosition();
    waves.EnemyTimer = 0.1f;
    world.Get<EnemyCountSpawn>(entity).EnemyCount = EnemyCount;
    // The load check guarantees an amount for every fat wave.
    waves.EnemyFatWave.assign(config->EnemyFatWave.size(), 0);
    waves.EnemyFatAmount.assign(config->EnemyFatAmount.size(), 0);
    for (std::size_t k = 0; k < config->EnemyFatWave.size(); ++k) {
        waves.EnemyFatWave[k] = config->EnemyFatWave[k];
        waves.EnemyFatAmount[k] = config->EnemyFatAmount[k];
    }
    // Made now, with the level, so that no wave of the round copies an object.
    const platform::scene::Prefab* prefab = config->EnemySpawnPrefab.TryGet();
    EnemySpawnerTemplate* spawner =
        prefab ? EnemySpawnerTemplate::Keep(*prefab, GetGameObject(), GetSceneManager()) : nullptr;
    const ConfigEnemy* enemy = spawner ? spawner->_configEnemy.TryGet() : nullptr;
    if (!enemy) return;
    // As many fat enemies as the schedule can bring: entries of 0 or less, or above the number of
    // regular waves, never fire.
    int fat = 0;
    for (std::size_t k = 0; k < waves.EnemyFatWave.size(); ++k)
        if (waves.EnemyFatWave[k] > 0 && waves.EnemyFatWave[k] <= waves.EnemyWaveAmount)
            fat += std::max(waves.EnemyFatAmount[k], 0) * static_cast<int>(enemy->SpawnFatPoint.size());
    spawner->KeepFatEnemies(fat);
    // The round's own entities beyond those alive now: a wave's signals (never two waves' at once),
    // the fat enemies, and a margin for the requests and change signals of a frame.
    world.Reserve(static_cast<std::uint32_t>(world.GetEntitySlotCount()) +
                  static_cast<std::uint32_t>(std::max(enemy->EnemyAmount, 0) + fat) + 256u);
}

} // namespace game
