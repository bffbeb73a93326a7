#include "autoplay/ShotPlanner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {
constexpr float RadToDeg = 57.2957795f;
constexpr float DegToRad = 0.0174532925f;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

float ShotPlanner::AngleTo(const glm::vec3& from, const glm::vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * RadToDeg;
}

glm::vec3 ShotPlanner::Lead(const glm::vec3& launcher, const FieldMover& target) const {
    if (_settings.BallSpeed <= 0.0f) return target.Position;
    // Two rounds of "how long until the ball gets there" settle for anything slower than the ball.
    glm::vec3 at = target.Position;
    for (int i = 0; i < 3; ++i)
        at = target.Position + target.Velocity * (Flat(launcher, at) / _settings.BallSpeed);
    return at;
}

int ShotPlanner::CountAlong(const glm::vec3& launcher, float angle, const std::vector<FieldMover>& enemies) const {
    const glm::vec3 d{std::sin(angle * DegToRad), 0.0f, std::cos(angle * DegToRad)};
    int count = 0;
    for (const FieldMover& e : enemies) {
        const glm::vec3 rel{e.Position.x - launcher.x, 0.0f, e.Position.z - launcher.z};
        const float along = glm::dot(rel, d);
        if (along <= 0.0f) continue;
        if (glm::length(rel - d * along) <= _settings.HitRadius) ++count;
    }
    return count;
}

ShotPlan ShotPlanner::Plan(const glm::vec3& launcher, const std::vector<FieldMover>& enemies,
                           const std::vector<FieldMultiplier>& multipliers) const {
    ShotPlan best;
    if (enemies.empty()) return best;
    const FieldMover* closest = &enemies.front();
    for (const FieldMover& e : enemies)
        if (Flat(launcher, e.Position) < Flat(launcher, closest->Position)) closest = &e;

    const glm::vec3 led = Lead(launcher, *closest);
    best.Valid = true;
    best.AimPoint = led;
    best.Angle = std::clamp(AngleTo(launcher, led), -_settings.Reach, _settings.Reach);
    best.ExpectedKills = std::max(1, CountAlong(launcher, best.Angle, enemies));

    const float closestDistance = Flat(launcher, closest->Position);
    if (closestDistance < _settings.UrgentDistance) return best;
    for (const FieldMultiplier& m : multipliers) {
        if (m.Amount <= 1) continue;
        const glm::vec3 at = Lead(launcher, m.Where);
        const float distance = Flat(launcher, at);
        // Copies need room to spread before they meet the crowd.
        if (at.z <= launcher.z || distance + 1.0f >= closestDistance) continue;
        const float angle = AngleTo(launcher, at);
        if (std::abs(angle) > _settings.Reach) continue;
        int beyond = 0;
        for (const FieldMover& e : enemies)
            if (Flat(launcher, e.Position) > distance) ++beyond;
        const int kills = std::min(m.Amount, beyond);
        if (kills > best.ExpectedKills) {
            best.Angle = angle;
            best.AimPoint = at;
            best.ExpectedKills = kills;
            best.ThroughMultiplier = true;
        }
    }
    return best;
}

} // namespace autoplay
