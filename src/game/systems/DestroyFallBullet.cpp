/*
 * Checks ball positions on game frames 0, 30, 60 and so on, and passes strays to
 * `RequestBallRemoval`.
 */
#include "game/systems/DestroyFallBullet.h"

#include "game/Feedback.h"

namespace game {

void DestroyFallBullet::Run() {
    if (!_engine || _engine->GetClock().GetGameFrameCount() % FramePeriod != 0) return;
    for (ecs::Entity ball : _bullet) {
        const platform::scene::Transform* transform = _bullet.Get<BulletTag>(ball).Transform.TryGet();
        if (!transform) continue;
        const glm::vec3 p = transform->GetPosition();
        // The limits themselves are still inside: x = 6 stays, x = 6.1 goes.
        if (p.x < MinX || p.x > MaxX || p.z < MinZ || p.z > MaxZ)
            RequestBallRemoval(*_world, ball, BallRemoval::Field);
    }
}

} // namespace game
