/*
 * Rebuilds the physics and crowd state of a running engine directly on Bullet and Detour, then
 * replays a recording on it and times the two libraries separately. The constructor makes one
 * entry per enemy and per ball in the round's order, because recorded events address them by
 * index. After that, Frame corrects bodies from the recording, steps physics, and applies ball
 * events, enemy events and the crowd update. Enemies move between waiting, walking and dying, and
 * each change must keep crowd slot, world membership and counters in step. Frames must be replayed
 * in ascending order, since the cursors into the recording only move forward.
 */
#include "BareWorld.h"

#include "platform/nav/components/NavMeshAgent.h"
#include "platform/nav/components/NavMeshSurface.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace bench {

namespace {

using BareClock = std::chrono::steady_clock;
constexpr float BareFrameDt = 1.0f / 60.0f;
constexpr float FixedStep = 0.02f;
// User indices of the bare objects, so a contact tells a ball from a wall.
constexpr int BallKind = 1;
constexpr int EnemyKind = 2;
constexpr int StaticKind = 3; // the field's own colliders

// Two of the field's own colliders never move, so they need no pair: the game's never meet either.
struct NoStaticPairs final : btOverlapFilterCallback {
    // A filter callback replaces Bullet's own group and mask test, so that test is repeated here,
    // and both sides must accept the pair. The user index is read as well, so it has to be set
    // before an object enters the world.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        return static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex() != StaticKind ||
               static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex() != StaticKind;
    }
};
// The pair cache keeps only a pointer to this, so it must outlive the worlds; it has no state, and
// they can share it.
NoStaticPairs gNoStaticPairs;

double BareMicros(BareClock::time_point a, BareClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
// btQuaternion takes w last, while glm's own constructor takes it first, so the parts are passed
// by name.
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The game's glue gives every body continuous collision from its size; the same bodies do here.
void SetContinuousCollision(btRigidBody& body) {
    btVector3 min, max;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    // The thinnest side decides, so the swept sphere fits inside the body. A sphere of radius 0.25
    // has an extent of 0.5: a step that moves it more than 0.25 is swept with a sphere of radius
    // 0.2.
    const float extent = size[size.minAxis()];
    body.setCcdMotionThreshold(0.5f * extent);
    body.setCcdSweptSphereRadius(0.4f * extent);
}

// Zero mass marks a body static; the flags come after it so that the body stays a moving one.
void MakeKinematic(btRigidBody& body) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
    body.setGravity(btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet reads the motion state of a kinematic body only while it is awake, and Frame moves
    // the walkers through that motion state, so they must not fall asleep.
    body.forceActivationState(DISABLE_DEACTIVATION);
}

// A Bullet sphere has a single radius, so the axis with the largest absolute scale sets it: a
// scale of (1, -3, 2) gives 3.
float MaxOf(const glm::vec3& v) {
    return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}

// Gives null for a collider that is not a box, sphere or capsule, and callers skip it. The caller
// must keep the shape alive as long as its body, which holds only a raw pointer.
std::unique_ptr<btCollisionShape> MakeShape(const platform::physics::Collider& c) {
    using namespace platform::physics;
    const glm::vec3 scale = c.GetTransform().GetLossyScale();
    // Bullet wants half extents, and a mirrored scale must not make them negative: size (2, 1, 4)
    // at scale (1, 2, -1) becomes (1, 1, 2).
    if (auto* box = dynamic_cast<const BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(Bt(glm::abs(box->GetSize() * scale) * 0.5f));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(sphere->GetRadius() * MaxOf(scale));
    // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 passes 1. A height
    // below the diameter is clamped to 0, which leaves a sphere.
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c))
        return std::make_unique<btCapsuleShape>(
            capsule->GetRadius(), std::max(0.0f, capsule->GetHeight() - 2 * capsule->GetRadius()));
    return nullptr;
}

} // namespace

// The crowd comes from dtAllocCrowd, which uses Detour's allocator, so a plain delete would not
// match it.
void BareWorld::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

BareWorld::BareWorld(platform::app::Engine& engine, const BareRound& round, BareSettings settings)
    : _round(round) {
    using namespace platform;
    const physics::PhysicsWorld* gameWorld = nullptr;
    if (auto* ps = engine.TryGetSubsystem<physics::PhysicsSystem>()) gameWorld = &ps->GetWorld();
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    // The game's broadphase type is used only with the Game settings and a physics subsystem to
    // read it from; otherwise Bullet's dynamic tree is used.
    _broadphase = settings == BareSettings::Game && gameWorld
                      ? physics::PhysicsWorld::MakeBroadphase(gameWorld->GetSettings().Broadphase)
                      : std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(btVector3(0, -9.81f, 0));
    // Installed before the first object is added, so that no pair is made without the filter.
    _world->getPairCache()->setOverlapFilterCallback(&gNoStaticPairs);

    auto* nav = engine.TryGetSubsystem<nav::NavigationSystem>();
    dtCrowd* game = nav ? nav->GetCrowd().GetDetourCrowd() : nullptr;
    // Without a game crowd _crowd stays null: the enemies below then get no body, and Frame skips
    // their events and the crowd update.
    if (game) {
        dtNavMesh* mesh = nav->GetSurface().GetNavMesh();
        if (settings == BareSettings::LibraryDefaults) {
            // The same field and agents over the surface's default voxels.
            for (scene::Scene* s : engine.GetScenes().GetLoadedScenes())
                for (scene::GameObject* root : s->GetRootObjects())
                    if (auto* surface = root->TryGetComponent<nav::NavMeshSurface>();
                        surface && !_ownSurface) {
                        // The agent's size, climb and slope are copied so that the same ground is
                        // walkable, while the remaining settings keep their defaults. The first
                        // surface found is the one built.
                        nav::NavSurfaceSettings defaults;
                        const nav::NavSurfaceSettings used = surface->GetSettings();
                        defaults.AgentRadius = used.AgentRadius;
                        defaults.AgentHeight = used.AgentHeight;
                        defaults.MaxClimb = used.MaxClimb;
                        defaults.MaxSlope = used.MaxSlope;
                        // Held as a member because the crowd goes on using this surface's mesh
                        // after the constructor ends.
                        _ownSurface = std::make_unique<nav::NavSurface>(defaults);
                        _ownSurface->Build(surface->CollectGeometry());
                        mesh = _ownSurface->GetNavMesh();
                    }
        }
        _crowd.reset(dtAllocCrowd());
        _crowd->init(nav::CrowdSettings{}.MaxAgents, nav::CrowdSettings{}.MaxAgentRadius, mesh);
        // With the library defaults the avoidance settings stay as init left them.
        if (settings == BareSettings::Game)
            for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
                _crowd->setObstacleAvoidanceParams(i, game->getObstacleAvoidanceParams(i));
        // Copied under both settings, because the recorded agent parameters select a filter by its
        // index.
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            *_crowd->getEditableFilter(i) = *game->getFilter(i);
    }

    // The game's layer matrix, as collision groups: pairs the game never makes are not made here.
    auto maskOf = [&](int layer) {
        // One bit per layer: a layer that meets only layers 0 and 3 gets mask 9. Without a game
        // physics world all the layers meet.
        int mask = 0;
        for (int b = 0; b < physics::LayerCount; ++b)
            if (!gameWorld || gameWorld->GetLayerCollision(layer, b)) mask |= 1 << b;
        return mask;
    };

    // The enemies: a capsule body each, in the world while walking or dying, as in the game.
    const std::unordered_set<const scene::GameObject*> enemyObjects(_round.Enemies.begin(),
                                                                    _round.Enemies.end());
    for (scene::GameObject* o : _round.Enemies) {
        // Added before any check can skip the enemy, so positions in _enemies match the round's. A
        // skipped one keeps a null body, which Apply ignores.
        Enemy& enemy = _enemies.emplace_back();
        auto* body = o->TryGetComponent<physics::Rigidbody>();
        auto* agent = o->TryGetComponent<nav::NavMeshAgent>();
        physics::Collider* c = body ? body->TryGetCollider() : nullptr;
        std::unique_ptr<btCollisionShape> shape = c ? MakeShape(*c) : nullptr;
        if (!shape || !_crowd) continue;
        auto& motion = _motions.emplace_back(std::make_unique<btDefaultMotionState>());
        // No inertia is given, since the body starts out kinematic; Fall works it out when the
        // body begins to move freely.
        btRigidBody::btRigidBodyConstructionInfo info(body->GetMass(), motion.get(), shape.get());
        info.m_restitution = c->GetBounciness();
        info.m_friction = c->GetFriction();
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserIndex(EnemyKind);
        SetContinuousCollision(*rigid);
        MakeKinematic(*rigid);
        // A single group and mask serve all the enemies, so the last one built decides them and
        // the enemies have to share a layer.
        _enemyGroup = 1 << o->GetLayer();
        _enemyMask = maskOf(o->GetLayer());
        enemy.Body = rigid.get();
        // Agents are placed by their feet but the body's origin is the capsule's centre; this is
        // the height between the two.
        enemy.Lift = c->GetCenter().y;
        _shapes.push_back(std::move(shape));
        _objects.push_back(std::move(rigid));
        // Where the game has it now.
        const int slot =
            agent && agent->IsActiveAndEnabled() ? nav->GetCrowd().GetDetourSlot(agent->GetHandle()) : -1;
        // The agent's present state is packed as an event, so a walker at the start goes through
        // the same path as one replayed later.
        if (slot >= 0) {
            const dtCrowdAgent* a = game->getAgent(slot);
            BareEvent walk;
            walk.Position = {a->npos[0], a->npos[1], a->npos[2]};
            walk.HasTarget = a->targetState == DT_CROWDAGENT_TARGET_VALID;
            walk.Target = {a->targetPos[0], a->targetPos[1], a->targetPos[2]};
            walk.Params = a->params;
            Walk(enemy, walk);
        } else if (o->IsActiveInHierarchy() && !body->IsKinematic()) {
            // No agent but an active, non-kinematic body means it is already falling. The kill
            // counted here is cleared when the first Frame begins.
            Fall(enemy, c->GetWorldCenter(), o->GetTransform().GetRotation());
        }
    }

    // The balls: every one of the pool, in the world while the game has it in play.
    const std::unordered_set<const scene::GameObject*> ballObjects(_round.Balls.begin(), _round.Balls.end());
    for (scene::GameObject* o : _round.Balls) {
        Ball& ball = _balls.emplace_back();
        auto* body = o->TryGetComponent<physics::Rigidbody>();
        physics::Collider* c = body ? body->TryGetCollider() : nullptr;
        std::unique_ptr<btCollisionShape> shape = c ? MakeShape(*c) : nullptr;
        if (!shape) continue;
        // Bullet centres these shapes on the body's origin, so the collider's world centre is used
        // and not the object's position.
        const glm::vec3 center = c->GetWorldCenter();
        auto& motion = _motions.emplace_back(std::make_unique<btDefaultMotionState>(
            btTransform(Bt(o->GetTransform().GetRotation()), Bt(center))));
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(body->GetMass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(body->GetMass(), motion.get(), shape.get(), inertia);
        info.m_restitution = c->GetBounciness();
        info.m_friction = c->GetFriction();
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setUserIndex(BallKind);
        SetContinuousCollision(*rigid);
        if (!body->GetUseGravity()) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Contacts can push the ball but not spin it.
        rigid->setAngularFactor(0.0f);
        ball.Body = rigid.get();
        ball.Group = 1 << o->GetLayer();
        ball.Mask = maskOf(o->GetLayer());
        _shapes.push_back(std::move(shape));
        _objects.push_back(std::move(rigid));
        std::vector<physics::Collider*> colliders;
        o->GetComponents(colliders);
        // The first usable trigger beside the ball's own collider becomes a separate object
        // without contact response. It is not attached to the body, so Frame has to carry it along
        // before each step.
        for (physics::Collider* t : colliders) {
            if (t == c || !t->IsTrigger()) continue;
            std::unique_ptr<btCollisionShape> triggerShape = MakeShape(*t);
            if (!triggerShape) continue;
            auto& object = _objects.emplace_back(std::make_unique<btCollisionObject>());
            object->setCollisionShape(triggerShape.get());
            object->setWorldTransform(ball.Body->getWorldTransform());
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object->setUserIndex(BallKind);
            ball.Trigger = object.get();
            _shapes.push_back(std::move(triggerShape));
            break;
        }
        if (o->IsActiveInHierarchy() && body->IsActiveAndEnabled()) {
            BareBallEvent now;
            now.InPlay = true;
            now.Ball = static_cast<int>(_balls.size() - 1);
            now.Position = center;
            now.Rotation = o->GetTransform().GetRotation();
            now.Velocity = body->GetVelocity();
            Apply(now);
        }
    }

    std::vector<scene::GameObject*> objects;
    // Stopping at an object also leaves out everything below it, so children of enemies, balls and
    // inactive objects are not added as field colliders. The lambda receives itself as an argument
    // to be able to recurse.
    auto collect = [&](scene::GameObject& o, auto& self) -> void {
        if (!o.IsActiveInHierarchy() || enemyObjects.count(&o) || ballObjects.count(&o)) return;
        objects.push_back(&o);
        for (scene::Transform* child : o.GetTransform().GetChildren())
            self(child->GetGameObject(), self);
    };
    for (scene::Scene* s : engine.GetScenes().GetLoadedScenes())
        for (scene::GameObject* root : s->GetRootObjects())
            collect(*root, collect);

    for (scene::GameObject* o : objects) {
        std::vector<physics::Collider*> colliders;
        o->GetComponents(colliders);
        for (physics::Collider* c : colliders) {
            if (!c->IsActiveAndEnabled()) continue;
            const glm::vec3 center = c->GetTransform().TransformPoint(c->GetCenter());
            std::unique_ptr<btCollisionShape> shape = MakeShape(*c);
            if (!shape) continue;
            auto& object = _objects.emplace_back(std::make_unique<btCollisionObject>());
            object->setCollisionShape(shape.get());
            object->setWorldTransform(btTransform(Bt(c->GetTransform().GetRotation()), Bt(center)));
            object->setRestitution(c->GetBounciness());
            object->setFriction(c->GetFriction());
            if (c->IsTrigger())
                object->setCollisionFlags(object->getCollisionFlags() |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Set before the object is added, because the pair filter reads it from then on.
            object->setUserIndex(StaticKind);
            _world->addCollisionObject(object.get(), 1 << o->GetLayer(), maskOf(o->GetLayer()));
            _shapes.push_back(std::move(shape));
        }
    }
}

BareWorld::~BareWorld() {
    // Bullet fills the gap of a removed object with the last one, so going backwards visits each
    // object once.
    for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i)
        _world->removeCollisionObject(_world->getCollisionObjectArray()[i]);
}

PhysicsWork CountPhysicsWork(const btDiscreteDynamicsWorld& world) {
    PhysicsWork work;
    work.Objects = world.getNumCollisionObjects();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // Sleeping objects count as simulated too; only those with simulation disabled are left
        // out.
        if (objects[i]->getActivationState() != DISABLE_SIMULATION) ++work.Simulated;
    }
    auto& cache = *const_cast<btDiscreteDynamicsWorld&>(world).getBroadphase()->getOverlappingPairCache();
    work.Pairs = cache.getNumOverlappingPairs();
    const btBroadphasePair* pairs = cache.getOverlappingPairArrayPtr();
    for (int i = 0; i < work.Pairs; ++i) {
        const btBroadphaseProxy& a = *pairs[i].m_pProxy0;
        const btBroadphaseProxy& b = *pairs[i].m_pProxy1;
        // The gap between the two boxes; overlapping on an axis counts as no gap there.
        float squared = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const float d = std::max(
                {a.m_aabbMin[axis] - b.m_aabbMax[axis], b.m_aabbMin[axis] - a.m_aabbMax[axis], 0.0f});
            squared += d * d;
        }
        // Far means more than 0.2 between the boxes, compared as squares. Gaps of 0.15 on two axes
        // give 0.045, over the limit of 0.04, while one such gap gives 0.0225 and is not far.
        if (squared > 0.2f * 0.2f) ++work.FarPairs;
    }
    const btDispatcher& dispatcher = *world.getDispatcher();
    work.Manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < work.Manifolds; ++i) {
        // A manifold exists while its pair is kept and may hold no contact points, so the touching
        // ones are counted apart.
        if (const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i)->getNumContacts() > 0)
            ++work.TouchingManifolds;
    }
    return work;
}

int BareWorld::GetAvoidanceSamples() const {
    return _crowd ? _crowd->getVelocitySampleCount() : 0;
}

// Out of the crowd and out of the world: waiting in the pool.
void BareWorld::Leave(Enemy& enemy) {
    // Each part is undone only if it was done, so this also works on an enemy that is already
    // waiting. The old life must be read for the world and the counters before it is overwritten.
    if (enemy.Slot >= 0) {
        _crowd->removeAgent(enemy.Slot);
        enemy.Slot = -1;
    }
    if (enemy.Life != BareLife::Waiting) _world->removeRigidBody(enemy.Body);
    if (enemy.Life == BareLife::Walking) --_walking;
    if (enemy.Life == BareLife::Dying) --_dying;
    // Undoes the mass, flags and gravity that Fall gave, so the body is ready for its next walk.
    MakeKinematic(*enemy.Body);
    enemy.Life = BareLife::Waiting;
}

void BareWorld::Head(Enemy& enemy, const BareEvent& event) {
    if (!event.HasTarget) return;
    // Found again on this run's own mesh, as the game finds a destination it is given.
    const float wanted[3] = {event.Target.x, event.Target.y, event.Target.z};
    dtPolyRef ref = 0;
    float target[3];
    _crowd->getNavMeshQuery()->findNearestPoly(wanted, _crowd->getQueryHalfExtents(),
                                               _crowd->getFilter(event.Params.queryFilterType), &ref, target);
    // The reference stays 0 when no polygon lies within the search box; the agent then keeps the
    // target it had.
    if (ref) _crowd->requestMoveTarget(enemy.Slot, ref, target);
}

// The agent keeps its slot, and with it its position and velocity. The target is requested again
// only if it differs, because a request makes Detour plan the path anew.
void BareWorld::Retune(Enemy& enemy, const BareEvent& event) {
    _crowd->updateAgentParameters(enemy.Slot, &event.Params);
    const float* now = _crowd->getAgent(enemy.Slot)->targetPos;
    if (event.HasTarget && glm::vec3(now[0], now[1], now[2]) != event.Target) Head(enemy, event);
}

void BareWorld::Walk(Enemy& enemy, const BareEvent& event) {
    // Starting from the waiting state makes this valid whatever the enemy was doing, and keeps it
    // from holding two slots or entering the world twice.
    Leave(enemy);
    const float feet[3] = {event.Position.x, event.Position.y, event.Position.z};
    enemy.Slot = _crowd->addAgent(feet, &event.Params);
    // A full crowd returns -1; the enemy then stays waiting, outside the world and uncounted.
    if (enemy.Slot < 0) return;
    Head(enemy, event);
    btRigidBody& body = *enemy.Body;
    // The agent's own position is read back, as Detour moves it onto the mesh. With the feet at
    // height 0.2 and a lift of 1 the body goes to 1.2.
    const float* p = _crowd->getAgent(enemy.Slot)->npos;
    const btTransform pose(btQuaternion::getIdentity(), btVector3(p[0], p[1] + enemy.Lift, p[2]));
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from this pose and the motion state's, so all
    // three are set together; a stale one would turn the jump into a huge speed.
    body.setInterpolationWorldTransform(pose);
    body.getMotionState()->setWorldTransform(pose);
    _world->addRigidBody(&body, _enemyGroup, _enemyMask);
    MakeKinematic(body);
    enemy.Life = BareLife::Walking;
    ++_walking;
}

// Killed: out of the crowd, the capsule a solid body falling under gravity.
void BareWorld::Fall(Enemy& enemy, const glm::vec3& position, const glm::quat& rotation) {
    if (enemy.Slot >= 0) {
        _crowd->removeAgent(enemy.Slot);
        enemy.Slot = -1;
    }
    btRigidBody& body = *enemy.Body;
    // Only a waiting enemy needs the event's pose and entry to the world. A walker falls from
    // where its body already is.
    if (enemy.Life == BareLife::Waiting) {
        const btTransform pose(Bt(rotation), Bt(position));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.getMotionState()->setWorldTransform(pose);
        _world->addRigidBody(&body, _enemyGroup, _enemyMask);
    }
    if (enemy.Life == BareLife::Walking) --_walking;
    // A second death event ends here, so the kill is not counted twice.
    if (enemy.Life == BareLife::Dying) return;
    body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                        btCollisionObject::CF_NO_CONTACT_RESPONSE));
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(1.0f, inertia);
    body.setMassProps(1.0f, inertia);
    body.updateInertiaTensor();
    // Has to follow the mass: Bullet stores gravity as a force, 9.81 at mass 1, and sets none
    // while the mass is zero.
    body.setGravity(_world->getGravity());
    // Forced because the ordinary setter does not change a body in DISABLE_DEACTIVATION, the state
    // MakeKinematic left it in; it could then never sleep.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    enemy.Life = BareLife::Dying;
    ++_dying;
    ++_kills;
}

void BareWorld::Apply(const BareEvent& event) {
    Enemy& enemy = _enemies[static_cast<std::size_t>(event.Enemy)];
    if (!enemy.Body) return;
    switch (event.Life) {
    case BareLife::Walking:
        // Retuning needs a live agent. A walking event for an enemy without one, or one not marked
        // as a retune, places the enemy afresh.
        if (event.Retune && enemy.Life == BareLife::Walking && enemy.Slot >= 0)
            Retune(enemy, event);
        else
            Walk(enemy, event);
        break;
    case BareLife::Dying:
        Fall(enemy, event.Position, event.Rotation);
        break;
    case BareLife::Waiting:
        Leave(enemy);
        break;
    }
}

void BareWorld::Apply(const BareBallEvent& event) {
    Ball& ball = _balls[static_cast<std::size_t>(event.Ball)];
    if (!ball.Body) return;
    btRigidBody& body = *ball.Body;
    if (!event.InPlay) {
        // A repeated leave is ignored, which keeps the count right and avoids removing the body
        // twice.
        if (!ball.InPlay) return;
        _world->removeRigidBody(&body);
        if (ball.Trigger) _world->removeCollisionObject(ball.Trigger);
        ball.InPlay = false;
        --_ballsInPlay;
        return;
    }
    const btTransform pose(Bt(event.Rotation), Bt(event.Position));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.getMotionState()->setWorldTransform(pose);
    body.setLinearVelocity(Bt(event.Velocity));
    body.setAngularVelocity(btVector3(0, 0, 0));
    if (ball.Trigger) ball.Trigger->setWorldTransform(pose);
    // For a ball already in play the event only resets its pose and velocity, without a second
    // entry to the world.
    if (!ball.InPlay) {
        _world->addRigidBody(&body, ball.Group, ball.Mask);
        if (!(body.getFlags() & BT_DISABLE_WORLD_GRAVITY))
            body.setGravity(_world->getGravity());
        else
            body.setGravity(btVector3(0, 0, 0));
        if (ball.Trigger) _world->addCollisionObject(ball.Trigger, ball.Group, ball.Mask);
        ball.InPlay = true;
        ++_ballsInPlay;
    }
    body.activate(true);
}

// Only balls in play and dying enemies are corrected; a walker takes its pose from the recorded
// walker poses instead.
void BareWorld::Apply(const BareBodyState& state) {
    btRigidBody* body = nullptr;
    if (state.IsBall) {
        const Ball& ball = _balls[static_cast<std::size_t>(state.Index)];
        if (ball.InPlay) body = ball.Body;
    } else {
        const Enemy& enemy = _enemies[static_cast<std::size_t>(state.Index)];
        if (enemy.Life == BareLife::Dying) body = enemy.Body;
    }
    if (!body) return;
    const btTransform pose(Bt(state.Rotation), Bt(state.Position));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->getMotionState()->setWorldTransform(pose);
    body->setLinearVelocity(Bt(state.Velocity));
    body->setAngularVelocity(Bt(state.AngularVelocity));
    body->setInterpolationLinearVelocity(Bt(state.Velocity));
    body->setInterpolationAngularVelocity(Bt(state.AngularVelocity));
    // The sleep state and its timer are restored together, so the body goes on towards sleep from
    // the recorded point.
    body->forceActivationState(state.Activation);
    body->setDeactivationTime(state.Deactivation);
}

// Events must be sorted by frame. With the cursor at events of frames 3, 3 and 5, asking for frame
// 4 skips both 3s, applies nothing and leaves the cursor at 5.
template <class Event, class Apply>
void ApplyFrame(const std::vector<Event>& events, std::size_t& next, int frame, Apply&& apply) {
    while (next < events.size() && events[next].Frame < frame)
        ++next;
    for (; next < events.size() && events[next].Frame == frame; ++next)
        apply(events[next]);
}

void BareWorld::Frame(const BareRecording& recording, int frame, double& navigationMicros,
                      double& physicsMicros) {
    _kills = 0;
    // Starts the frame from the recorded end of the one before, so differences do not build up.
    // Done before the clock starts, as it is replay work and not the libraries'.
    ApplyFrame(recording.Bodies, _nextState, frame - 1, [&](const BareBodyState& s) { Apply(s); });
    const auto t0 = BareClock::now();
    // Sending each walking body to its agent is work the bare libraries need as well: timed.
    ApplyFrame(recording.Walkers, _nextWalker, frame - 1, [&](const BareWalkerPose& p) {
        const Enemy& enemy = _enemies[static_cast<std::size_t>(p.Enemy)];
        if (enemy.Life == BareLife::Walking)
            enemy.Body->getMotionState()->setWorldTransform(btTransform(Bt(p.Rotation), Bt(p.Position)));
    });
    _accumulator += BareFrameDt;
    // Frames of 1/60 s against steps of 0.02 s: the first frame leaves 0.0167 and takes no step,
    // the second reaches 0.0333 and takes one. Over time that is five steps in six frames.
    while (_accumulator >= FixedStep) {
        _accumulator -= FixedStep;
        for (const Ball& ball : _balls)
            if (ball.InPlay && ball.Trigger) ball.Trigger->setWorldTransform(ball.Body->getWorldTransform());
        // Zero substeps makes Bullet advance by exactly the time given, in one step, since the
        // accumulator already does the splitting.
        _world->stepSimulation(FixedStep, 0);
    }
    // Applied after the steps, so a ball launched in this frame first moves in a later one; the
    // cost counts as physics.
    ApplyFrame(recording.Balls, _nextBallEvent, frame, [&](const BareBallEvent& e) { Apply(e); });
    const auto t1 = BareClock::now();
    if (_crowd) {
        // Entering and leaving the physics world for enemies happens in these events, so that cost
        // falls under navigation. They come before the update, so new agents take part in it.
        ApplyFrame(recording.Enemies, _nextEvent, frame, [&](const BareEvent& e) { Apply(e); });
        _crowd->update(BareFrameDt, nullptr);
    }
    const auto t2 = BareClock::now();
    physicsMicros = BareMicros(t0, t1);
    navigationMicros = BareMicros(t1, t2);
}

} // namespace bench
