/*
 * Turns trigger contacts on obstacles into ball removal requests, each with a light haptic pulse.
 */
#include "game/systems/DestroyingObstacleHitSystem.h"

#include "game/Feedback.h"

namespace game {

void DestroyingObstacleHitSystem::Run() {
    if (_gamePlayState.IsEmpty() || obstacle.IsEmpty()) return;
    for (ecs::Entity e : obstacle) {
        const ecs::Entity ball = obstacle.Get<views::Triggered>(e).Other;
        // The other entity may already be destroyed, or not be a ball.
        if (!ball.IsAlive() || !ball.Has<BulletTag>()) continue;
        RequestBallRemoval(*_world, ball, BallRemoval::Obstacle);
        PlayFeedback(platform::haptics::HapticKind::LightImpact);
    }
}

} // namespace game
