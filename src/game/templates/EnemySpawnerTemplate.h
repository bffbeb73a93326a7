#pragma once

#include "game/config/ConfigEnemy.h"
#include "views/ViewElement.h"

#include <glm/vec3.hpp>

namespace platform::scene {
class GameObject;
}

namespace game {

/// On the spawner template a wave copies: leaves one spawn signal per default enemy of the wave,
/// or places a group of fat enemies, and then destroys itself with its object.
class EnemySpawnerTemplate final : public views::ViewElement {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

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
    const ConfigEnemy& GetConfig() const;
    /// The last configured point is never drawn when there are two or more.
    const glm::vec3& ChooseDestination() const;
};

} // namespace game
