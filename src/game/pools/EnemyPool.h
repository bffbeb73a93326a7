#pragma once

#include "platform/ecs/World.h"
#include "platform/scene/Object.h"

#include <cstddef>
#include <vector>

namespace platform::scene {
class GameObject;
class Prefab;
class SceneManager;
class Transform;
} // namespace platform::scene

namespace platform::physics {
class PhysicsSystem;
}

namespace game {

/// Default enemies made once, up front, and handed out and taken back first in, first out. The
/// pool never grows: asking an empty pool gives nothing, and the caller decides what waits.
class EnemyPool {
public:
    /// Makes `capacityPool` copies of `prefab` under a root object "RootEnemyPool" of the active
    /// scene, each spawned as an entity of `world` (its template tags it InPool) and deactivated.
    /// With `physics`, enemies on the template's layer stop colliding with one another: a crowd
    /// of triggers touching each other means nothing to the game and costs the most pairs.
    EnemyPool(int capacityPool, const platform::scene::Prefab& prefab, ecs::World& world,
              platform::scene::SceneManager& scenes, platform::physics::PhysicsSystem* physics = nullptr);

    /// The object at the head of the queue, taken out of it; nullptr when every enemy is out.
    platform::scene::GameObject* GetEnemy();
    /// Back at the tail: no rotation, unit local scale, inactive.
    void ReturnToPool(platform::scene::GameObject& enemy);

    std::size_t GetAvailableCount() const { return _count; }
    int GetCapacity() const { return _capacityPool; }

private:
    // A ring over a fixed array: handing out and taking back never allocate.
    std::vector<platform::scene::Ref<platform::scene::GameObject>> _enemy;
    std::size_t _head = 0;
    std::size_t _count = 0;
    int _capacityPool = 0;
    platform::scene::Ref<platform::scene::Transform> _rootPool;
};

} // namespace game
