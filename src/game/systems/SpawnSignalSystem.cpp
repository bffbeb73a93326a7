#include "game/systems/SpawnSignalSystem.h"

#include "game/Feedback.h"
#include "game/components/CommonComponents.h"
#include "game/pools/EnemyPool.h"
#include "platform/log/Log.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "views/EntityRef.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
// Room for every pooled enemy to appear several times in one round; past it newcomers are not
// listed, so a long round never grows the lists in play.
std::size_t CrowdListCapacity(const EnemyPool& pool) {
    return static_cast<std::size_t>(pool.GetCapacity()) * 8;
}
} // namespace

void SpawnSignalSystem::Run() {
    if (_gamePlayState.IsEmpty()) {
        _warnedEmptyPool = false; // a new round may warn again
        return;
    }
    if (_spawnSignal.IsEmpty()) return;
    const float dt = _timer ? _timer->DeltaTime : 0.0f;
    for (ecs::Entity w : _enemyWave)
        _enemyWave.Get<EnemyWaves>(w).EnemyTimer -= dt;
    for (ecs::Entity w : _enemyWave) {
        const int amount = _enemyWave.Get<EnemyWaves>(w).EnemyWaveAmount;
        if (_crowd != amount) _crowd = amount;
        bool poolEmpty = false;
        for (ecs::Entity s : _spawnSignal) {
            if (_enemyWave.Get<EnemyWaves>(w).EnemyTimer > 0.0f || poolEmpty) break;
            for (ecs::Entity p : _enemyPool) {
                EnemyPool* pool = _enemyPool.Get<PoolEnemy>(p).EnemyPool;
                if (!pool) continue;
                for (ecs::Entity a : _arrow) {
                    const Take taken = TakeOne(s, w, *pool, a);
                    if (taken == Take::Placed) continue;
                    if (taken == Take::PoolEmpty) poolEmpty = true;
                    break;
                }
            }
        }
    }
}

SpawnSignalSystem::Take SpawnSignalSystem::TakeOne(ecs::Entity signal, ecs::Entity wave, EnemyPool& pool,
                                                   ecs::Entity arrow) {
    using platform::scene::GameObject;
    // Several launchers could ask for more than one enemy per signal; the signal is gone then.
    if (!_world->IsAlive(signal)) return Take::Placed;
    GameObject* object = pool.GetEnemy();
    if (!object) {
        // An empty pool places nothing: the signal waits for an enemy to come back.
        if (!_warnedEmptyPool) {
            platform::log::Log::Warning("enemy pool is empty: {} enemies are out, the next one waits",
                                        pool.GetCapacity());
            _warnedEmptyPool = true;
        }
        return Take::PoolEmpty;
    }
    auto* ref = object->TryGetComponent<views::EntityRef>();
    const ecs::Entity e = ref ? ref->Entity : ecs::Entity::Null();
    if (!_world->IsAlive(e) || !_world->Has<Navigation>(e)) {
        platform::log::Log::Error("pooled enemy \"{}\" has lost its entity", object->GetName());
        return Take::PoolEmpty;
    }
    EnemyWaves& waves = _world->Get<EnemyWaves>(wave);
    EnemyCountSpawn& count = _world->Get<EnemyCountSpawn>(wave);
    Navigation& navigation = _world->Get<Navigation>(e);
    auto* nav = _engine ? _engine->TryGetSubsystem<platform::nav::NavigationSystem>() : nullptr;
    const auto point =
        nav ? nav->FindNearestPoint(waves.SpawnPosition + glm::vec3(0.0f, 0.0f, -1.0f), 20.0f, 1u)
            : std::nullopt;
    if (!point) {
        _world->Get<EnemyDestroy>(e);
        --count.EnemyCount;
        return Take::NoMeshPoint;
    }
    // Placed before it is switched on, so its agent joins the crowd where it stands.
    if (auto* t = navigation.Transform.TryGet()) t->SetPosition(point->Position);
    object->SetActive(true);
    platform::nav::NavMeshAgent* agent = navigation.Agent.TryGet();
    glm::vec3 destination(0.0f);
    if (auto* direction = _world->Get<Arrow>(arrow).Direction.TryGet())
        destination = direction->GetPosition();
    destination.x += platform::random::Random::Shared().Range(-0.9f, 0.9f);
    if (agent) {
        agent->SetEnabled(true);
        agent->SetSpeed(0.01f);
        agent->SetDestination(destination);
    }
    if (auto* scale = navigation.Scale.TryGet()) scale->SetLocalScale(glm::vec3(0.55f));
    if (auto* renderer = _world->Get<Renderer>(e).MeshRenderer.TryGet()) renderer->RestoreColor();
    _world->Get<EnemyCreate>(e);
    if (auto* animator = _world->Get<EnemyAnimator>(e).Animator.TryGet()) animator->SetEnabled(true);
    _world->Remove<InPool>(e);

    if (!_world->IsAlive(crowd)) {
        crowd = _world->CreateEntity();
        Crowd& c = _world->Get<Crowd>(crowd);
        c.NumberOfCrowd = _crowd;
        c.Transforms.reserve(CrowdListCapacity(pool));
        c.Rigidbodies.reserve(CrowdListCapacity(pool));
    }
    Crowd& c = _world->Get<Crowd>(crowd);
    // Members stay listed after they die; the lists are capped so a long round cannot grow them.
    if (c.Transforms.size() < c.Transforms.capacity()) {
        c.Transforms.emplace_back(navigation.Transform);
        platform::physics::Rigidbody* body =
            navigation.Transform
                ? navigation.Transform->GetGameObject().TryGetComponent<platform::physics::Rigidbody>()
                : nullptr;
        c.Rigidbodies.emplace_back(body);
    }

    _world->DestroyEntity(signal);
    --count.EnemyCount;
    waves.EnemyTimer = _enemyPrefab ? _enemyPrefab->SpawnTime : 0.0f;
    TraceEnemy("spawned", false);
    if (glm::distance(object->GetTransform().GetPosition(), destination) < 2.0f) _world->Get<EnemyDestroy>(e);
    return Take::Placed;
}

} // namespace game
