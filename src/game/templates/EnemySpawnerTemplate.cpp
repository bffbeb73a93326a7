/*
 * Starts enemy waves of two kinds. A default wave leaves one signal entity per enemy, carrying its
 * spawn point, destination and speed; a fat wave places complete enemy objects at once, first
 * those made ahead by KeepFatEnemies, then fresh copies. Each wave method is handed an entity of
 * its own and destroys it as its last step. The OnSpawn variants run the base spawn first, while
 * the Start variants skip it because the kept copy serves many waves.
 */
#include "game/templates/EnemySpawnerTemplate.h"

#include "game/components/EnemyComponents.h"
#include "game/templates/EnemyFatTemplate.h"
#include "platform/log/Log.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"

namespace game {

void EnemySpawnerTemplate::Fields(platform::scene::FieldVisitor& v) {
    views::ViewElement::Fields(v);
    v.Field("_configEnemy", _configEnemy, platform::scene::Required);
    v.Field("_fatAmount", _fatAmount);
    v.Field("EnemyPercent", EnemyPercent);
    v.Field("_spawnPosition", _spawnPosition);
}

const ConfigEnemy& EnemySpawnerTemplate::GetConfig() const {
    const ConfigEnemy* config = _configEnemy.TryGet();
    // Missing settings stop here with a load error that names the object and the field, so callers
    // can use the returned reference without a check.
    if (!config)
        platform::scene::ThrowLoadError(GetGameObject().GetName(), "/_configEnemy",
                                        "the spawner needs its enemy settings");
    return *config;
}

const glm::vec3& EnemySpawnerTemplate::ChooseDestination() const {
    const auto& points = GetConfig().DestinationPoints; // never empty: checked at load
    const int count = static_cast<int>(points.size());
    // With 4 points the call is Range(0, 3), which gives 0, 1 or 2. A single point is taken
    // without a draw, so the shared random sequence does not advance.
    const int r = count > 1 ? platform::random::Random::Shared().Range(0, count - 1) : 0;
    return points[static_cast<std::size_t>(r)];
}

void EnemySpawnerTemplate::Spawner(ecs::World& world, const glm::vec3& spawn) {
    const ecs::Entity signal = world.CreateEntity();
    SpawnEnemySignal& s = world.Get<SpawnEnemySignal>(signal);
    // Only the ground position counts: a spawn at (2, 5, 7) becomes (2, 0, 7).
    s.SpawnPoint = glm::vec3(spawn.x, 0.0f, spawn.z);
    s.DestinationPoint = ChooseDestination();
    s.Speed = GetConfig().EnemySpeed;
}

EnemySpawnerTemplate* EnemySpawnerTemplate::Keep(const platform::scene::Prefab& prefab,
                                                 platform::scene::GameObject& waveObject,
                                                 platform::scene::SceneManager& scenes) {
    // Checked on the prefab before copying, so a refusal leaves no stray object under the wave.
    if (!prefab.GetRoot().TryGetComponent<EnemySpawnerTemplate>()) return nullptr;
    platform::scene::GameObject& copy = scenes.Instantiate(prefab, &waveObject.GetTransform());
    copy.SetActive(false);
    return copy.TryGetComponent<EnemySpawnerTemplate>();
}

EnemySpawnerTemplate* EnemySpawnerTemplate::TryGetKept(const platform::scene::GameObject& waveObject) {
    // Looks at direct children only, which is enough because Keep parents its copy straight to the
    // wave object.
    for (platform::scene::Transform* child : waveObject.GetTransform().GetChildren())
        if (auto* kept = child->GetGameObject().TryGetComponent<EnemySpawnerTemplate>()) return kept;
    return nullptr;
}

void EnemySpawnerTemplate::KeepFatEnemies(int count) {
    const platform::scene::Prefab* prefab = GetConfig().EnemyFatPrefab.TryGet();
    // No fat prefab means nothing to make ahead; PlaceFatEnemies makes the same check and places
    // none.
    if (!prefab) return;
    // Under this inactive copy they sleep (no body, no agent, nothing awake) and go with the level.
    for (int i = 0; i < count; ++i)
        GetSceneManager().Instantiate(prefab->GetRoot(), &GetTransform());
}

platform::scene::GameObject* EnemySpawnerTemplate::TakeKeptFatEnemy() {
    for (platform::scene::Transform* child : GetTransform().GetChildren()) {
        platform::scene::GameObject& enemy = child->GetGameObject();
        // The spawner may have children that are not fat enemies, and one already marked for
        // destruction must not be handed out.
        if (enemy.IsDestroyPending() || !enemy.TryGetComponent<EnemyFatTemplate>()) continue;
        // Detaching takes the enemy out of the children, so the next call finds another one. The
        // return follows at once because the list being walked has just changed.
        child->SetParent(nullptr, false);
        return &enemy;
    }
    return nullptr;
}

void EnemySpawnerTemplate::LeaveSignals(ecs::Entity entity, ecs::World& world) {
    world.Get<EnemySpawner>(entity);
    // An EnemyAmount of 0 or less leaves no signals, though the wave entity still gets its
    // EnemySpawner.
    for (int i = 0; i < GetConfig().EnemyAmount; ++i)
        Spawner(world, _spawnPosition);
}

void EnemySpawnerTemplate::OnSpawnDefault(ecs::Entity entity, ecs::World& world) {
    views::ViewElement::OnSpawn(entity, world);
    LeaveSignals(entity, world);
    // Must stay last, since LeaveSignals still writes to this entity. The signals are entities of
    // their own and outlive it.
    world.DestroyEntity(entity);
}

void EnemySpawnerTemplate::StartDefaultWave(ecs::Entity entity, ecs::World& world) {
    LeaveSignals(entity, world);
    world.DestroyEntity(entity);
}

void EnemySpawnerTemplate::OnSpawnFat(ecs::Entity entity, ecs::World& world) {
    views::ViewElement::OnSpawn(entity, world);
    PlaceFatEnemies(world);
    world.DestroyEntity(entity);
}

void EnemySpawnerTemplate::StartFatWave(ecs::Entity entity, ecs::World& world) {
    PlaceFatEnemies(world);
    world.DestroyEntity(entity);
}

void EnemySpawnerTemplate::PlaceFatEnemies(ecs::World& world) {
    const ConfigEnemy& config = GetConfig();
    const platform::scene::Prefab* prefab = config.EnemyFatPrefab.TryGet();
    if (prefab && _fatAmount > 0) {
        // With 2 points and a `_fatAmount` of 3 this places 6 enemies. A point at x = 4 gets them
        // at x = 4, 5 and 6, one unit apart and at height 0.
        for (const glm::vec3& p : config.SpawnFatPoint) {
            for (int j = 0; j < _fatAmount; ++j) {
                const glm::vec3 at(p.x + static_cast<float>(j), 0.0f, p.z);
                // The quaternion constructor takes w first, so this is the identity: no rotation.
                const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
                // If 4 were kept and the wave needs 6, the first 4 passes take those and the last
                // 2 instantiate new ones.
                platform::scene::GameObject* kept = TakeKeptFatEnemy();
                if (kept) {
                    kept->GetTransform().SetPosition(at);
                    kept->GetTransform().SetRotation(none);
                }
                platform::scene::GameObject& copy =
                    kept ? *kept : GetSceneManager().Instantiate(prefab->GetRoot(), at, none);
                Spawner(copy, world, static_cast<float>(config.EnemyFatLife));
            }
        }
    }
}

void EnemySpawnerTemplate::Spawner(platform::scene::GameObject& enemy, ecs::World& world, float hp) {
    auto* fat = enemy.TryGetComponent<EnemyFatTemplate>();
    auto* agent = enemy.TryGetComponent<platform::nav::NavMeshAgent>();
    // Checked before an entity is created, so a faulty template costs one logged error and its
    // object, and the rest of the wave goes on.
    if (!fat || !agent) {
        platform::log::Log::Error(
            "fat enemy template \"{}\" needs a navigation agent and an EnemyFatTemplate", enemy.GetName());
        enemy.Destroy();
        return;
    }
    agent->SetSpeed(GetConfig().EnemySpeed);
    agent->SetDestination(ChooseDestination());
    // The enemy has its speed and destination but stands still until something clears the stop.
    agent->SetStopped(true);
    const ecs::Entity e = world.CreateEntity();
    // Has to precede OnSpawn, which copies `_hp` into the current and maximum hit points.
    fat->_hp = hp;
    fat->OnSpawn(e, world);
    if (platform::Trace::Get().IsOpen())
        platform::Trace::Get().Emit("enemy", {{"op", "spawned"}, {"fat", true}});
}

void EnemySpawnerTemplate::SpawnEnemy(int fatAmount, const glm::vec3& spawnPosition, ecs::Entity entity,
                                      ecs::World& world) {
    _fatAmount = fatAmount;
    _spawnPosition = spawnPosition;
    OnSpawnFat(entity, world);
}

void EnemySpawnerTemplate::SpawnEnemy(const glm::vec3& spawnPosition, ecs::Entity entity, ecs::World& world) {
    // Stored before the wave starts, because LeaveSignals reads the field for every signal.
    _spawnPosition = spawnPosition;
    OnSpawnDefault(entity, world);
}

} // namespace game
