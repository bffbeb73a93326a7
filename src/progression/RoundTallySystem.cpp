#include "progression/RoundTallySystem.h"

#include "game/config/ConfigEnemy.h"
#include "game/templates/EnemySpawnerTemplate.h"
#include "levels/ProgressionInfo.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"

#include <glm/geometric.hpp>

#include <limits>

namespace progression {

int RoundTallySystem::CountPlanned(const game::EnemyWaves& waves) {
    const platform::scene::Prefab* prefab = waves.Prefab.TryGet();
    const auto* spawner = prefab ? prefab->GetRoot().TryGetComponent<game::EnemySpawnerTemplate>() : nullptr;
    const game::ConfigEnemy* enemy = spawner ? spawner->_configEnemy.TryGet() : nullptr;
    if (!enemy) return 0;
    long long total =
        static_cast<long long>(std::max(waves.EnemyWaveAmount, 0)) * std::max(enemy->EnemyAmount, 0);
    // A fat wave comes when the count of regular waves still to start equals its entry.
    for (std::size_t i = 0; i < waves.EnemyFatWave.size() && i < waves.EnemyFatAmount.size(); ++i)
        if (waves.EnemyFatWave[i] > 0 && waves.EnemyFatWave[i] <= waves.EnemyWaveAmount)
            total +=
                static_cast<long long>(std::max(waves.EnemyFatAmount[i], 0)) * enemy->SpawnFatPoint.size();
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
