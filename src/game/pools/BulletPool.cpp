/*
 * Builds the balls up front and circulates them through a ring buffer. The waiting balls are the
 * _count slots starting at _head, wrapping at the end; taking one advances the head, returning one
 * fills the slot after the last. BulletCreateSystem takes balls out and BulletDestroySystem brings
 * them back, and those systems keep the InPool tag in step.
 */
#include "game/pools/BulletPool.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "views/ViewElement.h"

namespace game {

BulletPool::BulletPool(int capacity, const platform::scene::Prefab& ball, ecs::World& world,
                       platform::scene::SceneManager& scenes, platform::physics::PhysicsSystem* physics)
    : _bullet(static_cast<std::size_t>(capacity)), _capacityPool(capacity) {
    platform::scene::GameObject& root = scenes.GetActiveScene().CreateObject(RootName);
    _rootPool = &root.GetTransform();
    const glm::quat noRotation{1.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < capacity; ++i) {
        platform::scene::GameObject& copy = scenes.Instantiate(ball.GetRoot(), RestPosition, noRotation);
        const ecs::Entity entity = world.CreateEntity();
        if (auto* element = copy.TryGetComponent<views::ViewElement>()) element->Spawn(entity, world);
        copy.GetTransform().SetParent(&root.GetTransform(), true);
        copy.SetActive(false);
        _bullet[static_cast<std::size_t>(i)] = &copy;
    }
    _count = capacity;
    if (physics) {
        const int layer = ball.GetRoot().GetLayer();
        if (layer >= 0 && layer < platform::physics::LayerCount)
            physics->GetWorld().SetLayerCollision(layer, layer, false);
    }
}

platform::scene::GameObject* BulletPool::GetBullet() {
    // A ball whose object is gone is skipped and its slot given up, so one call may use up several
    // slots. With capacity 0 the loop is not entered and the modulo by zero is not reached.
    while (_count > 0) {
        platform::scene::GameObject* ball = _bullet[static_cast<std::size_t>(_head)].TryGet();
        _head = (_head + 1) % _capacityPool;
        --_count;
        if (ball) return ball;
    }
    if (!_warned) {
        platform::log::Log::Warning("Ball pool is empty: all {} balls are in play", _capacityPool);
        _warned = true;
    }
    return nullptr;
}

void BulletPool::ReturnToPool(platform::scene::GameObject& ball) {
    // In a full ring the tail falls on the head, so storing the ball would overwrite one that is
    // still waiting.
    if (_count >= _capacityPool) {
        platform::log::Log::Error("Ball pool is full: \"{}\" was returned twice", ball.GetName());
        return;
    }
    ball.SetActive(false);
    // With capacity 3, head 2 and count 2, slots 2 and 0 are taken and the tail is (2 + 2) % 3 =
    // 1.
    const int tail = (_head + _count) % _capacityPool;
    _bullet[static_cast<std::size_t>(tail)] = &ball;
    ++_count;
    ball.GetTransform().SetPosition(RestPosition);
    if (auto* root = _rootPool.TryGet()) ball.GetTransform().SetParent(root, true);
}

} // namespace game
