/*
 * Launches each ball copy that carries `MultiplyBullet` once: it takes over the velocity of the
 * body on its parent object, is detached, then gets the spread and nudge impulses.
 * `BulletAfterForce` ends the launch; it takes the copy out of this filter and also keeps
 * `BulletThrowSystem` from spending a shot on it.
 */
#include "game/systems/BulletMultiplyThrowSystem.h"

#include "game/Feedback.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"

#include <glm/geometric.hpp>

namespace game {

void BulletMultiplyThrowSystem::Run() {
    if (_gamePlayState.IsEmpty() || _bullet.IsEmpty() || !_configBullet) return;
    using platform::physics::ForceMode;
    for (ecs::Entity copy : _bullet) {
        platform::scene::Transform* transform = _bullet.Get<BulletTag>(copy).Transform.TryGet();
        platform::physics::Rigidbody* rb = _bullet.Get<Bullet>(copy).RB.TryGet();
        if (!transform || !rb) continue;
        platform::scene::Transform* parent = transform->TryGetParent();
        const auto* sourceBody =
            parent ? parent->GetGameObject().TryGetComponent<platform::physics::Rigidbody>() : nullptr;
        const glm::vec3 v = sourceBody ? sourceBody->GetVelocity() : glm::vec3(0.0f);

        rb->SetVelocity(v);
        _world->Get<AfterMultiplyTime>(copy).Time = BoostSeconds;
        _world->Get<BulletAfterForce>(copy);
        // Read before detaching and written back after it, so the change of parent does not decide
        // the copy's final size.
        const glm::vec3 scale = parent ? parent->GetLocalScale() : transform->GetLocalScale();
        transform->SetParent(nullptr, true);
        transform->SetLocalScale(scale);

        const glm::vec3 p = _bullet.Get<MultiplyBullet>(copy).Position;
        const float force = _configBullet->MultiplyForce;
        // Comes on top of the velocity set above, and the height of the multiply point is ignored.
        // With v = (3, 0, 4), p = (1, 0, 0) and a force of 2 the impulse is (5, 0, 4).
        rb->AddForce({v.x + p.x * force, v.y, v.z + p.z * force}, ForceMode::Impulse);
        // Never +1: the nudge only ever leans left and back.
        auto& random = platform::random::Random::Shared();
        const float a = static_cast<float>(random.Range(-1, 1));
        const float b = static_cast<float>(random.Range(-1, 1));
        rb->AddForce({a, 0.0f, b}, ForceMode::Impulse);
        if (glm::length(rb->GetVelocity()) < MinSpeed) RequestBallRemoval(*_world, copy, BallRemoval::Slow);
    }
}

} // namespace game
