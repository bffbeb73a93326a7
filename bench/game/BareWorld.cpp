#include "BareWorld.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bench {

namespace {

using BareClock = std::chrono::steady_clock;
constexpr float BareFrameDt = 1.0f / 60.0f;
constexpr float FixedStep = 0.02f;

double BareMicros(BareClock::time_point a, BareClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

float MaxOf(const glm::vec3& v) {
    return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}

} // namespace

void BareWorld::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

BareWorld::BareWorld(platform::app::Engine& engine) {
    using namespace platform;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(btVector3(0, -9.81f, 0));

    auto* nav = engine.TryGetSubsystem<nav::NavigationSystem>();
    dtCrowd* game = nav ? nav->GetCrowd().GetDetourCrowd() : nullptr;
    if (game) {
        _crowd.reset(dtAllocCrowd());
        _crowd->init(nav::CrowdSettings{}.MaxAgents, nav::CrowdSettings{}.MaxAgentRadius,
                     nav->GetSurface().GetNavMesh());
        _crowd->setObstacleAvoidanceParams(0, game->getObstacleAvoidanceParams(0));
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            *_crowd->getEditableFilter(i) = *game->getFilter(i);
    }

    std::vector<scene::GameObject*> objects;
    auto collect = [&](scene::GameObject& o, auto& self) -> void {
        if (!o.IsActiveInHierarchy()) return;
        objects.push_back(&o);
        for (scene::Transform* c : o.GetTransform().GetChildren())
            self(c->GetGameObject(), self);
    };
    for (scene::Scene* s : engine.GetScenes().GetLoadedScenes())
        for (scene::GameObject* root : s->GetRootObjects())
            collect(*root, collect);

    // The game's layer matrix, as collision groups: pairs the game never makes are not made here.
    const physics::PhysicsWorld* gameWorld = nullptr;
    if (auto* ps = engine.TryGetSubsystem<physics::PhysicsSystem>()) gameWorld = &ps->GetWorld();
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
        const int layer = collider.GetGameObject().GetLayer();
        _world->addCollisionObject(object.get(), 1 << layer, maskOf(layer));
        _shapes.push_back(std::move(shape));
        return object.get();
    };

    for (scene::GameObject* o : objects) {
        std::vector<physics::Collider*> colliders;
        o->GetComponents(colliders);
        auto* body = o->TryGetComponent<physics::Rigidbody>();
        auto* agent = o->TryGetComponent<nav::NavMeshAgent>();
        for (physics::Collider* c : colliders) {
            if (!c->IsActiveAndEnabled()) continue;
            const glm::vec3 scale = c->GetTransform().GetLossyScale();
            const glm::vec3 center = c->GetTransform().TransformPoint(c->GetCenter());
            std::unique_ptr<btCollisionShape> shape;
            if (auto* box = dynamic_cast<physics::BoxCollider*>(c))
                shape = std::make_unique<btBoxShape>(Bt(glm::abs(box->GetSize() * scale) * 0.5f));
            else if (auto* sphere = dynamic_cast<physics::SphereCollider*>(c))
                shape = std::make_unique<btSphereShape>(sphere->GetRadius() * MaxOf(scale));
            else if (auto* capsule = dynamic_cast<physics::CapsuleCollider*>(c))
                shape = std::make_unique<btCapsuleShape>(
                    capsule->GetRadius(), std::max(0.0f, capsule->GetHeight() - 2 * capsule->GetRadius()));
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
                if (!body->GetUseGravity()) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                _world->addRigidBody(rigid.get(), 1 << o->GetLayer(), maskOf(o->GetLayer()));
                if (!body->GetUseGravity()) rigid->setGravity(btVector3(0, 0, 0));
                rigid->setAngularFactor(0.0f);
                _balls.push_back({rigid.get(), nullptr, agent == nullptr});
                _shapes.push_back(std::move(shape));
                _objects.push_back(std::move(rigid));
                continue;
            }
            btCollisionObject* object = addObject(std::move(shape), *c, center);
            if (isBodyShape && agent && agent->IsActiveAndEnabled() && _crowd &&
                !agent->GetHandle().IsNull()) {
                // An enemy: a kinematic capsule over its agent.
                object->setCollisionFlags(object->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
                object->setActivationState(DISABLE_DEACTIVATION);
                const glm::vec3 feet = nav->GetCrowd().GetPosition(agent->GetHandle());
                dtCrowdAgentParams params{};
                for (int i = 0; i < game->getAgentCount(); ++i) {
                    const dtCrowdAgent* a = game->getAgent(i);
                    if (a->active && std::abs(a->npos[0] - feet.x) < 1e-4f &&
                        std::abs(a->npos[2] - feet.z) < 1e-4f) {
                        params = a->params;
                        const float p[3] = {feet.x, feet.y, feet.z};
                        const int slot = _crowd->addAgent(p, &params);
                        if (slot >= 0 && a->targetRef)
                            _crowd->requestMoveTarget(slot, a->targetRef, a->targetPos);
                        _agents.push_back({slot, object, center.y - feet.y});
                        break;
                    }
                }
            } else if (body && !body->IsKinematic() && !_balls.empty()) {
                // A ball's trigger sphere follows the ball.
                _balls.back().Trigger = object;
            }
        }
    }
}

BareWorld::~BareWorld() {
    for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i)
        _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
}

int BareWorld::GetBallCount() const {
    return static_cast<int>(
        std::count_if(_balls.begin(), _balls.end(), [](const Ball& b) { return b.KeepMoving; }));
}

int BareWorld::GetAvoidanceSamples() const {
    return _crowd ? _crowd->getVelocitySampleCount() : 0;
}

void BareWorld::KeepBallMoving(Ball& ball) {
    if (!ball.KeepMoving) return;
    btRigidBody& body = *ball.Body;
    const btVector3 p = body.getWorldTransform().getOrigin();
    if (body.getLinearVelocity().length2() > 4.0f && p.y() > -1.0f && p.z() > -2.0f && p.z() < 90.0f) return;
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

void BareWorld::Frame(double& navigationMicros, double& physicsMicros) {
    const auto t0 = BareClock::now();
    if (_crowd) _crowd->update(BareFrameDt, nullptr);
    const auto t1 = BareClock::now();
    for (Ball& ball : _balls)
        KeepBallMoving(ball);
    _accumulator += BareFrameDt;
    while (_accumulator >= FixedStep) {
        _accumulator -= FixedStep;
        for (const Agent& agent : _agents) {
            const float* p = _crowd->getAgent(agent.Slot)->npos;
            agent.Capsule->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + agent.Lift, p[2])));
        }
        for (const Ball& ball : _balls)
            if (ball.Trigger) ball.Trigger->setWorldTransform(ball.Body->getWorldTransform());
        _world->stepSimulation(FixedStep, 0);
    }
    const auto t2 = BareClock::now();
    navigationMicros = BareMicros(t0, t1);
    physicsMicros = BareMicros(t1, t2);
}

} // namespace bench
