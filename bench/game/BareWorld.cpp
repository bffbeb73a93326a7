#include "BareWorld.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bench {

namespace {

using BareClock = std::chrono::steady_clock;
constexpr float BareFrameDt = 1.0f / 60.0f;
constexpr float FixedStep = 0.02f;
// User indices of the bare objects, so a contact tells a ball from an enemy.
constexpr int BallKind = 1;
constexpr int EnemyKind = 2;
constexpr int WallKind = 3;

double BareMicros(BareClock::time_point a, BareClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The game's glue gives every body continuous collision from its size; the same balls do the same here.
void SetContinuousCollision(btRigidBody& body) {
    btVector3 min, max;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    const float extent = size[size.minAxis()];
    body.setCcdMotionThreshold(0.5f * extent);
    body.setCcdSweptSphereRadius(0.4f * extent);
}

float MaxOf(const glm::vec3& v) {
    return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}

} // namespace

void BareWorld::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

BareWorld::BareWorld(platform::app::Engine& engine, const BareRound& round, BareSettings settings)
    : _round(round) {
    using namespace platform;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    const physics::PhysicsWorld* gameWorld = nullptr;
    if (auto* ps = engine.TryGetSubsystem<physics::PhysicsSystem>()) gameWorld = &ps->GetWorld();
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(btVector3(0, -9.81f, 0));

    auto* nav = engine.TryGetSubsystem<nav::NavigationSystem>();
    dtCrowd* game = nav ? nav->GetCrowd().GetDetourCrowd() : nullptr;
    if (game) {
        dtNavMesh* mesh = nav->GetSurface().GetNavMesh();
        if (settings == BareSettings::LibraryDefaults) {
            // The same field and agents, but the surface's default voxels.
            for (scene::Scene* s : engine.GetScenes().GetLoadedScenes())
                for (scene::GameObject* root : s->GetRootObjects())
                    if (auto* surface = root->TryGetComponent<nav::NavMeshSurface>();
                        surface && !_ownSurface) {
                        nav::NavSurfaceSettings defaults;
                        const nav::NavSurfaceSettings& used = nav->GetSurface().GetSettings();
                        defaults.AgentRadius = used.AgentRadius;
                        defaults.AgentHeight = used.AgentHeight;
                        defaults.MaxClimb = used.MaxClimb;
                        defaults.MaxSlope = used.MaxSlope;
                        _ownSurface = std::make_unique<nav::NavSurface>(defaults);
                        _ownSurface->Build(surface->CollectGeometry());
                        mesh = _ownSurface->GetNavMesh();
                    }
        }
        _crowd.reset(dtAllocCrowd());
        _crowd->init(nav::CrowdSettings{}.MaxAgents, nav::CrowdSettings{}.MaxAgentRadius, mesh);
        if (settings == BareSettings::Game)
            for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
                _crowd->setObstacleAvoidanceParams(i, game->getObstacleAvoidanceParams(i));
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            *_crowd->getEditableFilter(i) = *game->getFilter(i);
    }

    std::vector<scene::GameObject*> objects;
    auto collect = [&](scene::GameObject& o, auto& self) -> void {
        objects.push_back(&o);
        for (scene::Transform* c : o.GetTransform().GetChildren())
            self(c->GetGameObject(), self);
    };
    for (scene::Scene* s : engine.GetScenes().GetLoadedScenes())
        for (scene::GameObject* root : s->GetRootObjects())
            collect(*root, collect);

    // The game's layer matrix, as collision groups: pairs the game never makes are not made here.
    auto maskOf = [&](int layer) {
        int mask = 0;
        for (int b = 0; b < physics::LayerCount; ++b)
            if (!gameWorld || gameWorld->GetLayerCollision(layer, b)) mask |= 1 << b;
        return mask;
    };
    auto addObject = [&](std::unique_ptr<btCollisionShape> shape, const physics::Collider& collider,
                         const glm::vec3& center) -> btCollisionObject* {
        auto& object = _objects.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(Bt(collider.GetTransform().GetRotation()), Bt(center)));
        object->setRestitution(collider.GetBounciness());
        object->setFriction(collider.GetFriction());
        if (collider.IsTrigger())
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // A wall's trigger counts the ricochets of the balls passing into it.
        if (collider.IsTrigger() && collider.GetGameObject().GetTag() == "Wall")
            object->setUserIndex(WallKind);
        const int layer = collider.GetGameObject().GetLayer();
        _world->addCollisionObject(object.get(), 1 << layer, maskOf(layer));
        _shapes.push_back(std::move(shape));
        return object.get();
    };
    auto makeShape = [](const physics::Collider& c) -> std::unique_ptr<btCollisionShape> {
        const glm::vec3 scale = c.GetTransform().GetLossyScale();
        if (auto* box = dynamic_cast<const physics::BoxCollider*>(&c))
            return std::make_unique<btBoxShape>(Bt(glm::abs(box->GetSize() * scale) * 0.5f));
        if (auto* sphere = dynamic_cast<const physics::SphereCollider*>(&c))
            return std::make_unique<btSphereShape>(sphere->GetRadius() * MaxOf(scale));
        if (auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(&c))
            return std::make_unique<btCapsuleShape>(
                capsule->GetRadius(), std::max(0.0f, capsule->GetHeight() - 2 * capsule->GetRadius()));
        return nullptr;
    };

    bool haveParams = false;
    for (scene::GameObject* o : objects) {
        auto* body = o->TryGetComponent<physics::Rigidbody>();
        auto* agent = o->TryGetComponent<nav::NavMeshAgent>();
        if (agent && body && body->TryGetCollider() && _crowd) {
            // An enemy, wherever the game has it now: walking, dying or in the pool.
            if (static_cast<int>(_enemies.size()) >= _round.Enemies) continue;
            physics::Collider& c = *body->TryGetCollider();
            std::unique_ptr<btCollisionShape> shape = makeShape(c);
            if (!shape) continue;
            const glm::vec3 center = c.GetTransform().TransformPoint(c.GetCenter());
            auto& motion = _motions.emplace_back(
                std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), Bt(center))));
            btRigidBody::btRigidBodyConstructionInfo info(body->GetMass(), motion.get(), shape.get());
            info.m_restitution = c.GetBounciness();
            info.m_friction = c.GetFriction();
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setUserIndex(EnemyKind);
            SetContinuousCollision(*rigid);
            rigid->setUserIndex2(static_cast<int>(_enemies.size()));
            _enemyGroup = 1 << o->GetLayer();
            _enemyMask = maskOf(o->GetLayer());
            Enemy& enemy = _enemies.emplace_back();
            enemy.Body = rigid.get();
            enemy.Lift = c.GetCenter().y;
            MakeKinematic(*rigid);
            const bool walking = agent->IsActiveAndEnabled() && !agent->GetHandle().IsNull();
            const bool dying = !walking && o->IsActiveInHierarchy() && !body->IsKinematic();
            if (walking) {
                const glm::vec3 feet = nav->GetCrowd().GetPosition(agent->GetHandle());
                for (int i = 0; i < game->getAgentCount(); ++i) {
                    const dtCrowdAgent* a = game->getAgent(i);
                    if (!a->active || std::abs(a->npos[0] - feet.x) > 1e-4f ||
                        std::abs(a->npos[2] - feet.z) > 1e-4f)
                        continue;
                    if (!haveParams) {
                        _agentParams = a->params;
                        haveParams = true;
                    }
                    const float p[3] = {feet.x, feet.y, feet.z};
                    enemy.Slot = _crowd->addAgent(p, &a->params);
                    if (enemy.Slot >= 0 && a->targetRef)
                        _crowd->requestMoveTarget(enemy.Slot, a->targetRef, a->targetPos);
                    break;
                }
            }
            if (enemy.Slot >= 0) {
                enemy.State = Life::Walking;
                enemy.Body->setCollisionFlags(enemy.Body->getCollisionFlags() |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
                _world->addRigidBody(enemy.Body, _enemyGroup, _enemyMask);
                MakeKinematic(*enemy.Body);
                ++_walking;
            } else if (dying) {
                btTransform pose(Bt(body->GetTransform().GetRotation()), Bt(center));
                enemy.Body->setWorldTransform(pose);
                _world->addRigidBody(enemy.Body, _enemyGroup, _enemyMask);
                Kill(enemy);
                std::uniform_real_distribution<float> left(0.0f, _round.DeathDelay);
                enemy.Timer = left(_random);
            } else {
                _pool.push_back(_enemies.size() - 1);
            }
            _shapes.push_back(std::move(shape));
            _objects.push_back(std::move(rigid));
            continue;
        }
        if (!o->IsActiveInHierarchy()) continue;
        std::vector<physics::Collider*> colliders;
        o->GetComponents(colliders);
        for (physics::Collider* c : colliders) {
            if (!c->IsActiveAndEnabled()) continue;
            const glm::vec3 center = c->GetTransform().TransformPoint(c->GetCenter());
            std::unique_ptr<btCollisionShape> shape = makeShape(*c);
            if (!shape) continue;
            const bool isBodyShape = body && body->TryGetCollider() == c && body->IsActiveAndEnabled();
            if (isBodyShape && !body->IsKinematic()) {
                // A ball: a dynamic body keeping its speed.
                auto& motion = _motions.emplace_back(std::make_unique<btDefaultMotionState>(
                    btTransform(Bt(o->GetTransform().GetRotation()), Bt(center))));
                btVector3 inertia(0, 0, 0);
                shape->calculateLocalInertia(body->GetMass(), inertia);
                btRigidBody::btRigidBodyConstructionInfo info(body->GetMass(), motion.get(), shape.get(),
                                                              inertia);
                info.m_restitution = c->GetBounciness();
                info.m_friction = c->GetFriction();
                auto rigid = std::make_unique<btRigidBody>(info);
                rigid->setLinearVelocity(Bt(body->GetVelocity()));
                rigid->setUserIndex(BallKind);
                SetContinuousCollision(*rigid);
                if (!body->GetUseGravity()) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                _world->addRigidBody(rigid.get(), 1 << o->GetLayer(), maskOf(o->GetLayer()));
                if (!body->GetUseGravity()) rigid->setGravity(btVector3(0, 0, 0));
                rigid->setAngularFactor(0.0f);
                _balls.push_back({rigid.get(), nullptr, 0, false, false});
                rigid->setUserIndex2(static_cast<int>(_balls.size() - 1));
                _shapes.push_back(std::move(shape));
                _objects.push_back(std::move(rigid));
                continue;
            }
            btCollisionObject* object = addObject(std::move(shape), *c, center);
            if (body && !body->IsKinematic() && !_balls.empty()) {
                // A ball's trigger sphere follows the ball.
                _balls.back().Trigger = object;
                object->setUserIndex(BallKind);
                object->setUserIndex2(static_cast<int>(_balls.size() - 1));
            }
        }
    }
    if (!haveParams && game) {
        // No enemy was walking: the parameters the game would give one.
        _agentParams.radius = 0.3f;
        _agentParams.height = 1.2f;
        _agentParams.maxAcceleration = 10.0f;
        _agentParams.collisionQueryRange = 3.6f;
        _agentParams.pathOptimizationRange = 9.0f;
        _agentParams.separationWeight = 2.0f;
        _agentParams.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                   DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        _agentParams.maxSpeed = _round.WalkSpeed;
    }
    _spawnTimers.assign(_round.SpawnPoints.size(), 0.0f);
}

BareWorld::~BareWorld() {
    for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i)
        _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
}

int BareWorld::GetBallCount() const {
    return static_cast<int>(_balls.size());
}

int BareWorld::GetAvoidanceSamples() const {
    return _crowd ? _crowd->getVelocitySampleCount() : 0;
}

void BareWorld::MakeKinematic(btRigidBody& body) {
    body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setGravity(btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(DISABLE_DEACTIVATION);
}

void BareWorld::Kill(Enemy& enemy) {
    if (enemy.Slot >= 0) {
        _crowd->removeAgent(enemy.Slot);
        enemy.Slot = -1;
        --_walking;
    }
    btRigidBody& body = *enemy.Body;
    body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                        btCollisionObject::CF_NO_CONTACT_RESPONSE));
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(1.0f, inertia);
    body.setMassProps(1.0f, inertia);
    body.updateInertiaTensor();
    body.setGravity(_world->getGravity());
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    enemy.State = Life::Dying;
    enemy.Timer = _round.DeathDelay;
    ++_dying;
}

void BareWorld::Return(std::size_t index) {
    Enemy& enemy = _enemies[index];
    if (enemy.State == Life::Dying) --_dying;
    if (enemy.Slot >= 0) {
        _crowd->removeAgent(enemy.Slot);
        enemy.Slot = -1;
        --_walking;
    }
    _world->removeRigidBody(enemy.Body);
    MakeKinematic(*enemy.Body);
    enemy.State = Life::Pooled;
    _pool.push_back(index);
}

void BareWorld::Spawn(std::size_t index, const glm::vec3& point) {
    Enemy& enemy = _enemies[index];
    const dtNavMeshQuery* query = _crowd->getNavMeshQuery();
    const float wanted[3] = {point.x, point.y, point.z};
    const float extents[3] = {20.0f, 20.0f, 20.0f};
    dtPolyRef ref = 0;
    float start[3];
    query->findNearestPoly(wanted, extents, _crowd->getFilter(0), &ref, start);
    if (!ref) return;
    std::uniform_real_distribution<float> side(-_round.SideSpread, _round.SideSpread);
    const float goal[3] = {_round.Reach.x + side(_random), _round.Reach.y, _round.Reach.z};
    dtPolyRef goalRef = 0;
    float target[3];
    query->findNearestPoly(goal, _crowd->getQueryHalfExtents(), _crowd->getFilter(0), &goalRef, target);
    enemy.Slot = _crowd->addAgent(start, &_agentParams);
    if (enemy.Slot < 0) return;
    if (goalRef) _crowd->requestMoveTarget(enemy.Slot, goalRef, target);
    _pool.pop_front();
    enemy.State = Life::Walking;
    enemy.Touched = false;
    btRigidBody& body = *enemy.Body;
    const btTransform pose(btQuaternion::getIdentity(), btVector3(start[0], start[1] + enemy.Lift, start[2]));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.getMotionState()->setWorldTransform(pose);
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    _world->addRigidBody(&body, _enemyGroup, _enemyMask);
    MakeKinematic(body);
    ++_walking;
}

void BareWorld::KeepBallMoving(Ball& ball) {
    btRigidBody& body = *ball.Body;
    const btVector3 p = body.getWorldTransform().getOrigin();
    if (body.getLinearVelocity().length2() > 4.0f && p.y() > -1.0f && p.z() > -2.0f && p.z() < 90.0f) return;
    Throw(ball);
}

void BareWorld::Throw(Ball& ball) {
    btRigidBody& body = *ball.Body;
    ball.Ricochets = 0;
    std::uniform_real_distribution<float> side(-4.0f, 4.0f);
    std::uniform_real_distribution<float> angle(-0.5f, 0.5f);
    const btTransform pose(btQuaternion::getIdentity(), btVector3(side(_random), 0.3f, 2.0f));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.getMotionState()->setWorldTransform(pose);
    const float a = angle(_random);
    body.setLinearVelocity(btVector3(std::sin(a), 0.0f, std::cos(a)) * 18.0f);
    body.activate(true);
}

// A ball touching an enemy is a hit where the touch begins: the game hears of it as a trigger
// that begins, on walking and dying enemies alike.
void BareWorld::FindTouches() {
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a->getUserIndex() == BallKind) std::swap(a, b);
        if (b->getUserIndex() != BallKind ||
            (a->getUserIndex() != EnemyKind && a->getUserIndex() != WallKind))
            continue;
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        if (!touching) continue;
        if (a->getUserIndex() == EnemyKind)
            _enemies[static_cast<std::size_t>(a->getUserIndex2())].TouchedNow = true;
        else
            _balls[static_cast<std::size_t>(b->getUserIndex2())].OnWallNow = true;
    }
    for (Ball& ball : _balls) {
        const bool begins = ball.OnWallNow && !ball.OnWall;
        ball.OnWall = ball.OnWallNow;
        ball.OnWallNow = false;
        if (begins && ++ball.Ricochets >= _round.Ricochets) Throw(ball);
    }
    for (Enemy& enemy : _enemies) {
        const bool begins = enemy.TouchedNow && !enemy.Touched;
        enemy.Touched = enemy.TouchedNow;
        enemy.TouchedNow = false;
        if (!begins || enemy.State == Life::Pooled) continue;
        ++_hits;
        if (enemy.State == Life::Walking)
            Kill(enemy);
        else
            enemy.Timer = _round.DeathDelay;
    }
}

void BareWorld::Frame(double& navigationMicros, double& physicsMicros) {
    _hits = 0;
    _arrivals = 0;
    const auto t0 = BareClock::now();
    if (_crowd) {
        // The round around the crowd: deaths run out, wave points hand out enemies, arrivals end.
        for (std::size_t i = 0; i < _enemies.size(); ++i) {
            Enemy& enemy = _enemies[i];
            if (enemy.State == Life::Dying && (enemy.Timer -= BareFrameDt) <= 0.0f) {
                Return(i);
            } else if (enemy.State == Life::Walking) {
                const float* p = _crowd->getAgent(enemy.Slot)->npos;
                const glm::vec3 at(p[0], p[1] + enemy.Lift, p[2]);
                if (glm::distance(at, _round.Reach) < _round.ReachDistance) {
                    ++_arrivals;
                    Return(i);
                }
            }
        }
        for (std::size_t w = 0; w < _spawnTimers.size(); ++w) {
            _spawnTimers[w] -= BareFrameDt;
            if (_spawnTimers[w] > 0.0f || _pool.empty()) continue;
            Spawn(_pool.front(), _round.SpawnPoints[w]);
            _spawnTimers[w] = _round.SpawnInterval;
        }
        _crowd->update(BareFrameDt, nullptr);
    }
    const auto t1 = BareClock::now();
    for (Ball& ball : _balls)
        KeepBallMoving(ball);
    _accumulator += BareFrameDt;
    while (_accumulator >= FixedStep) {
        _accumulator -= FixedStep;
        for (const Enemy& enemy : _enemies) {
            if (enemy.State != Life::Walking) continue;
            const float* p = _crowd->getAgent(enemy.Slot)->npos;
            const btTransform pose(btQuaternion::getIdentity(), btVector3(p[0], p[1] + enemy.Lift, p[2]));
            enemy.Body->getMotionState()->setWorldTransform(pose);
        }
        for (const Ball& ball : _balls)
            if (ball.Trigger) ball.Trigger->setWorldTransform(ball.Body->getWorldTransform());
        _world->stepSimulation(FixedStep, 0);
        FindTouches();
    }
    const auto t2 = BareClock::now();
    navigationMicros = BareMicros(t0, t1);
    physicsMicros = BareMicros(t1, t2);
}

} // namespace bench
