/*
 * Chooses a launch angle by geometry on the x/z plane. Plan sorts the enemies by distance, leads
 * each in turn with Lead, and takes the first one reachable straight or, through TryBank, off a
 * side wall. Unless an enemy is urgently close, it then lets a multiplier replace that shot if
 * more kills are expected. IsBlocked tests straight segments, so a banked path is tested as two of
 * them.
 */
#include "autoplay/ShotPlanner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {
constexpr float RadToDeg = 57.2957795f;
constexpr float DegToRad = 0.0174532925f;

// Distance on the ground; height is ignored.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

// Passing x before z to atan2 puts 0 along +z and turns positive towards +x: a point at (1, 0, 1)
// seen from the origin gives 45 degrees.
float ShotPlanner::AngleTo(const glm::vec3& from, const glm::vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * RadToDeg;
}

glm::vec3 ShotPlanner::Lead(const glm::vec3& launcher, const FieldMover& target) const {
    // Also keeps the division below from meeting a zero speed.
    if (_settings.BallSpeed <= 0.0f) return target.Position;
    // Two rounds of "how long until the ball gets there" settle for anything slower than the ball.
    glm::vec3 at = target.Position;
    // Each pass takes the flight time to the last guess and moves the target that long. At
    // distance 10, approaching at 2 with a ball speed of 20, the guesses are 9, 9.1 and 9.09.
    for (int i = 0; i < 3; ++i)
        at = target.Position + target.Velocity * (Flat(launcher, at) / _settings.BallSpeed);
    return at;
}

// Counts enemies close to the line of flight, using their present positions rather than led ones.
int ShotPlanner::CountAlong(const glm::vec3& launcher, float angle,
                            const std::vector<FieldMover>& enemies) const {
    // A unit vector, so the dot product below is directly the distance along the path.
    const glm::vec3 d{std::sin(angle * DegToRad), 0.0f, std::cos(angle * DegToRad)};
    int count = 0;
    for (const FieldMover& e : enemies) {
        const glm::vec3 rel{e.Position.x - launcher.x, 0.0f, e.Position.z - launcher.z};
        const float along = glm::dot(rel, d);
        if (along <= 0.0f) continue;
        // What remains after removing the part along the path is the sideways offset: at angle 0
        // an enemy at x 0.5 lies within a radius of 0.8.
        if (glm::length(rel - d * along) <= _settings.HitRadius) ++count;
    }
    return count;
}

bool ShotPlanner::IsBlocked(const glm::vec3& launcher, float angle, float distance,
                            const std::vector<FieldObstacle>& obstacles) const {
    const glm::vec3 d{std::sin(angle * DegToRad), 0.0f, std::cos(angle * DegToRad)};
    for (const FieldObstacle& o : obstacles) {
        const glm::vec3 rel{o.Position.x - launcher.x, 0.0f, o.Position.z - launcher.z};
        const float along = glm::dot(rel, d);
        // Skips obstacles centred behind the start and those whose near edge lies at or past the
        // end: with distance 10 and radius 1, a centre at 11 is ignored.
        if (along <= 0.0f || along - o.Radius >= distance) continue;
        // The obstacle is widened by the ball's radius, so the ball can be treated as a point.
        if (glm::length(rel - d * along) < o.Radius + _settings.BallRadius) return true;
    }
    return false;
}

// Writes `plan` only on success, so the caller can try one wall after the other with the same
// object.
bool ShotPlanner::TryBank(const glm::vec3& launcher, const FieldMover& target, float wall,
                          const std::vector<FieldObstacle>& obstacles, ShotPlan& plan) const {
    // The ball's centre turns where its surface meets the wall; with a bouncy, frictionless wall
    // the path is the straight line to the target's mirror image in that plane.
    const float plane = wall > launcher.x ? wall - _settings.BallRadius : wall + _settings.BallRadius;
    // Launcher and target must lie strictly on the same side of the turning plane; otherwise there
    // is no bounce between them.
    if ((plane - launcher.x) * (plane - target.Position.x) <= 0.0f) return false;
    glm::vec3 at = target.Position;
    // With the wall at 5 and a ball radius of 0.3 the plane is at 4.7, and a target at x 2 is
    // mirrored to 7.4.
    glm::vec3 image{2.0f * plane - at.x, at.y, at.z};
    for (int i = 0; i < 3 && _settings.BallSpeed > 0.0f; ++i) {
        // The distance to the image equals the length of both legs together, so the lead covers
        // the whole bounced flight.
        at = target.Position + target.Velocity * (Flat(launcher, image) / _settings.BallSpeed);
        image = {2.0f * plane - at.x, at.y, at.z};
    }
    const float angle = AngleTo(launcher, image);
    if (std::abs(angle) > _settings.Reach) return false;
    // Fraction of the way to the image at which the plane is crossed. Leading may have carried the
    // target past the plane, which puts the fraction outside 0 to 1.
    const float share = (plane - launcher.x) / (image.x - launcher.x);
    if (share <= 0.0f || share >= 1.0f) return false;
    const glm::vec3 turn = launcher + (image - launcher) * share;
    if (turn.z <= launcher.z) return false;
    if (IsBlocked(launcher, angle, Flat(launcher, turn), obstacles) ||
        IsBlocked(turn, AngleTo(turn, at), Flat(turn, at), obstacles))
        return false;
    plan = {};
    plan.Valid = true;
    plan.Angle = angle;
    plan.AimPoint = at;
    plan.ExpectedKills = 1;
    plan.OffWall = true;
    return true;
}

ShotPlan ShotPlanner::Plan(const glm::vec3& launcher, const std::vector<FieldMover>& enemies,
                           const std::vector<FieldMultiplier>& multipliers,
                           const std::vector<FieldObstacle>& obstacles) const {
    ShotPlan best;
    if (enemies.empty()) return best;
    // The list is a shared member holding pointers into `enemies`, valid only for this call.
    // Although the method is const, one planner must not run two plans at the same time.
    std::vector<const FieldMover*>& byDistance = _byDistance;
    byDistance.clear();
    for (const FieldMover& e : enemies)
        byDistance.push_back(&e);
    // Equally far ones keep their order in `enemies` (the list is one array): a sort that needs no
    // buffer, unlike a stable one.
    std::sort(byDistance.begin(), byDistance.end(), [&](const FieldMover* a, const FieldMover* b) {
        const float da = Flat(launcher, a->Position), db = Flat(launcher, b->Position);
        return da < db || (da == db && a < b);
    });

    auto aimAt = [&](const FieldMover& target) {
        const glm::vec3 led = Lead(launcher, target);
        ShotPlan plan;
        plan.Valid = true;
        plan.AimPoint = led;
        // A target outside the reach gets the nearest allowed angle, so the shot may not pass
        // through AimPoint. The minimum of one kill below holds even then.
        plan.Angle = std::clamp(AngleTo(launcher, led), -_settings.Reach, _settings.Reach);
        plan.ExpectedKills = std::max(1, CountAlong(launcher, plan.Angle, enemies));
        return plan;
    };
    // Fallback when no enemy has a free path: the closest one is shot at anyway.
    best = aimAt(*byDistance.front());
    for (const FieldMover* target : byDistance) {
        ShotPlan plan = aimAt(*target);
        if (!IsBlocked(launcher, plan.Angle, Flat(launcher, plan.AimPoint), obstacles)) {
            best = plan;
            break;
        }
        // Blocked straight on: the wall on the target's side gives the shorter path round.
        if (_settings.HasSideWalls) {
            const bool rightFirst = target->Position.x >= launcher.x;
            const float first = rightFirst ? _settings.WallRight : _settings.WallLeft;
            const float second = rightFirst ? _settings.WallLeft : _settings.WallRight;
            if (TryBank(launcher, *target, first, obstacles, plan) ||
                TryBank(launcher, *target, second, obstacles, plan)) {
                best = plan;
                break;
            }
        }
    }

    const float closestDistance = Flat(launcher, byDistance.front()->Position);
    // Uses the present distance, not the led one: with the limit at 7, an enemy at 6 ends the
    // search before any multiplier is considered.
    if (closestDistance < _settings.UrgentDistance) return best;
    for (const FieldMultiplier& m : multipliers) {
        if (m.Amount <= 1) continue;
        const glm::vec3 at = Lead(launcher, m.Where);
        const float distance = Flat(launcher, at);
        // Copies need room to spread before they meet the crowd.
        if (at.z <= launcher.z || distance + 1.0f >= closestDistance) continue;
        const float angle = AngleTo(launcher, at);
        // The copies fly on much the way the ball came: an obstacle on the line to the crowd
        // swallows them before they meet it.
        if (std::abs(angle) > _settings.Reach || IsBlocked(launcher, angle, closestDistance, obstacles))
            continue;
        int beyond = 0;
        for (const FieldMover& e : enemies)
            if (Flat(launcher, e.Position) > distance) ++beyond;
        // Neither copies nor enemies beyond can be exceeded: 5 copies with 3 enemies farther away
        // promise 3 kills.
        const int kills = std::min(m.Amount, beyond);
        // Strictly more is required, so a tie keeps the direct shot or the multiplier found
        // earlier.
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
