#pragma once

#include "platform/ecs/World.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"

#include <vector>

namespace game {

/// Every ball of a world, built once up front and each bound to its own entity for the life of the
/// world: a first-in first-out queue of inactive ball objects under a root named "RootPool". It never
/// grows; an empty pool hands out no ball.
class BulletPool {
public:
    static constexpr const char* RootName = "RootPool";
    /// Where pooled balls rest.
    static constexpr glm::vec3 RestPosition{0.0f, 0.0f, -2.0f};

    /// Builds `capacity` copies of `ball` in the active scene, each spawned onto a new entity of
    /// `world` through its view element. Balls never collide with each other: with `physics` given,
    /// the ball's layer is taken out of its own collisions.
    BulletPool(int capacity, const platform::scene::Prefab& ball, ecs::World& world,
               platform::scene::SceneManager& scenes, platform::physics::PhysicsSystem* physics);

    /// The ball at the head of the queue, still inactive and in the pool for its entity; nullptr when
    /// the pool is empty (logged once until `NewRound`).
    platform::scene::GameObject* GetBullet();
    /// Deactivates the ball, queues it at the tail, moves it to the rest position under "RootPool".
    /// The caller resets the ball's entity.
    void ReturnToPool(platform::scene::GameObject& ball);
    /// Re-arms the empty-pool warning.
    void NewRound() { _warned = false; }

    int GetCapacity() const { return _capacityPool; }
    /// Balls waiting in the queue.
    int GetCount() const { return _count; }

private:
    std::vector<platform::scene::Ref<platform::scene::GameObject>> _bullet; // ring buffer
    int _head = 0;
    int _count = 0;
    int _capacityPool = 0;
    platform::scene::Ref<platform::scene::Transform> _rootPool;
    bool _warned = false;
};

} // namespace game
