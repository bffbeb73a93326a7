#pragma once
// The stress round's work done by Bullet and DetourCrowd alone: the same colliders, balls, agents,
// destinations and crowd settings, copied from a running game, stepped the way the engine steps
// them (a crowd update per frame, fixed physics steps of 0.02 s) with nothing of the game around
// them: no entities, no scene objects, no events gathered or delivered.
//
// The enemies' lives are the game's own: the round records, frame by frame, which enemy started
// walking (where, towards what, with which agent parameters), which was killed and dropped under
// physics, and which went back to its pool, and the bare run replays those records with library
// calls only. The balls likewise: each one the game puts in play (thrown, or made by a multiply)
// enters the bare world where and as fast as it was in the game, and leaves it when the game takes
// it out. So both runs walk, kill and respawn exactly the same enemies and throw the same balls in
// the same frames, and their times compare equal work.

#include "platform/app/Engine.h"
#include "platform/nav/NavSurface.h"
#include "scenarios/StressRecords.h"

#include <DetourCrowd.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btDefaultMotionState;

namespace platform::scene {
class GameObject;
}

namespace bench {

/// What Bullet holds and meets in a frame, counted the same way for the game and the bare run.
struct PhysicsWork {
    int Objects = 0;           ///< collision objects in the broadphase, parked or not
    int Simulated = 0;         ///< ... of which not parked (switched off for a pool)
    int Pairs = 0;             ///< broadphase pairs
    int FarPairs = 0;          ///< pairs whose boxes are more than 0.2 m apart
    int Manifolds = 0;         ///< contact manifolds
    int TouchingManifolds = 0; ///< manifolds with at least one contact point
};
PhysicsWork CountPhysicsWork(const btDiscreteDynamicsWorld& world);

/// Which settings the bare libraries run with.
enum class BareSettings {
    Game,            ///< the game's own: its mesh, avoidance and broadphase
    LibraryDefaults, ///< the libraries' out-of-the-box values: Detour's avoidance, a mesh at the
                     ///< surface's default cell size, Bullet's default broadphase
};

class BareWorld {
public:
    /// Copies what `engine`'s physics and navigation hold right now.
    BareWorld(platform::app::Engine& engine, const BareRound& round, BareSettings settings);
    ~BareWorld();

    /// One frame of 1/60 s in the game's order, split as the game's split is: the moving bodies
    /// take the state the game left them in at the end of the frame before (untimed: that is the
    /// benchmark's doing), the fixed steps run with the walking bodies sent where the game's crowd
    /// put them, then the events of `frame` take effect, then the crowd moves.
    void Frame(const BareRecording& recording, int frame, double& navigationMicros, double& physicsMicros);
    /// Agents walking in the crowd.
    int GetAgentCount() const { return _walking; }
    /// Enemies out of the pool (walking or dying), as the game counts them.
    int GetEnemyCount() const { return _walking + _dying; }
    int GetBallCount() const { return _ballsInPlay; }
    int GetAvoidanceSamples() const;
    const btDiscreteDynamicsWorld& GetBulletWorld() const { return *_world; }
    /// Kills replayed in the last frame.
    int GetKills() const { return _kills; }

private:
    struct Ball {
        btRigidBody* Body = nullptr;
        btCollisionObject* Trigger = nullptr; // the ball's trigger sphere, following it
        bool InPlay = false;
        int Group = 0;
        int Mask = 0;
    };
    struct Enemy {
        BareLife Life = BareLife::Waiting;
        int Slot = -1;
        btRigidBody* Body = nullptr;
        float Lift = 0.0f; // capsule centre over the agent's feet
    };
    void Apply(const BareEvent& event);
    void Leave(Enemy& enemy);
    void Walk(Enemy& enemy, const BareEvent& event);
    void Head(Enemy& enemy, const BareEvent& event);
    void Retune(Enemy& enemy, const BareEvent& event);
    void Fall(Enemy& enemy, const glm::vec3& position, const glm::quat& rotation);
    void Apply(const BareBallEvent& event);
    void Apply(const BareBodyState& state);

    BareRound _round;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    std::vector<Ball> _balls;
    std::vector<Enemy> _enemies;
    int _enemyGroup = 0;
    int _enemyMask = 0;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::unique_ptr<platform::nav::NavSurface> _ownSurface; // a mesh of its own at the default cell size
    std::size_t _nextEvent = 0;
    std::size_t _nextBallEvent = 0;
    std::size_t _nextState = 0;
    std::size_t _nextWalker = 0;
    int _ballsInPlay = 0;
    float _accumulator = 0.0f;
    int _walking = 0;
    int _dying = 0;
    int _kills = 0;
};

} // namespace bench
