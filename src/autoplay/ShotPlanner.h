#pragma once
// The automatic player's choice of shot: the enemy closest to the launcher, led by where it walks
// while the ball flies, or a multiplier in front of the crowd when its copies would kill more than
// the one ball. Positions are on the field (world x, z; y is ignored).

#include <glm/vec3.hpp>

#include <vector>

namespace autoplay {

/// Something seen on the field, with its velocity as measured over the last frames.
struct FieldMover {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f}; ///< units per second
    int Hits = 1;             ///< balls it takes (a heavy enemy's health bar)
};

struct FieldMultiplier {
    FieldMover Where;
    int Amount = 1; ///< balls that come out of one
};

/// Something on the field that swallows a ball that touches it.
struct FieldObstacle {
    glm::vec3 Position{0.0f};
    float Radius = 0.0f;
};

struct ShotPlan {
    bool Valid = false; ///< false when there is nothing to shoot at
    float Angle = 0.0f; ///< degrees, as the launcher measures it (0 along +z, +x positive)
    glm::vec3 AimPoint{0.0f};
    int ExpectedKills = 0;
    bool ThroughMultiplier = false;
    bool OffWall = false; ///< banked off a side wall on the way
};

struct ShotPlannerSettings {
    float BallSpeed = 20.0f; ///< units per second, as observed
    float HitRadius = 0.8f;  ///< ball and enemy radius together
    float BallRadius = 0.3f;
    float Reach = 85.0f;         ///< widest angle the finger can give, degrees
    float UrgentDistance = 7.0f; ///< an enemy this close is shot directly, whatever a gate offers
    /// Inner faces (world x) of the side walls a ball can be banked off; no bank shots without.
    bool HasSideWalls = false;
    float WallLeft = 0.0f;
    float WallRight = 0.0f;
};

class ShotPlanner {
public:
    explicit ShotPlanner(const ShotPlannerSettings& settings = {}) : _settings(settings) {}
    /// New settings for the next plans; the planner's working room stays.
    void SetSettings(const ShotPlannerSettings& settings) { _settings = settings; }

    /// The best shot from `launcher` at `enemies`, through one of `multipliers` when that pays:
    /// the closest enemy whose path no obstacle blocks, straight or banked off a side wall (the
    /// closest of all when every path is blocked), or a multiplier in front of the crowd whose
    /// copies promise more kills. A heavy enemy is shot through a multiplier in front of it
    /// whenever one lies on the way.
    ShotPlan Plan(const glm::vec3& launcher, const std::vector<FieldMover>& enemies,
                  const std::vector<FieldMultiplier>& multipliers,
                  const std::vector<FieldObstacle>& obstacles = {}) const;

    /// Where `target` will be when a ball from `launcher` reaches it.
    glm::vec3 Lead(const glm::vec3& launcher, const FieldMover& target) const;
    /// The launcher's angle (degrees) that sends a ball from `from` over `to`.
    static float AngleTo(const glm::vec3& from, const glm::vec3& to);
    const ShotPlannerSettings& GetSettings() const { return _settings; }

private:
    int CountAlong(const glm::vec3& launcher, float angle, const std::vector<FieldMover>& enemies) const;
    bool IsBlocked(const glm::vec3& launcher, float angle, float distance,
                   const std::vector<FieldObstacle>& obstacles) const;
    /// A shot at `target` off the side wall whose inner face is at x = `wall`, led by the longer
    /// flight; false when the finger cannot reach it or an obstacle lies on either leg.
    bool TryBank(const glm::vec3& launcher, const FieldMover& target, float wall,
                 const std::vector<FieldObstacle>& obstacles, ShotPlan& plan) const;

    ShotPlannerSettings _settings;
    /// Plan's working list, kept so that planning every frame does not allocate.
    mutable std::vector<const FieldMover*> _byDistance;
};

} // namespace autoplay
