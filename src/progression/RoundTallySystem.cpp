#include "progression/RoundTallySystem.h"

#include "game/config/ConfigEnemy.h"
#include "game/templates/EnemySpawnerTemplate.h"
#include "levels/ProgressionInfo.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/scene/GameObject.h"

#include <glm/geometric.hpp>

#include <limits>

namespace progression {

int RoundTallySystem::CountPlanned(const game::EnemyWaves& waves) {
    const platform::scene::Prefab* prefab = waves.Prefab.TryGet();
    const auto* spawner = prefab ? prefab->GetRoot().TryGetComponent<game::EnemySpawnerTemplate>() : nullptr;
    const game::ConfigEnemy* enemy = spawner ? spawner->_configEnemy.TryGet() : nullptr;
    if (!enemy) return 0;
    const int regular = std::max(waves.EnemyWaveAmount, 0);
    long long total = static_cast<long long>(regular) * std::max(enemy->EnemyAmount, 0);
    // Fat waves come in list order, each once the count of regular waves still to start equals its
    // entry; never at 0, nor at the full count when the first regular wave starts in the round's
    // first frame (no enemy yet, or no wait), since that runs before the fat waves are looked at.
    const bool firstAtOnce =
        waves.PercentEnabled ? waves.EnemyWavePercent >= 0.0f : waves.EnemyWaveTime <= 0.0f;
    const std::size_t fatWaves = std::min(waves.EnemyFatWave.size(), waves.EnemyFatAmount.size());
    std::size_t next = 0;
    for (int left = firstAtOnce ? regular - 1 : regular; left > 0; --left)
        for (; next < fatWaves && waves.EnemyFatWave[next] == left; ++next)
            total +=
                static_cast<long long>(std::max(waves.EnemyFatAmount[next], 0)) * enemy->SpawnFatPoint.size();
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

void RoundTallySystem::Run() {
    if (!_spawned.IsEmpty()) {
        const ecs::Entity e = _tally.IsEmpty() ? _world->CreateEntity() : _tally.GetEntity(0);
        RoundTally& tally = _world->Get<RoundTally>(e);
        tally = RoundTally{};
        tally.Level = levels::ProgressionInfo::CurrentLevel;
        tally.Closest = std::numeric_limits<float>::infinity();
        for (ecs::Entity w : _waves)
            tally.Total += CountPlanned(_waves.Get<game::EnemyWaves>(w));
    }
    if (_gamePlayState.IsEmpty() || _tally.IsEmpty() || _enemies.IsEmpty()) return;
    RoundTally& tally = _tally.Get<RoundTally>(_tally.GetEntity(0));
    for (ecs::Entity e : _enemies) {
        const auto* agent = _enemies.Get<game::Navigation>(e).Agent.TryGet();
        if (!agent) continue;
        const glm::vec3 enemy = agent->GetGameObject().GetTransform().GetPosition();
        for (ecs::Entity a : _arrow)
            if (const auto* launcher = _arrow.Get<game::Arrow>(a).Direction.TryGet())
                tally.Closest = std::min(tally.Closest, glm::distance(enemy, launcher->GetPosition()));
    }
}

} // namespace progression
