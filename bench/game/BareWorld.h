#pragma once
// The stress round's work done by Bullet and DetourCrowd alone: the same colliders, balls, agents,
// destinations and crowd settings, copied from a running game, stepped the way the engine steps
// them (a crowd update per frame, fixed physics steps of 0.02 s) with nothing of the game around
// them: no entities, no scene objects, no events gathered or delivered. The enemies' life is played
// the same way with library calls only, so both runs walk, kill and respawn the same numbers: a ball
// touching a walking agent takes it out of the crowd and drops its body under physics for the death
// delay, then the body waits in a pool until a wave point hands it out again.

#include "platform/app/Engine.h"
#include "platform/nav/NavSurface.h"

#include <DetourCrowd.h>

#include <glm/vec3.hpp>

#include <deque>
#include <memory>
#include <random>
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

namespace bench {

/// What the game's round does around the libraries, as numbers read from the running game.
struct BareRound {
    std::vector<glm::vec3> SpawnPoints; ///< where enemies are handed out (one wave point each)
    glm::vec3 Reach{0.0f};              ///< the launcher point enemies walk to
    float ReachDistance = 2.0f;         ///< an enemy this close has arrived
    float SideSpread = 0.9f;            ///< destinations spread this far either side of Reach
    float SpawnInterval = 0.25f;        ///< seconds between two enemies of one wave point
    float DeathDelay = 2.0f;            ///< seconds a killed enemy's body falls before its return
    float WalkSpeed = 1.0f;
    int Ricochets = 4; ///< wall touches after which a ball is taken out and thrown again
    int Enemies = 500; ///< bodies in the pool, walking, dying or waiting
};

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

    /// One frame of 1/60 s, split as the game's split is.
    void Frame(double& navigationMicros, double& physicsMicros);
    /// Agents walking in the crowd.
    int GetAgentCount() const { return _walking; }
    /// Enemies out of the pool (walking or dying), as the game counts them.
    int GetEnemyCount() const { return _walking + _dying; }
    int GetBallCount() const;
    int GetAvoidanceSamples() const;
    /// Ball hits on enemies in the last frame.
    int GetHits() const { return _hits; }
    /// Enemies that came within reach of the launcher in the last frame.
    int GetArrivals() const { return _arrivals; }

private:
    struct Ball {
        btRigidBody* Body = nullptr;
        btCollisionObject* Trigger = nullptr; // the ball's trigger sphere, following it
        int Ricochets = 0;
        bool OnWall = false;    // touching a wall in the last step
        bool OnWallNow = false; // ... in this step
    };
    enum class Life { Pooled, Walking, Dying };
    struct Enemy {
        Life State = Life::Pooled;
        int Slot = -1;
        btRigidBody* Body = nullptr;
        float Lift = 0.0f; // capsule centre over the agent's feet
        float Timer = 0.0f;
        bool Touched = false;    // a ball touched it in the last step
        bool TouchedNow = false; // ... in this step
    };
    void KeepBallMoving(Ball& ball);
    void Throw(Ball& ball);
    void Spawn(std::size_t enemy, const glm::vec3& point);
    void Kill(Enemy& enemy);
    void Return(std::size_t enemy);
    void FindTouches();
    void MakeKinematic(btRigidBody& body);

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
    std::deque<std::size_t> _pool;
    std::vector<float> _spawnTimers;
    int _enemyGroup = 0;
    int _enemyMask = 0;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::unique_ptr<platform::nav::NavSurface> _ownSurface; // a mesh of its own at the default cell size
    dtCrowdAgentParams _agentParams{};                      // the game's agent parameters
    std::mt19937 _random{20261224};
    float _accumulator = 0.0f;
    int _walking = 0;
    int _dying = 0;
    int _hits = 0;
    int _arrivals = 0;
};

} // namespace bench
