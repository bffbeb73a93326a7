// The game's physical load, headless: a walled 12 × 40 field with a few obstacles, N enemies walking
// from the far end to the launcher end as kinematic capsule triggers (respawned on arrival, so N
// stays constant) and 35 bouncing balls; frames of 1/60 s with physics stepped at a fixed 0.02 s.
//
// Three versions of the same scene run side by side:
//   Full  - scene objects with Rigidbody, colliders and NavMeshAgent components, run by the
//           engine's frame: kinematic bodies follow their transforms, balls' poses are written
//           back, agents move their objects, and every trigger and contact begin is delivered to
//           the components of both objects (timed inside the physics and navigation subsystems);
//   World - the platform classes without scene objects (PhysicsWorld and Crowd with plain
//           records standing in for objects), for N = 500 only;
//   Bare  - Bullet and DetourCrowd alone over the same mesh: no event gathering, no delivery and no
//           object transforms, only what the libraries need to run the scene.
// Per frame it reports navigation and physics (events included) as median and p95 microseconds,
// counts heap allocations inside the measured sections, and ends with `ratio R`: the full frame's
// navigation plus physics median over the bare one, at N = 500.
//
// Run: build/release/bench/bx_bench_physnav [--benchmark_filter=...]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <RecastAlloc.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/nav/Crowd.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/components/NavMeshAgent.h"
#include "platform/nav/components/NavMeshSurface.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/nav/components/RegisterNavTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/components/Collider.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/RegisterPhysicsTypes.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

// ---- allocation counting -------------------------------------------------------------------

std::atomic<bool> gCounting{false};
// Running total of the heap allocations made while gCounting is set. RunScene zeroes it after the
// warm-up frames and reads it after the measured ones, so one benchmark's count does not leak into
// the next.
std::atomic<long> gAllocations{0};

// Called from inside operator new, so it must not allocate itself. Relaxed order is enough because
// the counter is just a total and no other data is published through it. The atomics keep the
// count right even if a library allocates from another thread.
void CountAllocation() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

// The library hooks call malloc directly instead of operator new, so one allocation is counted
// once. Memory handed out here must go back to free, which is why main installs the allocate and
// free hooks as pairs.
void* CountingBulletAlloc(std::size_t size) {
    CountAllocation();
    return std::malloc(size);
}
void CountingBulletFree(void* p) {
    std::free(p);
}
void* CountingDetourAlloc(std::size_t size, dtAllocHint) {
    CountAllocation();
    return std::malloc(size);
}
void* CountingRecastAlloc(std::size_t size, rcAllocHint) {
    CountAllocation();
    return std::malloc(size);
}

} // namespace

// The replacements below pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // A request for zero bytes is raised to one: malloc(0) may return null, which the next line
    // would take for a failure and turn into bad_alloc. The default array form of new forwards
    // here, so arrays are counted too.
    CountAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form when it knows the object's size. It has to be replaced
// together with the plain one so that both give the memory back to free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace physics = platform::physics;
namespace nav = platform::nav;

// ---- the scene -----------------------------------------------------------------------------

constexpr float FrameDt = 1.0f / 60.0f;
// Longer than a 1/60 s frame, so a frame runs at most one step and some run none. The accumulator
// goes 0.0167 (no step), 0.0333 (step, 0.0133 left), 0.0300 (step, 0.0100 left) and so on, about
// five steps in six frames.
constexpr float FixedStep = 0.02f;
constexpr int BallCount = 35;
constexpr float FieldWidth = 12.0f;
constexpr float FieldLength = 40.0f;
constexpr float AgentRadius = 0.4f;
constexpr float AgentHeight = 1.8f;
constexpr float AgentSpeed = 3.5f;
constexpr float BallRadius = 0.25f;
constexpr float BallSpeed = 12.0f;
// An enemy counts as arrived once its z drops below this. Targets lie at z = 1, beyond the line,
// so a walker crosses it while still under way and is sent back before it stops at its goal.
constexpr float ArrivalZ = 3.0f;
constexpr int WallLayer = 0;
constexpr int BallLayer = 8;
constexpr int EnemyLayer = 9;
// Four seconds of simulated time at 60 frames a second. It lets the enemies spread out and the
// containers reach their working size before the 600 measured frames, which cover ten seconds.
constexpr int WarmupFrames = 240;
constexpr int MeasuredFrames = 600;

struct Box {
    glm::vec3 Center;
    glm::vec3 Size;
};

// The side walls are centred at x = ±6.25 and 0.5 thick, so their inner faces stand exactly on the
// field's edge at ±6. They are one unit longer than the field (z from -0.5 to 40.5) and so close
// the corners beside the end walls, which are no wider than the field.
std::vector<Box> Walls() {
    const float h = 2.0f;
    return {
        {{-FieldWidth / 2 - 0.25f, h / 2, FieldLength / 2}, {0.5f, h, FieldLength + 1.0f}},
        {{FieldWidth / 2 + 0.25f, h / 2, FieldLength / 2}, {0.5f, h, FieldLength + 1.0f}},
        {{0.0f, h / 2, -0.25f}, {FieldWidth, h, 0.5f}},
        {{0.0f, h / 2, FieldLength + 0.25f}, {FieldWidth, h, 0.5f}},
    };
}

// These four boxes rest on the floor: each is 2 high with its centre at y = 1. They are read both
// for the collision shapes and for the navigation mesh, so a change here moves what the balls hit
// and what the walkers go around together.
std::vector<Box> Obstacles() {
    return {
        {{-3.0f, 1.0f, 12.0f}, {2.0f, 2.0f, 2.0f}},
        {{3.0f, 1.0f, 19.0f}, {2.0f, 2.0f, 2.0f}},
        {{0.0f, 1.0f, 26.0f}, {3.0f, 2.0f, 1.0f}},
        {{-2.5f, 1.0f, 32.0f}, {1.5f, 2.0f, 1.5f}},
    };
}

// The centre is half the thickness below zero, which puts the top face at y = 0. Spawn points and
// targets use y = 0 for that reason, and a ball starts at y = BallRadius, just touching the floor.
const Box Floor{{0.0f, -0.25f, FieldLength / 2}, {FieldWidth, 0.5f, FieldLength}};

nav::NavSurfaceSettings SurfaceSettings() {
    nav::NavSurfaceSettings settings;
    settings.AgentRadius = AgentRadius;
    settings.AgentHeight = AgentHeight;
    settings.CellSize = 0.2f;
    settings.CellHeight = 0.1f;
    return settings;
}

// Walls and obstacles go in as obstacles and the floor as the single walkable box. FullScene and
// BareScene both build from this input, so their agents walk on equal meshes and the difference in
// time comes from the code around them.
nav::NavBuildInput SurfaceInput() {
    nav::NavBuildInput input;
    nav::NavBox floor;
    floor.Center = Floor.Center;
    floor.Size = Floor.Size;
    input.AddWalkableBox(floor);
    for (const Box& b : Walls())
        input.Obstacles.push_back({b.Center, b.Size});
    for (const Box& b : Obstacles())
        input.Obstacles.push_back({b.Center, b.Size});
    return input;
}

// Start and respawn points come from one seeded generator, so both versions see the same walk.
struct Spawner {
    // The fixed seed makes each scene start from the same sequence. FullScene and BareScene also
    // draw in the same order, start and velocity per ball and then position and target per agent,
    // so equal N gives equal starting states. Adding or reordering a draw in one of them breaks
    // that match.
    std::mt19937 Random{1234};
    // The braced list is evaluated left to right, so x is drawn before z on any compiler. With
    // ordinary constructor arguments the order would be unspecified and the sequence could differ
    // between builds.
    glm::vec3 FarEnd() { return {Uniform(-5.0f, 5.0f), 0.0f, Uniform(37.0f, 39.0f)}; }
    // Starts one unit beyond the arrival line, at z = 4, so no enemy is placed already arrived and
    // respawned in its first frame.
    glm::vec3 Anywhere() { return {Uniform(-5.0f, 5.0f), 0.0f, Uniform(ArrivalZ + 1.0f, 39.0f)}; }
    glm::vec3 Target() { return {Uniform(-2.0f, 2.0f), 0.0f, 1.0f}; }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(Random); }
};

// Nav and Physics hold one value in microseconds per measured frame, and the same index means the
// same frame in both. Sum relies on that pairing.
struct FrameTimes {
    std::vector<double> Nav;
    std::vector<double> Physics;
    long Allocations = 0;
};

using Clock = std::chrono::steady_clock;

// Declared ahead of its definition because the Frame methods of the scene classes below are not
// templates and need the name to be visible where they call it.
template <typename Scene>
void TimedFrame(Scene& scene, double& nav, double& phys);
double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// ---- full: the platform layer ---------------------------------------------------------------

// What the scene bridge will hang on each object: its transform and its event hooks.
struct SceneObject {
    // Position marks the feet of an enemy but the centre of a ball: the enemy's capsule is lifted
    // by half its height through the collider's centre, while the ball's sphere has no offset.
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int TriggerEnters = 0;
    int CollisionEnters = 0;
    physics::BodyHandle Body;
    virtual ~SceneObject() = default;
    // The hooks are virtual and the counters are stored in the object, so delivering an event
    // costs an indirect call and a write to each of the two objects, as a component callback
    // would.
    virtual void OnTriggerEnter(SceneObject&) { ++TriggerEnters; }
    virtual void OnCollisionEnter(SceneObject&, const physics::ContactEvent&) { ++CollisionEnters; }
};

// Each frame runs Game untimed, then Navigation and Physics timed. Positions flow one way for
// enemies, from the crowd to the record to the kinematic body, and the other way for balls, from
// the body to the record. The physics world keeps the records' addresses as user data, so the
// record vectors must not grow after construction.
class FullScene {
public:
    // The crowd is constructed over a surface that has no mesh yet. Build runs in the body before
    // the first AddAgent, and that order must hold because agents are placed on the mesh.
    explicit FullScene(int agents) : _surface(SurfaceSettings()), _crowd(_surface, CrowdSettingsFor(agents)) {
        physics::PhysicsSettings settings;
        settings.FixedStep = FixedStep;
        settings.ExpectedContactPairs = 2048;
        _world = std::make_unique<physics::PhysicsWorld>(settings);
        ConfigureLayers(*_world);
        _surface.Build(SurfaceInput());
        _statics.reserve(16);

        // Each static record is allocated on its own, so the address stored as user data stays
        // valid even when the vector of pointers grows. Static colliders get no body, and their
        // pose is given on the collider itself.
        auto addStatic = [&](const Box& b) {
            auto& object = _statics.emplace_back(std::make_unique<SceneObject>());
            object->Position = b.Center;
            physics::ColliderSettings collider;
            collider.Size = b.Size;
            collider.Position = b.Center;
            collider.Bounciness = 1.0f;
            collider.Friction = 0.0f;
            collider.Layer = WallLayer;
            collider.UserData = reinterpret_cast<std::uintptr_t>(object.get());
            _world->CreateCollider(collider);
        };
        addStatic(Floor);
        for (const Box& b : Walls())
            addStatic(b);
        for (const Box& b : Obstacles())
            addStatic(b);

        // Sized once before any address is taken. Growing the vector later would move the records
        // and leave the pointers held as user data dangling, which Physics turns back into
        // references.
        _balls.resize(BallCount);
        for (SceneObject& ball : _balls) {
            physics::BodySettings body;
            body.Position = BallStart(_spawner);
            body.Velocity = BallVelocity(_spawner);
            body.UserData = reinterpret_cast<std::uintptr_t>(&ball);
            ball.Body = _world->CreateBody(body);
            physics::ColliderSettings collider;
            collider.Shape = physics::ShapeKind::Sphere;
            collider.Radius = BallRadius;
            collider.Body = ball.Body;
            collider.Bounciness = 1.0f;
            collider.Friction = 0.0f;
            collider.Layer = BallLayer;
            collider.UserData = reinterpret_cast<std::uintptr_t>(&ball);
            _world->CreateCollider(collider);
        }

        _enemies.resize(static_cast<std::size_t>(agents));
        _agents.resize(static_cast<std::size_t>(agents));
        nav::AgentSettings agentSettings;
        agentSettings.Radius = AgentRadius;
        agentSettings.Height = AgentHeight;
        agentSettings.Speed = AgentSpeed;
        for (std::size_t i = 0; i < _enemies.size(); ++i) {
            SceneObject& enemy = _enemies[i];
            // The record takes its position from the crowd and not from the spawn point, so the
            // body starts where the agent actually stands. _agents[i] and _enemies[i] belong
            // together for the life of the scene.
            _agents[i] = _crowd.AddAgent(_spawner.Anywhere(), agentSettings);
            _crowd.SetDestination(_agents[i], _spawner.Target());
            enemy.Position = _crowd.GetPosition(_agents[i]);
            physics::BodySettings body;
            body.IsKinematic = true;
            body.Position = enemy.Position;
            body.UserData = reinterpret_cast<std::uintptr_t>(&enemy);
            enemy.Body = _world->CreateBody(body);
            physics::ColliderSettings collider;
            collider.Shape = physics::ShapeKind::Capsule;
            collider.Radius = AgentRadius;
            collider.Height = AgentHeight;
            // The agent's position is at its feet, so the capsule's centre is raised by 1.8 / 2 =
            // 0.9 to cover the body from y = 0 to y = 1.8.
            collider.Center = {0.0f, AgentHeight / 2, 0.0f};
            collider.IsTrigger = true;
            collider.Body = enemy.Body;
            collider.Layer = EnemyLayer;
            collider.UserData = reinterpret_cast<std::uintptr_t>(&enemy);
            _world->CreateCollider(collider);
        }
    }

    static nav::CrowdSettings CrowdSettingsFor(int agents) {
        nav::CrowdSettings settings;
        settings.MaxAgents = agents;
        settings.MaxAgentRadius = AgentRadius;
        return settings;
    }

    // Leaves two pairs that matter, ball against wall and ball against enemy. Enemies ignore walls
    // and each other, because navigation keeps them apart, and balls ignore each other since their
    // own layer is switched off in the second line. The pair of ball and wall keeps the setting it
    // already had.
    static void ConfigureLayers(physics::PhysicsWorld& world) {
        for (int layer = 0; layer < physics::LayerCount; ++layer) {
            world.SetLayerCollision(EnemyLayer, layer, layer == BallLayer);
            if (layer != WallLayer && layer != EnemyLayer) world.SetLayerCollision(BallLayer, layer, false);
        }
    }

    static glm::vec3 BallStart(Spawner& s) {
        return {s.Uniform(-5.0f, 5.0f), BallRadius, s.Uniform(4.0f, 36.0f)};
    }
    // A random direction in the ground plane at a constant speed: 12² × (cos² + sin²) = 144, so
    // each launch starts at 12 units per second whatever the angle.
    static glm::vec3 BallVelocity(Spawner& s) {
        const float angle = s.Uniform(0.0f, 6.2831853f);
        return {BallSpeed * std::cos(angle), 0.0f, BallSpeed * std::sin(angle)};
    }

    // What the game does around the measured parts: respawn arrived enemies, relaunch slow balls.
    void Game() {
        // Warping keeps the agent's handle, so its pairing with the body needs no update. A new
        // destination is drawn after the move, and the record is refreshed at once instead of
        // waiting for the next Navigation.
        for (std::size_t i = 0; i < _agents.size(); ++i) {
            if (_enemies[i].Position.z >= ArrivalZ) continue;
            _crowd.Warp(_agents[i], _spawner.FarEnd());
            _crowd.SetDestination(_agents[i], _spawner.Target());
            _enemies[i].Position = _crowd.GetPosition(_agents[i]);
        }
        for (SceneObject& ball : _balls)
            KeepBallMoving(ball);
    }

    void Navigation() {
        _crowd.Update(FrameDt);
        for (std::size_t i = 0; i < _agents.size(); ++i)
            _enemies[i].Position = _crowd.GetPosition(_agents[i]); // the agent moves its object
    }

    // Enemy poses are pushed before each step so that the step sees where navigation put them.
    // Events are read straight after the step that made them, before another step in the same
    // frame could follow. Only balls are copied back, since an enemy's position belongs to the
    // crowd.
    void Physics() {
        _accumulator += FrameDt;
        while (_accumulator >= FixedStep) {
            _accumulator -= FixedStep;
            for (const SceneObject& enemy : _enemies)
                _world->SetPose(enemy.Body, enemy.Position, enemy.Rotation);
            _world->Step();
            for (const physics::ContactEvent& event : _world->GetEvents()) {
                // Reverses the cast made when the colliders were created. It holds because each
                // collider in this scene, static ones included, was given a SceneObject pointer as
                // user data; a collider without one would be dereferenced as null here.
                auto& a = *reinterpret_cast<SceneObject*>(_world->GetUserData(event.A));
                auto& b = *reinterpret_cast<SceneObject*>(_world->GetUserData(event.B));
                if (event.Kind == physics::ContactKind::TriggerEnter) {
                    a.OnTriggerEnter(b);
                    b.OnTriggerEnter(a);
                } else {
                    a.OnCollisionEnter(b, event);
                    b.OnCollisionEnter(a, event);
                }
            }
            for (SceneObject& ball : _balls) {
                ball.Position = _world->GetPosition(ball.Body);
                ball.Rotation = _world->GetRotation(ball.Body);
            }
        }
    }

    // Balls that lost their speed (or left the field) are relaunched, as the game keeps shooting.
    void KeepBallMoving(SceneObject& ball) {
        // Compares squared speed, so 4.0 means 2 units per second against a launch speed of 12.
        // The height comes from the record copied after the last step; before the first step it is
        // still 0, which passes the test and leaves a fresh ball alone.
        const glm::vec3 v = _world->GetVelocity(ball.Body);
        if (glm::dot(v, v) > 4.0f && ball.Position.y > -1.0f) return;
        _world->SetPosition(ball.Body, BallStart(_spawner));
        _world->SetVelocity(ball.Body, BallVelocity(_spawner));
    }

    void Frame(double& nav, double& phys) { TimedFrame(*this, nav, phys); }

    // Sums the enemy side alone, because a contact between a ball and an enemy raises the counter
    // of both objects and would otherwise count twice. The counters run from construction, so the
    // warm-up frames are included.
    int TriggerEnters() const {
        int count = 0;
        for (const SceneObject& e : _enemies)
            count += e.TriggerEnters;
        return count;
    }

private:
    Spawner _spawner;
    // Must stay declared before _crowd, which is built from it: members are constructed in this
    // order and destroyed in reverse, so the crowd goes before the surface it refers to.
    nav::NavSurface _surface;
    nav::Crowd _crowd;
    std::unique_ptr<physics::PhysicsWorld> _world;
    std::vector<std::unique_ptr<SceneObject>> _statics;
    std::vector<SceneObject> _balls;
    std::vector<SceneObject> _enemies;
    std::vector<nav::AgentHandle> _agents;
    float _accumulator = 0.0f;
};

// ---- bare: Bullet and DetourCrowd alone ----------------------------------------------------

class BareScene {
public:
    // Sets up the same field, balls and walkers directly on the libraries. Only the navigation
    // mesh comes from the platform's surface class; stepping and crowd updates call Bullet and
    // Detour without a layer between.
    explicit BareScene(int agents) : _surface(SurfaceSettings()) {
        _surface.Build(SurfaceInput());
        _dispatcher = std::make_unique<btCollisionDispatcher>(&_configuration);
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), &_broadphase, &_solver,
                                                           &_configuration);
        _world->setGravity(btVector3(0, -9.81f, 0));

        // Bullet tests a pair only if each object's group is in the other's mask. Walls therefore
        // have to name the ball layer here and balls have to name the wall layer below; dropping
        // either side removes the contact.
        const int wallMask = (1 << WallLayer) | (1 << BallLayer);
        auto addStatic = [&](const Box& b) {
            auto& shape = _shapes.emplace_back(
                std::make_unique<btBoxShape>(btVector3(b.Size.x, b.Size.y, b.Size.z) * 0.5f));
            auto& object = _statics.emplace_back(std::make_unique<btCollisionObject>());
            object->setCollisionShape(shape.get());
            object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.Center.x, b.Center.y, b.Center.z)));
            // Bullet multiplies the two bodies' restitution and friction, so both the wall and the
            // ball need restitution 1 for a full bounce (1 × 1), and the default of 0 on either
            // side would stop the ball dead.
            object->setRestitution(1.0f);
            object->setFriction(0.0f);
            _world->addCollisionObject(object.get(), 1 << WallLayer, wallMask);
        };
        addStatic(Floor);
        for (const Box& b : Walls())
            addStatic(b);
        for (const Box& b : Obstacles())
            addStatic(b);

        _ballShape = std::make_unique<btSphereShape>(BallRadius);
        btVector3 inertia(0, 0, 0);
        // Fills in the inertia of a solid sphere of mass 1: 0.4 × 1 × 0.25² = 0.025 on each axis.
        // The shape and this value are shared by the 35 balls.
        _ballShape->calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < BallCount; ++i) {
            const glm::vec3 p = FullScene::BallStart(_spawner);
            const glm::vec3 v = FullScene::BallVelocity(_spawner);
            auto& motion = _motions.emplace_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion.get(), _ballShape.get(), inertia);
            info.m_restitution = 1.0f;
            info.m_friction = 0.0f;
            auto& ball = _balls.emplace_back(std::make_unique<btRigidBody>(info));
            ball->setLinearVelocity(btVector3(v.x, v.y, v.z));
            // Bullet sweeps a body only when it moves farther in one step than this threshold. At
            // launch speed a ball covers 12 × 0.02 = 0.24, just under 0.25, so the sweep starts
            // only for faster motion. The swept sphere is 0.2, smaller than the ball itself, so
            // that touching the floor is less likely to count as a hit.
            ball->setCcdMotionThreshold(BallRadius);
            ball->setCcdSweptSphereRadius(0.8f * BallRadius);
            _world->addRigidBody(ball.get(), 1 << BallLayer, (1 << WallLayer) | (1 << EnemyLayer));
        }

        _crowd.reset(dtAllocCrowd());
        _crowd->init(agents, AgentRadius, _surface.GetNavMesh());
        // Copies the current set, changes four fields and writes it back, so the remaining fields
        // keep Detour's defaults. Agents use set 0 because the parameter struct below starts
        // zeroed and its avoidance type is left at 0.
        dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        _crowd->setObstacleAvoidanceParams(0, &avoidance);
        _params = dtCrowdAgentParams{};
        _params.radius = AgentRadius;
        _params.height = AgentHeight;
        _params.maxAcceleration = 8.0f;
        _params.maxSpeed = AgentSpeed;
        // Both ranges grow with the radius: 0.4 × 12 = 4.8 units for neighbours and walls, and 0.4
        // × 30 = 12 units for shortening the path.
        _params.collisionQueryRange = AgentRadius * 12.0f;
        _params.pathOptimizationRange = AgentRadius * 30.0f;
        _params.separationWeight = 2.0f;
        _params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                              DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

        // The capsule's centre stands half its height above the agent's feet.
        _capsule = std::make_unique<btCapsuleShape>(AgentRadius, AgentHeight - 2 * AgentRadius);
        _slots.resize(static_cast<std::size_t>(agents));
        for (int i = 0; i < agents; ++i) {
            _slots[static_cast<std::size_t>(i)] = AddAgent(_spawner.Anywhere());
            // addAgent may shift the requested point onto the mesh, so the body is placed from
            // npos and not from the drawn position. That way body and agent agree before the first
            // step.
            const dtCrowdAgent* agent = _crowd->getAgent(_slots[static_cast<std::size_t>(i)]);
            auto& motion = _motions.emplace_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(),
                            btVector3(agent->npos[0], agent->npos[1] + AgentHeight / 2, agent->npos[2]))));
            // Mass 0 suits a kinematic body: forces do not move it, and its pose comes from the
            // motion state that Physics rewrites before each step.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, motion.get(), _capsule.get());
            auto& body = _enemies.emplace_back(std::make_unique<btRigidBody>(info));
            // The two flags together make a trigger: the body follows its motion state, and
            // overlaps with balls are still found, but the solver does not push the ball away.
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet does not read the motion state of a sleeping kinematic body, so a walker that
            // stood still long enough would stop following its agent without this.
            body->setActivationState(DISABLE_DEACTIVATION);
            _world->addRigidBody(body.get(), 1 << EnemyLayer, 1 << BallLayer);
        }
    }

    // The bodies are declared after _world and would be destroyed before it, while the world still
    // lists them. Taking them out first keeps the world's own destructor from touching freed
    // objects.
    ~BareScene() {
        for (auto& body : _enemies)
            _world->removeRigidBody(body.get());
        for (auto& body : _balls)
            _world->removeRigidBody(body.get());
        for (auto& object : _statics)
            _world->removeCollisionObject(object.get());
    }

    // Used for the first placement and for respawning. The target has to be given as a polygon and
    // a point on it; if none lies within the search extents, ref stays 0, the request is refused
    // and the agent has nowhere to walk. The returned slot is needed to reach the agent again.
    int AddAgent(glm::vec3 position) {
        const float p[3] = {position.x, position.y, position.z};
        const int slot = _crowd->addAgent(p, &_params);
        const glm::vec3 target = _spawner.Target();
        const float t[3] = {target.x, target.y, target.z};
        dtPolyRef ref = 0;
        float nearest[3];
        _crowd->getNavMeshQuery()->findNearestPoly(t, _crowd->getQueryHalfExtents(), _crowd->getFilter(0),
                                                   &ref, nearest);
        _crowd->requestMoveTarget(slot, ref, nearest);
        return slot;
    }

    void Game() {
        for (int& slot : _slots) {
            if (_crowd->getAgent(slot)->npos[2] < ArrivalZ) {
                // The crowd was created for exactly N agents, so the old one must leave before the
                // new one can be added; in the other order addAgent would find no room and return
                // -1. The new slot is written back through the reference, which keeps _slots[i]
                // paired with _enemies[i].
                _crowd->removeAgent(slot);
                slot = AddAgent(_spawner.FarEnd());
            }
        }
        for (auto& ball : _balls)
            KeepBallMoving(*ball);
    }

    void Navigation() { _crowd->update(FrameDt, nullptr); }

    void Physics() {
        _accumulator += FrameDt;
        while (_accumulator >= FixedStep) {
            _accumulator -= FixedStep;
            for (std::size_t i = 0; i < _slots.size(); ++i) {
                const float* p = _crowd->getAgent(_slots[i])->npos;
                // Moves a kinematic body the way Bullet expects: it reads the motion state during
                // the step and derives the body's velocity from the change. The feet position is
                // lifted by 0.9 to the capsule's centre.
                _enemies[i]->getMotionState()->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + AgentHeight / 2, p[2])));
            }
            // With zero substeps Bullet does no time keeping of its own and advances once by the
            // given length. The accumulator above already splits time into fixed steps, and a
            // second one inside would compete with it.
            _world->stepSimulation(FixedStep, 0);
        }
    }

    void Frame(double& nav, double& phys) { TimedFrame(*this, nav, phys); }

    // Bullet holds the pose in the body, in its interpolation copy and in the motion state, so a
    // relaunch writes the three of them; otherwise the old pose could come back through one of the
    // others. A ball slow enough to be relaunched may be asleep, and a sleeping body ignores its
    // new velocity until activated.
    void KeepBallMoving(btRigidBody& ball) {
        if (ball.getLinearVelocity().length2() > 4.0f && ball.getWorldTransform().getOrigin().y() > -1.0f)
            return;
        const glm::vec3 p = FullScene::BallStart(_spawner);
        const glm::vec3 v = FullScene::BallVelocity(_spawner);
        const btTransform pose(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        ball.setWorldTransform(pose);
        ball.setInterpolationWorldTransform(pose);
        ball.getMotionState()->setWorldTransform(pose);
        ball.setLinearVelocity(btVector3(v.x, v.y, v.z));
        ball.activate(true);
    }

private:
    // The crowd comes from Detour's allocator through dtAllocCrowd, so it must be returned through
    // dtFreeCrowd; a plain delete would bypass that allocator.
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    Spawner _spawner;
    nav::NavSurface _surface;
    btDefaultCollisionConfiguration _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    // Shapes and motion states are held by raw pointer inside the bodies. They are declared before
    // the body vectors and so outlive them on destruction.
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::unique_ptr<btSphereShape> _ballShape;
    // Bullet takes the height between the two cap centres, not the total: 1.8 - 2 × 0.4 = 1.0,
    // which with both caps gives back a capsule 1.8 high.
    std::unique_ptr<btCapsuleShape> _capsule;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    std::vector<std::unique_ptr<btRigidBody>> _balls;
    std::vector<std::unique_ptr<btRigidBody>> _enemies;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    dtCrowdAgentParams _params{};
    std::vector<int> _slots;
    float _accumulator = 0.0f;
};

// ---- full: scene objects and components in the engine's frame ------------------------------

Spawner* gSpawner = nullptr; // the engine scene's shared generator, read by its components

// An enemy that reached the launcher end walks again from the far end.
class BenchWalker final : public platform::scene::Component {
public:
    // Moves the object through its transform and then asks for a new path, so the destination is
    // set when the walker already stands at the far end. Most frames end at the first test.
    void Update() override {
        if (GetTransform().GetPosition().z >= ArrivalZ) return;
        GetTransform().SetPosition(gSpawner->FarEnd());
        _agent->SetDestination(gSpawner->Target());
    }
    // Needs a NavMeshAgent on the same object, since the pointer is used without a test, and
    // gSpawner must already be set. EngineScene provides both for each enemy it describes.
    void Start() override {
        _agent = TryGetComponent<nav::NavMeshAgent>();
        _agent->SetDestination(gSpawner->Target());
    }
    void OnTriggerEnter(physics::Collider&) override { ++Enters; }
    int Enters = 0;

private:
    nav::NavMeshAgent* _agent = nullptr;
};

// A ball that lost its speed (or left the field) is launched again.
class BenchBall final : public platform::scene::Component {
public:
    void Start() override {
        _body = TryGetComponent<physics::Rigidbody>();
        _body->SetVelocity(FullSceneBallVelocity());
    }
    // Runs on the fixed step, unlike the other two scenes, which test their balls once per frame.
    // The thresholds are the same: relaunch at 2 units per second or less, or at one unit or more
    // below the floor.
    void FixedUpdate() override {
        const glm::vec3 v = _body->GetVelocity();
        if (glm::dot(v, v) > 4.0f && GetTransform().GetPosition().y > -1.0f) return;
        GetTransform().SetPosition(
            {gSpawner->Uniform(-5.0f, 5.0f), BallRadius, gSpawner->Uniform(4.0f, 36.0f)});
        _body->SetVelocity(FullSceneBallVelocity());
    }
    static glm::vec3 FullSceneBallVelocity() {
        const float angle = gSpawner->Uniform(0.0f, 6.2831853f);
        return {BallSpeed * std::cos(angle), 0.0f, BallSpeed * std::sin(angle)};
    }

private:
    physics::Rigidbody* _body = nullptr;
};

// Brackets the subsystems' hooks to time them: added first and last around them.
class Probe final : public platform::app::ISubsystem {
public:
    // A null opening pointer makes this the probe that starts the clock, and its totals are then
    // unused. The closing one needs the opening probe and both totals, which must outlive it.
    Probe(Probe* opening, double* physics, double* navigation)
        : _opening(opening), _physics(physics), _navigation(navigation) {}
    // Fixed-step time is booked as physics and late-frame time as navigation. Whatever either
    // subsystem does in the bracketed hook lands in that total, whichever of the two does the
    // work.
    void FixedStep(float) override { Mark(_physics); }
    void LateFrame(float) override { Mark(_navigation); }
    Clock::time_point Start;

private:
    // The opening probe turns counting on before it reads the clock, and the closing one reads the
    // clock before turning counting off. The closing one adds instead of assigning because a frame
    // can hold more than one fixed step.
    void Mark(double* total) {
        if (!_opening) {
            gCounting = true;
            Start = Clock::now();
            return;
        }
        *total += Micros(_opening->Start, Clock::now());
        gCounting = false;
    }
    Probe* _opening;
    double* _physics;
    double* _navigation;
};

// Describes the scene as JSON and lets the engine build and run it, so the timed work passes
// through the real components. There is no Game method: respawning and relaunching are done by
// BenchWalker and BenchBall, and the timing comes from the two probes instead of TimedFrame.
class EngineScene {
public:
    explicit EngineScene(int agents) {
        // Set before the scene exists because the components read it from their Start and update
        // methods. The type names registered next must match the "type" strings in the JSON below,
        // so registration has to come before BuildScene.
        gSpawner = &_spawner;
        _engine.GetTypes().RegisterComponent<BenchWalker>("BenchWalker");
        _engine.GetTypes().RegisterComponent<BenchBall>("BenchBall");
        physics::RegisterPhysicsTypes(_engine.GetTypes());
        nav::RegisterNavTypes(_engine.GetTypes());
        // The order of these four AddSubsystem calls is what makes the timing right: the opening
        // probe, physics, navigation, the closing probe. A subsystem added outside the pair would
        // not be measured.
        Probe& opening = _engine.AddSubsystem(std::make_unique<Probe>(nullptr, nullptr, nullptr));
        physics::PhysicsSettings settings;
        settings.ExpectedContactPairs = 2048;
        auto& physics = _engine.AddSubsystem(std::make_unique<physics::PhysicsSystem>(settings));
        nav::CrowdSettings crowd;
        crowd.MaxAgents = agents;
        crowd.MaxAgentRadius = AgentRadius;
        _engine.AddSubsystem(std::make_unique<nav::NavigationSystem>(crowd));
        _engine.AddSubsystem(std::make_unique<Probe>(&opening, &_physicsTime, &_navigationTime));
        // The same pairs as in ConfigureLayers, except that this scene puts the floor on layer 0
        // and the walls and obstacles on layer 1. Balls therefore keep both of those layers, where
        // the other version keeps layer 0 alone.
        for (int layer = 0; layer < physics::LayerCount; ++layer) {
            physics.GetWorld().SetLayerCollision(EnemyLayer, layer, layer == BallLayer);
            if (layer > 1 && layer != EnemyLayer)
                physics.GetWorld().SetLayerCollision(BallLayer, layer, false);
        }

        using nlohmann::json;
        json objects = json::array();
        // The box's size goes in as the transform's scale, and the collider is given no size of
        // its own.
        auto box = [&](const char* name, const Box& b, int layer) {
            objects.push_back(
                {{"name", name},
                 {"layer", layer},
                 {"transform",
                  {{"position", {b.Center.x, b.Center.y, b.Center.z}},
                   {"scale", {b.Size.x, b.Size.y, b.Size.z}}}},
                 {"components", {{{"type", "BoxCollider"}, {"bounciness", 1.0}, {"friction", 0.0}}}}});
        };
        box("Floor", Floor, 0);
        for (const Box& b : Walls())
            box("Wall", b, 1);
        for (const Box& b : Obstacles())
            box("Obstacle", b, 1);
        objects.push_back({{"name", "Surface"},
                           {"components",
                            {{{"type", "NavMeshSurface"},
                              {"agentRadius", AgentRadius},
                              {"agentHeight", AgentHeight},
                              {"cellSize", 0.2},
                              {"obstacleLayers", 2}}}}});
        // Only the start position is drawn here; the launch velocity is drawn later in
        // BenchBall::Start. The generator is thus used in a different order than in the other two
        // scenes, and the starting layout of the enemies differs from theirs.
        for (int i = 0; i < BallCount; ++i) {
            const glm::vec3 p = FullScene::BallStart(_spawner);
            objects.push_back({{"name", "Ball"},
                               {"layer", BallLayer},
                               {"transform", {{"position", {p.x, p.y, p.z}}}},
                               {"components",
                                {{{"type", "Rigidbody"}},
                                 {{"type", "SphereCollider"},
                                  {"radius", BallRadius},
                                  {"bounciness", 1.0},
                                  {"friction", 0.0}},
                                 {{"type", "BenchBall"}}}}});
        }
        for (int i = 0; i < agents; ++i) {
            const glm::vec3 p = _spawner.Anywhere();
            objects.push_back({{"name", "Enemy"},
                               {"layer", EnemyLayer},
                               {"transform", {{"position", {p.x, p.y, p.z}}}},
                               {"components",
                                {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                 {{"type", "CapsuleCollider"},
                                  {"radius", AgentRadius},
                                  {"height", AgentHeight},
                                  {"center", {0.0, AgentHeight / 2, 0.0}},
                                  {"isTrigger", true}},
                                 {{"type", "NavMeshAgent"},
                                  {"radius", AgentRadius},
                                  {"height", AgentHeight},
                                  {"speed", AgentSpeed}},
                                 {{"type", "BenchWalker"}}}}});
        }
        platform::scene::SceneSettings sceneSettings;
        sceneSettings.Name = "bench";
        _scene = &_engine.GetScenes().BuildScene(json{{"objects", objects}}, sceneSettings);
        // The mesh is built once, after the objects it is made from exist and before the first
        // frame runs.
        _scene->TryFindRoot("Surface")->GetComponent<nav::NavMeshSurface>().BuildNavMesh();
    }

    // The totals are cleared first because the closing probe adds to them. A frame in which no
    // fixed step falls due reports zero physics time.
    void Frame(double& nav, double& phys) {
        _physicsTime = 0.0;
        _navigationTime = 0.0;
        _engine.Step(FrameDt);
        nav = _navigationTime;
        phys = _physicsTime;
    }

    int TriggerEnters() const {
        int count = 0;
        for (const platform::scene::GameObject* root : _scene->GetRootObjects())
            if (const auto* walker = root->TryGetComponent<BenchWalker>()) count += walker->Enters;
        return count;
    }

private:
    // Declared before the engine so that it is destroyed after it, since the engine's components
    // draw from it through gSpawner.
    Spawner _spawner;
    platform::app::Engine _engine;
    platform::scene::Scene* _scene = nullptr;
    double _physicsTime = 0.0;
    double _navigationTime = 0.0;
};

// One frame of a scene whose parts are called directly: the game's own work, then the measured parts.
template <typename Scene>
void TimedFrame(Scene& scene, double& nav, double& phys) {
    // Runs before counting and the clock start, so respawns and relaunches are neither timed nor
    // counted. The middle time stamp ends navigation and begins physics, which leaves no gap
    // between the two.
    scene.Game();
    gCounting = true;
    const auto t0 = Clock::now();
    scene.Navigation();
    const auto t1 = Clock::now();
    scene.Physics();
    const auto t2 = Clock::now();
    gCounting = false;
    nav = Micros(t0, t1);
    phys = Micros(t1, t2);
}

// ---- running and reporting -----------------------------------------------------------------

std::map<std::string, FrameTimes> gResults;

// Runs one scene from construction to stored result. The scene is built and warmed up outside the
// benchmark loop, and one loop iteration is one frame. Results are kept in gResults because the
// closing table needs medians over single frames, which the library's own report does not give.
template <typename Scene>
void RunScene(benchmark::State& state, const char* name) {
    const int agents = static_cast<int>(state.range(0));
    Scene scene(agents);
    double nav = 0.0;
    double phys = 0.0;
    for (int i = 0; i < WarmupFrames; ++i)
        scene.Frame(nav, phys);
    FrameTimes times;
    // Room for the whole run is taken up front, so storing a result does not reallocate between
    // measured frames.
    times.Nav.reserve(MeasuredFrames);
    times.Physics.reserve(MeasuredFrames);
    gAllocations = 0;
    for (auto _ : state) {
        scene.Frame(nav, phys);
        times.Nav.push_back(nav);
        times.Physics.push_back(phys);
        // The library expects seconds. It then reports navigation plus physics alone, leaving out
        // the Game work and the rest of the engine's frame.
        state.SetIterationTime((nav + phys) * 1e-6);
    }
    times.Allocations = gAllocations;
    // BareScene gathers no events and has no such method, so this branch is dropped at compile
    // time for it.
    if constexpr (requires { scene.TriggerEnters(); })
        state.counters["trigger_enters"] = scene.TriggerEnters();
    state.counters["allocs"] = static_cast<double>(times.Allocations);
    // The key, such as "full/500", is split again at the slash in main and looked up there by its
    // exact text. A repeated run of the same benchmark replaces the earlier result.
    gResults[std::string(name) + "/" + std::to_string(agents)] = std::move(times);
}

// Takes its own copy because nth_element reorders the values. The rank is rounded to the nearest
// index without interpolation: for 600 frames the median is index 300 (0.5 × 599 + 0.5) and p95 is
// index 569 (569.55 cut down). The fraction must lie between 0 and 1.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// Adds frame by frame, so a percentile of the result describes whole frames. Adding the two
// percentiles would be wrong, as navigation and physics need not peak in the same frame.
std::vector<double> Sum(const FrameTimes& t) {
    std::vector<double> total(t.Nav.size());
    for (std::size_t i = 0; i < total.size(); ++i)
        total[i] = t.Nav[i] + t.Physics[i];
    return total;
}

} // namespace

static void BM_World(benchmark::State& state) {
    RunScene<FullScene>(state, "world");
}
static void BM_Full(benchmark::State& state) {
    RunScene<EngineScene>(state, "full");
}
static void BM_Bare(benchmark::State& state) {
    RunScene<BareScene>(state, "bare");
}
// The iteration count is fixed so the library does not choose one itself: each run covers the same
// stretch of simulated time and fills exactly the reserved space. Manual time makes the library
// use the value from SetIterationTime.
BENCHMARK(BM_Full)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(MeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_World)->Arg(500)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(MeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The transform work of 500 walking enemies in one frame, as the engine's agents, bodies and
// renderer do it on a pooled enemy (root, model, rig, body): the agent moves the root, physics
// reads its world pose, the renderer reads the body's world matrix. Shows what caching world
// matrices saves against rebuilding the parent chain on every read and write.
static void BM_TransformChain(benchmark::State& state) {
    // The engine supplies the scene but is never stepped; the loop calls the transforms directly.
    platform::app::Engine engine;
    platform::scene::Scene& scene = engine.GetScenes().CreateScene("Transforms");
    struct Enemy {
        platform::scene::Transform* Root;
        platform::scene::Transform* Body;
    };
    std::vector<Enemy> enemies;
    platform::scene::Transform& pool = scene.CreateObject("RootEnemyPool").GetTransform();
    for (int i = 0; i < 500; ++i) {
        platform::scene::Transform& root = scene.CreateObject("Enemy").GetTransform();
        root.SetParent(&pool, false);
        platform::scene::Transform* parent = &root;
        // Each new object becomes the parent of the next, so after the loop parent points at
        // "Body", three levels under the root. The 0.1 offsets add up to 0.3 above it.
        for (const char* name : {"Model", "Rig", "Body"}) {
            platform::scene::Transform& child = scene.CreateObject(name).GetTransform();
            child.SetParent(parent, false);
            child.SetLocalPosition({0.0f, 0.1f, 0.0f});
            parent = &child;
        }
        // Places the enemies in rows of ten: the last one, i = 499, stands at x = 9, z = 49.
        root.SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)});
        enemies.push_back({&root, parent});
    }
    float sum = 0.0f;
    for (auto _ : state) {
        for (const Enemy& e : enemies) {
            const glm::vec3 p = e.Root->GetPosition();
            // The position really changes on each pass, so a cached matrix is out of date when the
            // reads below ask for it, and their cost includes bringing it up to date.
            e.Root->SetPosition(p + glm::vec3(0.0f, 0.0f, 0.001f));
            sum += e.Root->GetPosition().z + e.Root->GetRotation().w;
            {
                const glm::mat4 m = e.Body->GetLocalToWorldMatrix();
                // Matrices are stored by column, so m[3][1] is the y of the translation, about 0.3
                // here. Adding it to the sum, which is handed to DoNotOptimize at the end, keeps
                // the compiler from dropping the reads.
                sum += m[3][1];
            }
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TransformChain)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Installed before any benchmark creates a library object. A block obtained from a library's
    // default allocator and released through these hooks would not match.
    btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree);
    dtAllocSetCustom(&CountingDetourAlloc, &std::free);
    rcAllocSetCustom(&CountingRecastAlloc, &std::free);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\nper frame, microseconds (%d frames after %d warm-up frames; physics includes event delivery)\n",
        MeasuredFrames, WarmupFrames);
    std::printf("%-6s %5s %9s %9s %9s %9s %9s %9s %7s\n", "scene", "N", "nav_p50", "nav_p95", "phys_p50",
                "phys_p95", "all_p50", "all_p95", "allocs");
    // The map is ordered by key text, so the rows come out as bare, full, world and, within each,
    // 100, 250, 500. Benchmarks left out by a filter have no entry and no row.
    for (const auto& [key, t] : gResults) {
        const auto slash = key.find('/');
        std::printf("%-6s %5s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7ld\n", key.substr(0, slash).c_str(),
                    key.substr(slash + 1).c_str(), Percentile(t.Nav, 0.5), Percentile(t.Nav, 0.95),
                    Percentile(t.Physics, 0.5), Percentile(t.Physics, 0.95), Percentile(Sum(t), 0.5),
                    Percentile(Sum(t), 0.95), t.Allocations);
    }
    const auto full = gResults.find("full/500");
    const auto bare = gResults.find("bare/500");
    // A filtered run may lack one of the two scenes, and then no ratio is printed. Both medians
    // are taken over whole frames, navigation plus physics.
    if (full != gResults.end() && bare != gResults.end())
        std::printf("ratio %.3f\n", Percentile(Sum(full->second), 0.5) / Percentile(Sum(bare->second), 0.5));
    return 0;
}
