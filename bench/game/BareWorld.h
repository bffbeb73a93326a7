#pragma once
// The stress round's work done by Bullet and DetourCrowd alone: the same colliders, balls, agents,
// destinations and crowd settings, copied from a running game, stepped the way the engine steps
// them (a crowd update per frame, fixed physics steps of 0.02 s) with nothing of the game around
// them: no entities, no scene objects, no events gathered or delivered.

#include "platform/app/Engine.h"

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
class dtCrowd;

namespace bench {

class BareWorld {
public:
    /// Copies what `engine`'s physics and navigation hold right now.
    explicit BareWorld(platform::app::Engine& engine);
    ~BareWorld();

    /// One frame of 1/60 s, split as the game's split is.
    void Frame(double& navigationMicros, double& physicsMicros);
    int GetAgentCount() const { return static_cast<int>(_agents.size()); }
    int GetBallCount() const;
    int GetAvoidanceSamples() const;

private:
    struct Ball {
        btRigidBody* Body = nullptr;
        btCollisionObject* Trigger = nullptr; // the ball's trigger sphere, following it
        bool KeepMoving = true;               // a ball is kept in play; a dying enemy's body just falls
    };
    struct Agent {
        int Slot = -1;
        btCollisionObject* Capsule = nullptr;
        float Lift = 0.0f; // capsule centre over the agent's feet
    };
    void KeepBallMoving(Ball& ball);

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    std::vector<Ball> _balls;
    std::vector<Agent> _agents;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::mt19937 _random{20261224};
    float _accumulator = 0.0f;
};

} // namespace bench
