/*
 * Creates the default enemies up front and lends them out through a ring buffer. The waiting
 * enemies are the _count slots from _head on, wrapping at the end of the array. Both handing out
 * and taking back only move these two numbers and one reference, and the array keeps its size
 * after construction.
 */
#include "game/pools/EnemyPool.h"

#include "platform/physics/components/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "views/ViewElement.h"

#include <stdexcept>

namespace game {

EnemyPool::EnemyPool(int capacityPool, const platform::scene::Prefab& prefab, ecs::World& world,
                     platform::scene::SceneManager& scenes, platform::physics::PhysicsSystem* physics)
    : _capacityPool(capacityPool) {
    using platform::scene::GameObject;
    GameObject& root = scenes.GetActiveScene().CreateObject("RootEnemyPool");
    _rootPool = &root.GetTransform();
    // A negative capacity gives an empty ring: the loop below does not run, GetEnemy returns
    // nullptr and ReturnToPool returns at once, so neither divides by the size of zero.
    _enemy.resize(static_cast<std::size_t>(capacityPool > 0 ? capacityPool : 0));
    for (int i = 0; i < capacityPool; ++i) {
        GameObject& copy =
            scenes.Instantiate(prefab.GetRoot(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* element = copy.TryGetComponent<views::ViewElement>();
        // An enemy without a view element could not be tied to an entity, so construction fails
        // instead of pooling it.
        if (!element)
            throw std::runtime_error("enemy template \"" + prefab.GetPath() + "\" has no entity template");
        element->Spawn(world.CreateEntity(), world);
        copy.GetTransform().SetParent(&root.GetTransform());
        copy.SetActive(false);
        // The head is still 0 here, so _count serves as the write index and enemies are handed out
        // in the order they were made.
        _enemy[_count++] = &copy;
    }
    const int layer = prefab.GetRoot().GetLayer();
    if (physics && layer >= 0 && layer < platform::physics::LayerCount)
        physics->GetWorld().SetLayerCollision(layer, layer, false);
}

platform::scene::GameObject* EnemyPool::GetEnemy() {
    while (_count > 0) {
        platform::scene::GameObject* enemy = _enemy[_head].TryGet();
        _head = (_head + 1) % _enemy.size();
        --_count;
        // A pooled object destroyed by something else is dropped rather than handed out.
        if (enemy) return enemy;
    }
    return nullptr;
}

void EnemyPool::ReturnToPool(platform::scene::GameObject& enemy) {
    if (_count == _enemy.size()) return; // never more than were made: a second return is ignored
    // Rotation and scale are put back to neutral for the next use; the position is left as it was.
    enemy.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    enemy.GetTransform().SetLocalScale(glm::vec3(1.0f));
    enemy.SetActive(false);
    // With 4 slots, head 3 and count 2, slots 3 and 0 are taken and the enemy goes to (3 + 2) % 4
    // = 1.
    _enemy[(_head + _count) % _enemy.size()] = &enemy;
    ++_count;
}

} // namespace game
