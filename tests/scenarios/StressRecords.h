#pragma once
// What the stress round records of its enemies' and balls' lives, frame by frame, for the bare
// libraries' run to replay (bench/game/BareWorld.h): the round and the replay meet only here.

#include <DetourCrowd.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace platform::scene {
class GameObject;
}

namespace bench {

/// Where one enemy's life stands.
enum class BareLife { Waiting, Walking, Dying };

/// One change of one enemy's life, as the game made it.
struct BareEvent {
    int Frame = 0;
    int Enemy = 0; ///< index in BareRound::Enemies
    BareLife Life = BareLife::Waiting;
    glm::vec3 Position{0.0f}; ///< walking: the agent's feet; dying: the body's position
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool HasTarget = false;
    glm::vec3 Target{0.0f};
    dtCrowdAgentParams Params{};
    /// Walking already: only its parameters or target changed (the game sets the wave's speed once
    /// the enemy is placed).
    bool Retune = false;
};

/// One ball put in play (thrown, or made by a multiply) or taken out of it, as the game did it.
struct BareBallEvent {
    int Frame = 0;
    int Ball = 0; ///< index in BareRound::Balls
    bool InPlay = false;
    glm::vec3 Position{0.0f}; ///< in play: the body's position and velocity at the frame's end
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Velocity{0.0f};
};

/// Where one moving body stood at the end of a frame of the game: the balls in play and the
/// killed enemies tumbling under physics. Their paths are chaotic (a ball's hit on a crowd turns on
/// a hair), and the game's own rules push them (ricochets, the pull of a multiply, speed limits), so
/// the bare run takes their state from the game before each frame instead of drifting into another
/// round with other contacts.
struct BareBodyState {
    int Frame = 0;
    int Index = 0; ///< in BareRound::Balls or BareRound::Enemies
    bool IsBall = false;
    glm::vec3 Position{0.0f}; ///< Bullet's own pose: the shape's centre
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Velocity{0.0f};
    glm::vec3 AngularVelocity{0.0f};
    int Activation = 1; ///< Bullet's activation state: a sleeping body meets nothing
    float Deactivation = 0.0f;
};

/// Where one walking enemy's kinematic body is sent at the next fixed steps: its shape's centre
/// over the agent's feet at the end of a frame of the game. Two crowds fed the same agents drift
/// apart within seconds (the order of path requests, the neighbours found first), and a crowd that
/// walks elsewhere meets the balls elsewhere; so the bare bodies follow the game's crowd while the
/// bare crowd does the same walking and avoidance work beside them.
struct BareWalkerPose {
    int Frame = 0;
    int Enemy = 0;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Everything the game recorded for the bare run, each list in frame order.
struct BareRecording {
    std::vector<BareEvent> Enemies;
    std::vector<BareBallEvent> Balls;
    std::vector<BareBodyState> Bodies;
    std::vector<BareWalkerPose> Walkers;
    void Clear() {
        Enemies.clear();
        Balls.clear();
        Bodies.clear();
        Walkers.clear();
    }
};

/// What the bare run copies from the game.
struct BareRound {
    /// Every enemy object of the pool, in a fixed order; the events name them by index.
    std::vector<platform::scene::GameObject*> Enemies;
    /// Every ball object of the pool, likewise.
    std::vector<platform::scene::GameObject*> Balls;
};

} // namespace bench
