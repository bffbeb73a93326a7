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

/// What the bare run copies from the game.
struct BareRound {
    /// Every enemy object of the pool, in a fixed order; the events name them by index.
    std::vector<platform::scene::GameObject*> Enemies;
    /// Every ball object of the pool, likewise.
    std::vector<platform::scene::GameObject*> Balls;
};

} // namespace bench
