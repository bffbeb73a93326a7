#pragma once

#include "game/config/ConfigEnemy.h"
#include "views/ViewElement.h"

#include <glm/vec3.hpp>

namespace platform::scene {
class GameObject;
class Prefab;
class SceneManager;
} // namespace platform::scene

namespace game {

/// On the spawner template a wave copies: leaves one spawn signal per default enemy of the wave,
/// or places a group of fat enemies, and then destroys itself with its object.
///
/// A level keeps one copy of its spawner, made inactive under its wave object when the level is
/// spawned (Keep), and every wave of the round starts from that copy (StartDefaultWave,
/// StartFatWave): the same entities and signals in the same order, without copying an object in
/// the middle of a round. The kept copy goes with the level. Its fat enemies are made with the level
/// too (KeepFatEnemies), asleep under the kept copy, and a fat wave wakes them one by one at the
/// level's root; they die and are destroyed as ever, and the ones no wave woke go with the level.
class EnemySpawnerTemplate final : public views::ViewElement {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Makes the kept copy of `prefab` under `waveObject`, inactive; null (and nothing made) when
    /// the prefab carries no EnemySpawnerTemplate, so the wave systems report it as before.
    static EnemySpawnerTemplate* Keep(const platform::scene::Prefab& prefab,
                                      platform::scene::GameObject& waveObject,
                                      platform::scene::SceneManager& scenes);
    /// The copy Keep made under `waveObject`, or null.
    static EnemySpawnerTemplate* TryGetKept(const platform::scene::GameObject& waveObject);
    /// Makes `count` fat enemies ahead, asleep under this kept copy; StartFatWave takes them first
    /// and copies afresh only past them.
    void KeepFatEnemies(int count);
    /// A regular wave from the kept copy: on `entity` (destroyed before returning) as
    /// OnSpawnDefault, but the copy stays for the next wave.
    void StartDefaultWave(ecs::Entity entity, ecs::World& world);
    /// A fat wave from the kept copy, as OnSpawnFat; the copy stays.
    void StartFatWave(ecs::Entity entity, ecs::World& world);

    /// A regular wave: EnemyAmount signals at `_spawnPosition` (height 0).
    void OnSpawnDefault(ecs::Entity entity, ecs::World& world);
    /// A fat wave: `_fatAmount` fat enemies in a row at each fat spawn point.
    void OnSpawnFat(ecs::Entity entity, ecs::World& world);
    /// Sets up one copied fat enemy: agent speed, destination, stopped; then its entity.
    void Spawner(platform::scene::GameObject& enemy, ecs::World& world, float hp);
    /// One signal at `spawn`, as a regular wave makes them.
    void Spawner(ecs::World& world, const glm::vec3& spawn);
    void SpawnEnemy(int fatAmount, const glm::vec3& spawnPosition, ecs::Entity entity, ecs::World& world);
    void SpawnEnemy(const glm::vec3& spawnPosition, ecs::Entity entity, ecs::World& world);

    platform::scene::AssetRef<ConfigEnemy> _configEnemy;
    int _fatAmount = 0;
    int EnemyPercent = 0;
    glm::vec3 _spawnPosition{0.0f};

private:
    void LeaveSignals(ecs::Entity entity, ecs::World& world);
    void PlaceFatEnemies(ecs::World& world);
    /// The next fat enemy made ahead, moved to the level scene's root and so awake;
    /// null when none is left.
    platform::scene::GameObject* TakeKeptFatEnemy();
    const ConfigEnemy& GetConfig() const;
    /// The last configured point is never drawn when there are two or more.
    const glm::vec3& ChooseDestination() const;
};

} // namespace game
