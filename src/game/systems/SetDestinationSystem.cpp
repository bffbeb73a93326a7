/*
 * Handles enemies carrying EnemyCreate during play, in two groups split by HealthPoint. Each is
 * set moving, loses EnemyCreate so that it is handled once, and is then checked for height.
 */
#include "game/systems/SetDestinationSystem.h"

#include "platform/nav/components/NavMeshAgent.h"

namespace game {

namespace {
constexpr float MaxPlacementHeight = 1.5f;

float HeightOf(const Navigation& navigation) {
    const auto* t = navigation.Transform.TryGet();
    // An enemy without a transform counts as standing at height 0 and so is kept.
    return t ? t->GetPosition().y : 0.0f;
}
} // namespace

void SetDestinationSystem::Run() {
    if (_gamePlayState.IsEmpty()) return;
    // The speed is kept in a member because the signals may be gone in a later frame when enemies
    // still need it.
    if (!_signal.IsEmpty()) _speed = _signal.Get<SpawnEnemySignal>(_signal.GetEntity(0)).Speed;
    for (ecs::Entity e : enemy) {
        Navigation& navigation = enemy.Get<Navigation>(e);
        if (auto* agent = navigation.Agent.TryGet()) agent->SetSpeed(_speed);
        _world->Remove<EnemyCreate>(e);
        if (HeightOf(navigation) > MaxPlacementHeight) _world->Get<EnemyDestroy>(e);
    }
    for (ecs::Entity e : fatEnemy) {
        Navigation& navigation = fatEnemy.Get<Navigation>(e);
        if (auto* agent = navigation.Agent.TryGet()) agent->SetStopped(false);
        _world->Remove<EnemyCreate>(e);
        if (HeightOf(navigation) > MaxPlacementHeight) _world->DestroyEntity(e);
    }
}

} // namespace game
