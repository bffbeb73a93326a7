/*
 * Both filters lead to `Break`, differing only in whether the ball is removed. They split on
 * `DestructibleNonDestroyObstacles`, so no obstacle is in both.
 */
#include "game/systems/DestructObstacleSystem.h"

#include "game/Feedback.h"
#include "platform/physics/components/Collider.h"
#include "platform/random/Random.h"

#include <glm/geometric.hpp>

namespace game {

void DestructObstacleSystem::Break(ecs::Entity e, bool removeBall) {
    const views::Triggered& contact = _world->Get<views::Triggered>(e);
    const ecs::Entity ball = contact.Other;
    // Leaving before the timer is set keeps the obstacle whole and able to break at a later ball
    // contact.
    if (!ball.IsAlive() || !ball.Has<BulletTag>()) return;
    if (removeBall) RequestBallRemoval(*_world, ball, BallRemoval::Obstacle);

    DesctructibleObstacle& obstacle = _world->Get<DesctructibleObstacle>(e);
    const platform::physics::Collider* collider = contact.Collider.TryGet();
    const glm::vec3 from = collider ? collider->GetTransform().GetPosition() : glm::vec3(0.0f);
    for (const auto& piece : obstacle.RigidBodyList) {
        platform::physics::Rigidbody* body = piece.TryGet();
        if (!body) continue;
        // Must come before the push, since a kinematic body does not respond to impulses.
        body->SetKinematic(false);
        const glm::vec3 offset = body->GetPosition() - from;
        const float length = glm::length(offset);
        // A piece exactly at the contact position has no direction and gets no push. An offset of
        // (3, 0, 4) becomes (0.6, 0, 0.8), so a strength of 0.05 gives (0.03, 0, 0.04).
        const glm::vec3 away = length > 0.0f ? offset / length : glm::vec3(0.0f);
        const float strength = platform::random::Random::Shared().Range(MinPush, MaxPush);
        body->AddForce(away * strength, platform::physics::ForceMode::Impulse);
    }
    if (auto* particles = obstacle.ParticleSystem.TryGet()) particles->Play();
    // Also the mark that the obstacle is broken: both filters exclude `DestroyTimer`.
    _world->Get<DestroyTimer>(e).Timer = BreakSeconds;
    PlayFeedback(platform::haptics::HapticKind::LightImpact);
}

void DestructObstacleSystem::Run() {
    if (_gamePlayState.IsEmpty()) return;
    for (ecs::Entity e : _obstacles)
        Break(e, true);
    for (ecs::Entity e : _obstaclesNonDestroy)
        Break(e, false);
}

} // namespace game
