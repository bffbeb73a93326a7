#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

namespace platform::physics {

namespace {

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform MakeTransform(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Both parties' material counts the same, so a bouncy ball also bounces off a plain wall.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerCount)
        throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0..31");
}

void NextGeneration(std::uint32_t& generation) {
    ++generation;
    if (generation == 0) generation = 1;
}

// Where parked objects wait (see PhysicsWorld::Park). Sorted ends clamp every box to the field's
// bounds, so one point past the far corner is the corner itself; the tree has no bounds, and its
// lot lies far out.
btVector3 Lot(const BroadphaseSettings& settings) {
    if (settings.Kind == BroadphaseKind::SweepAndPrune)
        return ToBt(settings.WorldMax) + btVector3(1.0f, 1.0f, 1.0f);
    return {1e6f, 1e6f, 1e6f};
}

// Collision objects carry the collider index in the user index (-1: a body without a collider)
// and the layer in the second user index, so ray filtering needs no lookup.
constexpr int NoCollider = -1;

// The solver's scratch arrays only grow, each time a step meets more contacts than any before;
// sizing them for the expected pairs up front keeps a busy round's steps from allocating.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    explicit ReservedSolver(int pairs) {
        m_tmpSolverBodyPool.reserve(pairs * 2);
        m_tmpSolverContactConstraintPool.reserve(pairs * 4);
        m_tmpSolverContactFrictionConstraintPool.reserve(pairs * 8);
        m_orderTmpConstraintPool.reserve(pairs * 4);
        m_orderFrictionConstraintPool.reserve(pairs * 8);
    }
};

// Continuous collision for fast bodies, without Bullet's predictive contacts. Those contacts are
// solved while the ball is still short of the wall and spend part of its bounce closing the gap: a
// ball of restitution 1 came back from a wall at 15.5 m/s with 8.5, at 18 with 9.5. Bullet's swept
// sphere still stops a fast body where it would first touch (so it cannot pass through a thin wall),
// and the plain contact of the next step bounces it with its full speed. Bullet would also free and
// re-grow the list of those contacts every step; it stays empty here.
class ReusingWorld final : public btDiscreteDynamicsWorld {
public:
    ReusingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

protected:
    void createPredictiveContacts(btScalar) override {
        for (int i = 0; i < m_predictiveManifolds.size(); i++)
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resizeNoInitialize(0);
    }
};

// The broadphase keeps some pairs after their boxes came apart, and each would cost a narrow test
// every step with no contact to find: the boxes already reach the contact margin beyond the shapes.
// Such a pair is passed over, and what its manifold held is let go, as the narrow test would have
// let it go. The pair itself stays where it is: dropping it would reorder the islands and
// manifolds the solver meets, and change where the balls go.
void SkipPairsApart(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    // A pair met for the first time gets its algorithm and manifold as ever, so that manifolds
    // keep the order they are made in.
    if (!pair.m_algorithm || TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    static thread_local btManifoldArray manifolds;
    manifolds.resizeNoInitialize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        manifolds[i]->clearManifold();
}

struct LayeredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayeredRayCallback(const btVector3& from, const btVector3& to, LayerMask mask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), Mask(mask), HitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_collisionFilterGroup == 0) return false; // a body whose collider is disabled
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == NoCollider) return false;
        if ((Mask & (1u << object->getUserIndex2())) == 0) return false;
        return HitTriggers || object->hasContactResponse();
    }

    LayerMask Mask;
    bool HitTriggers;
};

} // namespace

struct PhysicsWorld::Body {
    std::uint32_t Generation = 1;
    bool IsAlive = false;
    std::unique_ptr<btDefaultMotionState> Motion;
    std::unique_ptr<btRigidBody> Rigid;
    float Mass = 1.0f;
    bool IsKinematic = false;
    bool IsActive = true;
    bool UseGravity = true;
    bool FreezeRotation = false;
    std::uintptr_t UserData = 0;
    ColliderHandle Collider;
};

struct PhysicsWorld::Collider {
    std::uint32_t Generation = 1;
    bool IsAlive = false;
    // The last gathering that found this collider touching something: a collider not touching
    // anything since has no pair to forget, and pooled objects switch on and off by the hundred.
    std::uint32_t TouchedAt = 0;
    ShapeKind Kind = ShapeKind::Box;
    std::unique_ptr<btCollisionShape> Shape;
    // Shape centre relative to its object. Bodies are placed at their shape's centre rather than
    // wrapping offset shapes in compounds, which would allocate for every new contact pair.
    btTransform Offset = btTransform::getIdentity();
    std::unique_ptr<btCollisionObject> Static;
    BodyHandle Body;
    bool IsEnabled = true;
    bool IsTrigger = false;
    bool IsInWorld = false;
    float Bounciness = 0.0f;
    float Friction = 0.6f;
    int Layer = 0;
    std::string Tag;
    std::uintptr_t UserData = 0;

    btCollisionShape* WorldShape() const { return Shape.get(); }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings) {
    if (!(settings.FixedStep > 0.0f)) throw std::invalid_argument("physics fixed step must be positive");
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _dispatcher->setNearCallback(&SkipPairsApart);
    _broadphase = MakeBroadphase(settings.Broadphase);
    _solver = std::make_unique<ReservedSolver>(std::max(settings.ExpectedContactPairs, 16));
    _world = std::make_unique<ReusingWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                            _configuration.get());
    _world->setGravity(ToBt(settings.Gravity));
    KeepBoxesOf(settings.Broadphase);
    _emptyShape = std::make_unique<btEmptyShape>();
    std::fill(std::begin(_layerMatrix), std::end(_layerMatrix), AllLayers);
    const auto pairs = static_cast<std::size_t>(std::max(settings.ExpectedContactPairs, 16));
    _touching = detail::PairSet(pairs);
    _touchingNext = detail::PairSet(pairs);
    _events.reserve(pairs);
    _eventKeys.reserve(pairs);
    _eventOrder.reserve(pairs);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& collider : _colliders)
        if (collider->IsAlive && collider->Static && collider->Static->getBroadphaseHandle())
            _world->removeCollisionObject(collider->Static.get());
    for (auto& body : _bodies)
        if (body->IsAlive && body->Rigid->isInWorld()) _world->removeRigidBody(body->Rigid.get());
}

// With sorted ends, only what moves has its box brought up to date at a step: parked objects stay
// in their lot, and a moved static collider updates its own (see SetPose). The tree keeps updating
// every box, as Bullet does by default: it moves boxes left alone into a second tree of its own,
// and steady steps were seen to grow its pair table once it did.
void PhysicsWorld::KeepBoxesOf(const BroadphaseSettings& settings) {
    _world->setForceUpdateAllAabbs(settings.Kind == BroadphaseKind::Tree);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _settings.Gravity = gravity;
    _world->setGravity(ToBt(gravity));
    for (auto& body : _bodies)
        if (body->IsAlive) UpdateMassProperties(*body);
}

std::unique_ptr<btBroadphaseInterface> PhysicsWorld::MakeBroadphase(const BroadphaseSettings& settings) {
    if (settings.Kind == BroadphaseKind::Tree) return std::make_unique<btDbvtBroadphase>();
    const glm::vec3 size = settings.WorldMax - settings.WorldMin;
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        throw std::invalid_argument("physics broadphase: the world's bounds are empty");
    if (settings.MaxObjects < 1 || settings.MaxObjects > 32766)
        throw std::invalid_argument("physics broadphase: capacity must lie in 1..32766");
    // Keeps Bullet's tree beside the sorted ends: continuous collision sweeps every fast body through
    // it each step, which without the tree would test every collider in the field.
    return std::make_unique<btAxisSweep3>(ToBt(settings.WorldMin), ToBt(settings.WorldMax),
                                          static_cast<unsigned short>(settings.MaxObjects));
}

// Sorted ends hold a fixed number of boxes, and Bullet does not check for more: one too many would
// overwrite its memory, so a world at capacity refuses the next object with a clear error.
void PhysicsWorld::CheckRoom() const {
    if (_settings.Broadphase.Kind == BroadphaseKind::SweepAndPrune &&
        _world->getNumCollisionObjects() >= _settings.Broadphase.MaxObjects)
        throw std::length_error("physics broadphase: the field holds at most " +
                                std::to_string(_settings.Broadphase.MaxObjects) + " colliders and bodies");
}

void PhysicsWorld::SetBroadphase(const BroadphaseSettings& settings) {
    if (settings == _settings.Broadphase) return;
    std::unique_ptr<btBroadphaseInterface> next = MakeBroadphase(settings);
    if (settings.Kind == BroadphaseKind::SweepAndPrune &&
        _world->getNumCollisionObjects() > settings.MaxObjects)
        throw std::invalid_argument("physics broadphase: the world already holds more than " +
                                    std::to_string(settings.MaxObjects) + " colliders and bodies");
    struct Entry {
        btCollisionObject* Object;
        int Group;
        int Mask;
    };
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        entries.push_back({objects[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
    }
    // Last first, so that each removal takes the end of Bullet's list.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (btRigidBody* rigid = btRigidBody::upcast(it->Object))
            _world->removeRigidBody(rigid);
        else
            _world->removeCollisionObject(it->Object);
    }
    _world->setBroadphase(next.get());
    _broadphase = std::move(next);
    _settings.Broadphase = settings;
    KeepBoxesOf(settings);
    for (const Entry& entry : entries) {
        if (btRigidBody* rigid = btRigidBody::upcast(entry.Object))
            _world->addRigidBody(rigid, entry.Group, entry.Mask);
        else
            _world->addCollisionObject(entry.Object, entry.Group, entry.Mask);
    }
    for (const Entry& entry : entries) {
        if (entry.Object->getActivationState() == DISABLE_SIMULATION)
            SendToLot(*entry.Object->getBroadphaseHandle());
        else
            _world->updateSingleAabb(entry.Object);
    }
    // Adding gives dynamic bodies the world's gravity; the bodies without gravity keep none.
    for (auto& body : _bodies)
        if (body->IsAlive && !body->IsKinematic)
            body->Rigid->setGravity(body->UseGravity ? ToBt(_settings.Gravity) : btVector3(0, 0, 0));
}

// ---- handles -------------------------------------------------------------------------------

PhysicsWorld::Body& PhysicsWorld::GetBodySlot(BodyHandle body) {
    return const_cast<Body&>(std::as_const(*this).GetBodySlot(body));
}

const PhysicsWorld::Body& PhysicsWorld::GetBodySlot(BodyHandle body) const {
    if (!IsValid(body)) throw std::invalid_argument("stale or null physics body handle");
    return *_bodies[body.Index];
}

PhysicsWorld::Collider& PhysicsWorld::GetColliderSlot(ColliderHandle collider) {
    return const_cast<Collider&>(std::as_const(*this).GetColliderSlot(collider));
}

const PhysicsWorld::Collider& PhysicsWorld::GetColliderSlot(ColliderHandle collider) const {
    if (!IsValid(collider)) throw std::invalid_argument("stale or null physics collider handle");
    return *_colliders[collider.Index];
}

bool PhysicsWorld::IsValid(BodyHandle body) const {
    return body.Index < _bodies.size() && _bodies[body.Index]->IsAlive &&
           _bodies[body.Index]->Generation == body.Generation;
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const {
    return collider.Index < _colliders.size() && _colliders[collider.Index]->IsAlive &&
           _colliders[collider.Index]->Generation == collider.Generation;
}

ColliderHandle PhysicsWorld::HandleOf(const btCollisionObject* object) const {
    const int index = object->getUserIndex();
    if (index < 0) return {};
    return {static_cast<std::uint32_t>(index), _colliders[static_cast<std::size_t>(index)]->Generation};
}

btCollisionObject* PhysicsWorld::ObjectOf(const Collider& collider) const {
    if (!collider.Body.IsNull()) return _bodies[collider.Body.Index]->Rigid.get();
    return collider.Static.get();
}

// ---- bodies --------------------------------------------------------------------------------

BodyHandle PhysicsWorld::CreateBody(const BodySettings& settings) {
    if (!(settings.Mass > 0.0f)) throw std::invalid_argument("physics body mass must be positive");
    CheckRoom();
    std::uint32_t index;
    if (!_freeBodies.empty()) {
        index = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_bodies.size());
        _bodies.push_back(std::make_unique<Body>());
    }
    Body& body = *_bodies[index];
    body.IsAlive = true;
    body.Mass = settings.Mass;
    body.IsKinematic = settings.IsKinematic;
    body.IsActive = true;
    body.UseGravity = settings.UseGravity;
    body.FreezeRotation = settings.FreezeRotation;
    body.UserData = settings.UserData;
    body.Collider = {};
    body.Motion = std::make_unique<btDefaultMotionState>(MakeTransform(settings.Position, settings.Rotation));
    btRigidBody::btRigidBodyConstructionInfo info(settings.Mass, body.Motion.get(), _emptyShape.get());
    info.m_linearDamping = settings.LinearDamping;
    info.m_angularDamping = settings.AngularDamping;
    body.Rigid = std::make_unique<btRigidBody>(info);
    body.Rigid->setUserIndex(NoCollider);
    body.Rigid->setLinearVelocity(ToBt(settings.Velocity));
    RefreshBody(body);
    ++_bodyCount;
    return {index, body.Generation};
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
    Body& body = GetBodySlot(handle);
    const btTransform pose = ObjectPose(body) * OffsetOf(body);
    if (body.Rigid->isInWorld()) _world->removeRigidBody(body.Rigid.get());
    if (!body.Collider.IsNull()) {
        // The collider outlives its body as a static collider where the body last was.
        Collider& collider = *_colliders[body.Collider.Index];
        collider.Body = {};
        collider.IsInWorld = false;
        collider.Static = std::make_unique<btCollisionObject>();
        collider.Static->setCollisionShape(collider.WorldShape());
        collider.Static->setWorldTransform(pose);
        collider.Static->setUserIndex(static_cast<int>(body.Collider.Index));
        collider.Static->setActivationState(ISLAND_SLEEPING);
        collider.Static->setUserIndex2(collider.Layer);
        collider.Static->setRestitution(collider.Bounciness);
        collider.Static->setFriction(collider.Friction);
        if (collider.IsTrigger)
            collider.Static->setCollisionFlags(collider.Static->getCollisionFlags() |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ForgetPairs(body.Collider.Index);
        AddToWorld(collider);
    }
    body.Rigid.reset();
    body.Motion.reset();
    body.IsAlive = false;
    NextGeneration(body.Generation);
    _freeBodies.push_back(handle.Index);
    --_bodyCount;
}

const btRigidBody* PhysicsWorld::TryGetBulletBody(BodyHandle body) const {
    return IsValid(body) ? _bodies[body.Index]->Rigid.get() : nullptr;
}

std::uintptr_t PhysicsWorld::GetUserData(BodyHandle body) const {
    return GetBodySlot(body).UserData;
}
ColliderHandle PhysicsWorld::GetCollider(BodyHandle body) const {
    return GetBodySlot(body).Collider;
}

// Re-inserts the body so that Bullet sees its current shape and filter; used for changes that the
// broadphase caches (shape, layer, enabled), never in a plain step.
void PhysicsWorld::RefreshBody(Body& body) {
    btRigidBody& rigid = *body.Rigid;
    const Collider* collider = body.Collider.IsNull() ? nullptr : _colliders[body.Collider.Index].get();
    const bool collides = collider && collider->IsEnabled;
    btCollisionShape* shape = collider ? collider->WorldShape() : _emptyShape.get();
    // A new shape needs a new broadphase proxy; every other change is made in place, since taking
    // a body out and putting it back allocates (a killed enemy changes flags in the middle of play).
    if (rigid.getCollisionShape() != shape && rigid.isInWorld()) _world->removeRigidBody(&rigid);
    rigid.setCollisionShape(shape);
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!collider || collider->IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);
    if (collider) {
        rigid.setRestitution(collider->Bounciness);
        rigid.setFriction(collider->Friction);
        rigid.setUserIndex2(collider->Layer);
        // Fast small bodies (balls) must not tunnel through thin walls between steps.
        btVector3 min, max;
        collider->WorldShape()->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        const float extent = size[size.minAxis()];
        rigid.setCcdMotionThreshold(0.5f * extent);
        rigid.setCcdSweptSphereRadius(0.4f * extent);
    }
    UpdateMassProperties(body);
    if (!body.IsActive) {
        if (rigid.isInWorld() && rigid.getActivationState() != DISABLE_SIMULATION) Park(rigid);
        if (collider) _colliders[body.Collider.Index]->IsInWorld = false;
        return;
    }
    const int group = collides ? static_cast<int>(1u << collider->Layer) : 0;
    const int mask = collides ? static_cast<int>(_layerMatrix[collider->Layer]) : 0;
    if (rigid.isInWorld()) {
        // The body's pairs were made under its old flags and filter: drop them, find them again.
        _world->getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
            rigid.getBroadphaseHandle(), _dispatcher.get());
        Unpark(rigid, group, mask);
    } else {
        // A body parked while it was switched off must be simulated again.
        if (rigid.getActivationState() == DISABLE_SIMULATION) rigid.forceActivationState(ACTIVE_TAG);
        _world->addRigidBody(&rigid, group, mask);
        _world->updateSingleAabb(&rigid); // see AddToWorld
    }
    UpdateMassProperties(body); // adding resets gravity on dynamic bodies
    if (collider) _colliders[body.Collider.Index]->IsInWorld = collides;
}

// Kinematic bodies keep a non-static flag set so Bullet keeps stepping them as moving bodies; this
// lets the kinematic flag change without re-inserting the body.
void PhysicsWorld::UpdateMassProperties(Body& body) {
    btRigidBody& rigid = *body.Rigid;
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.IsKinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        flags &= ~btCollisionObject::CF_STATIC_OBJECT;
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid.setCollisionFlags(flags);
        rigid.setGravity(btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rigid.getCollisionShape();
        if (shape != _emptyShape.get() && !body.FreezeRotation)
            shape->calculateLocalInertia(body.Mass, inertia);
        rigid.setCollisionFlags(flags);
        rigid.setMassProps(body.Mass, inertia);
        rigid.setAngularFactor(body.FreezeRotation ? 0.0f : 1.0f);
        rigid.updateInertiaTensor();
        rigid.setGravity(body.UseGravity ? ToBt(_settings.Gravity) : btVector3(0, 0, 0));
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
}

const btTransform& PhysicsWorld::OffsetOf(const Body& body) const {
    return body.Collider.IsNull() ? btTransform::getIdentity() : _colliders[body.Collider.Index]->Offset;
}

// The pose of the body's object: where a kinematic body is told to go, or where a dynamic one is.
btTransform PhysicsWorld::ObjectPose(const Body& body) const {
    btTransform shape;
    if (body.IsKinematic)
        body.Motion->getWorldTransform(shape);
    else
        shape = body.Rigid->getWorldTransform();
    return shape * OffsetOf(body).inverse();
}

void PhysicsWorld::PlaceShape(Body& body, const btTransform& shape) {
    body.Motion->setWorldTransform(shape);
    if (!body.IsKinematic) {
        body.Rigid->setWorldTransform(shape);
        body.Rigid->setInterpolationWorldTransform(shape);
        body.Rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::GetPosition(BodyHandle handle) const {
    return ToGlm(ObjectPose(GetBodySlot(handle)).getOrigin());
}

glm::quat PhysicsWorld::GetRotation(BodyHandle handle) const {
    return ToGlm(ObjectPose(GetBodySlot(handle)).getRotation());
}

void PhysicsWorld::GetPose(BodyHandle handle, glm::vec3& position, glm::quat& rotation) const {
    const btTransform pose = ObjectPose(GetBodySlot(handle));
    position = ToGlm(pose.getOrigin());
    rotation = ToGlm(pose.getRotation());
}

void PhysicsWorld::SetPose(BodyHandle handle, glm::vec3 position, glm::quat rotation) {
    Body& body = GetBodySlot(handle);
    PlaceShape(body, MakeTransform(position, rotation) * OffsetOf(body));
}

void PhysicsWorld::SetPosition(BodyHandle handle, glm::vec3 position) {
    SetPose(handle, position, GetRotation(handle));
}

glm::vec3 PhysicsWorld::GetVelocity(BodyHandle body) const {
    return ToGlm(GetBodySlot(body).Rigid->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyHandle handle, glm::vec3 velocity) {
    Body& body = GetBodySlot(handle);
    if (body.IsKinematic) return;
    body.Rigid->setLinearVelocity(ToBt(velocity));
    body.Rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyHandle body) const {
    return ToGlm(GetBodySlot(body).Rigid->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyHandle handle, glm::vec3 velocity) {
    Body& body = GetBodySlot(handle);
    if (body.IsKinematic) return;
    body.Rigid->setAngularVelocity(ToBt(velocity));
    body.Rigid->activate(true);
}

float PhysicsWorld::GetMass(BodyHandle body) const {
    return GetBodySlot(body).Mass;
}

void PhysicsWorld::SetMass(BodyHandle handle, float mass) {
    if (!(mass > 0.0f)) throw std::invalid_argument("physics body mass must be positive");
    Body& body = GetBodySlot(handle);
    body.Mass = mass;
    UpdateMassProperties(body);
}

bool PhysicsWorld::IsActive(BodyHandle body) const {
    return GetBodySlot(body).IsActive;
}

void PhysicsWorld::SetActive(BodyHandle handle, bool isActive) {
    Body& body = GetBodySlot(handle);
    if (body.IsActive == isActive) return;
    body.IsActive = isActive;
    if (!body.Collider.IsNull()) ForgetPairs(body.Collider.Index);
    btRigidBody& rigid = *body.Rigid;
    if (!rigid.isInWorld()) {
        RefreshBody(body);
        return;
    }
    Collider* collider = body.Collider.IsNull() ? nullptr : _colliders[body.Collider.Index].get();
    if (!isActive) {
        Park(rigid);
        if (collider) collider->IsInWorld = false;
        return;
    }
    const bool collides = collider && collider->IsEnabled;
    Unpark(rigid, collides ? static_cast<int>(1u << collider->Layer) : 0,
           collides ? static_cast<int>(_layerMatrix[collider->Layer]) : 0);
    UpdateMassProperties(body);
    if (collider) collider->IsInWorld = collides;
}

bool PhysicsWorld::IsKinematic(BodyHandle body) const {
    return GetBodySlot(body).IsKinematic;
}

void PhysicsWorld::SetKinematic(BodyHandle handle, bool isKinematic) {
    Body& body = GetBodySlot(handle);
    if (body.IsKinematic == isKinematic) return;
    if (isKinematic) {
        // Start following from where the body is now, not from a stale target.
        body.Motion->setWorldTransform(body.Rigid->getWorldTransform());
    } else {
        btTransform pose;
        body.Motion->getWorldTransform(pose);
        body.Rigid->setWorldTransform(pose);
        body.Rigid->setInterpolationWorldTransform(pose);
        // The velocity Bullet derived from pose changes (teleports included) is not a real motion.
        body.Rigid->setLinearVelocity(btVector3(0, 0, 0));
        body.Rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    body.IsKinematic = isKinematic;
    UpdateMassProperties(body);
}

void PhysicsWorld::AddForce(BodyHandle handle, glm::vec3 force, ForceMode mode) {
    Body& body = GetBodySlot(handle);
    if (body.IsKinematic) return;
    btRigidBody& rigid = *body.Rigid;
    switch (mode) {
    case ForceMode::Force:
        rigid.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        rigid.applyCentralForce(ToBt(force * body.Mass));
        break;
    case ForceMode::Impulse:
        rigid.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBt(force));
        break;
    }
    rigid.activate(true);
}

// ---- colliders -----------------------------------------------------------------------------

ColliderHandle PhysicsWorld::CreateCollider(const ColliderSettings& settings) {
    CheckLayer(settings.Layer);
    if (settings.Body.IsNull()) CheckRoom(); // a collider on a body shapes an object already there
    if (!settings.Body.IsNull() && !GetBodySlot(settings.Body).Collider.IsNull())
        throw std::logic_error("a physics body carries one collider");
    std::unique_ptr<btCollisionShape> shape;
    switch (settings.Shape) {
    case ShapeKind::Box:
        if (!(settings.Size.x > 0 && settings.Size.y > 0 && settings.Size.z > 0))
            throw std::invalid_argument("box collider size must be positive");
        shape = std::make_unique<btBoxShape>(ToBt(settings.Size * 0.5f));
        break;
    case ShapeKind::Sphere:
        if (!(settings.Radius > 0)) throw std::invalid_argument("sphere collider radius must be positive");
        shape = std::make_unique<btSphereShape>(settings.Radius);
        break;
    case ShapeKind::Capsule:
        if (!(settings.Radius > 0)) throw std::invalid_argument("capsule collider radius must be positive");
        shape = std::make_unique<btCapsuleShape>(settings.Radius,
                                                 std::max(0.0f, settings.Height - 2.0f * settings.Radius));
        break;
    }

    std::uint32_t index;
    if (!_freeColliders.empty()) {
        index = _freeColliders.back();
        _freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_colliders.size());
        _colliders.push_back(std::make_unique<Collider>());
    }
    Collider& collider = *_colliders[index];
    collider.IsAlive = true;
    collider.Kind = settings.Shape;
    collider.Shape = std::move(shape);
    collider.Offset = btTransform(btQuaternion::getIdentity(), ToBt(settings.Center));
    collider.Body = settings.Body;
    collider.IsEnabled = settings.IsEnabled;
    collider.IsTrigger = settings.IsTrigger;
    collider.IsInWorld = false;
    collider.Bounciness = settings.Bounciness;
    collider.Friction = settings.Friction;
    collider.Layer = settings.Layer;
    collider.Tag = settings.Tag;
    collider.UserData = settings.UserData;
    ++_colliderCount;
    const ColliderHandle handle{index, collider.Generation};

    if (!settings.Body.IsNull()) {
        Body& body = *_bodies[settings.Body.Index];
        const btTransform pose = ObjectPose(body);
        body.Collider = handle;
        body.Rigid->setUserIndex(static_cast<int>(index));
        PlaceShape(body, pose * collider.Offset);
        RefreshBody(body);
    } else {
        collider.Static = std::make_unique<btCollisionObject>();
        collider.Static->setCollisionShape(collider.WorldShape());
        collider.Static->setWorldTransform(MakeTransform(settings.Position, settings.Rotation) *
                                           collider.Offset);
        collider.Static->setUserIndex(static_cast<int>(index));
        // Static colliders never wake, so Bullet skips pairs of two of them.
        collider.Static->setActivationState(ISLAND_SLEEPING);
        collider.Static->setUserIndex2(settings.Layer);
        collider.Static->setRestitution(settings.Bounciness);
        collider.Static->setFriction(settings.Friction);
        if (settings.IsTrigger)
            collider.Static->setCollisionFlags(collider.Static->getCollisionFlags() |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        AddToWorld(collider);
    }
    return handle;
}

void PhysicsWorld::DestroyCollider(ColliderHandle handle) {
    Collider& collider = GetColliderSlot(handle);
    if (!collider.Body.IsNull()) {
        Body& body = *_bodies[collider.Body.Index];
        const btTransform pose = ObjectPose(body);
        body.Collider = {};
        body.Rigid->setUserIndex(NoCollider);
        PlaceShape(body, pose);
        RefreshBody(body);
    } else if (collider.Static && collider.Static->getBroadphaseHandle()) {
        _world->removeCollisionObject(collider.Static.get());
        collider.IsInWorld = false;
    }
    ForgetPairs(handle.Index);
    collider.Static.reset();
    collider.Shape.reset();
    collider.IsAlive = false;
    NextGeneration(collider.Generation);
    _freeColliders.push_back(handle.Index);
    --_colliderCount;
}

void PhysicsWorld::AddToWorld(Collider& collider) {
    if (!collider.Body.IsNull()) {
        RefreshBody(*_bodies[collider.Body.Index]);
        return;
    }
    if (collider.IsInWorld || !collider.IsEnabled) return;
    const int group = static_cast<int>(1u << collider.Layer);
    const int mask = static_cast<int>(_layerMatrix[collider.Layer]);
    if (collider.Static->getBroadphaseHandle())
        Unpark(*collider.Static, group, mask);
    else {
        _world->addCollisionObject(collider.Static.get(), group, mask);
        // Only a moved box is brought up to date at a step, and the box Bullet keeps for the
        // broadphase is written by the update, not by adding: a collider that never moves gets
        // its box now, with the contact margin the steps give the others.
        _world->updateSingleAabb(collider.Static.get());
    }
    collider.IsInWorld = true;
}

void PhysicsWorld::RemoveFromWorld(Collider& collider) {
    if (!collider.Body.IsNull()) {
        RefreshBody(*_bodies[collider.Body.Index]);
        return;
    }
    if (!collider.IsInWorld) return;
    Park(*collider.Static);
    collider.IsInWorld = false;
}

// Pooled objects are switched off and on all the time. Taking them out of Bullet's world and
// putting them back allocates a broadphase proxy and tree nodes every time, so a switched-off
// object keeps its proxy, meeting nothing and not simulated, and leaves the field: its box waits
// in a lot beyond the field's far corner, where no moving box sweeps past its ends and no ray or
// swept ball reaches it. Hundreds of pooled enemies would otherwise stand where they fell.
void PhysicsWorld::Park(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    _world->getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        proxy, _dispatcher.get());
    object.forceActivationState(DISABLE_SIMULATION);
    SendToLot(*proxy);
}

void PhysicsWorld::SendToLot(btBroadphaseProxy& proxy) {
    const btVector3 lot = Lot(_settings.Broadphase);
    _world->getBroadphase()->setAabb(&proxy, lot, lot, _dispatcher.get());
}

void PhysicsWorld::Unpark(btCollisionObject& object, int group, int mask) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // The broadphase finds an object's pairs as its box moves in among the others: one still in the
    // field goes out to the lot first, so that it meets what it overlaps now even where it stands.
    const btVector3 lot = Lot(_settings.Broadphase);
    if (proxy->m_aabbMin != lot || proxy->m_aabbMax != lot) {
        proxy->m_collisionFilterGroup = 0;
        proxy->m_collisionFilterMask = 0;
        SendToLot(*proxy);
    }
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    object.forceActivationState(ACTIVE_TAG);
    _world->updateSingleAabb(&object);
}

std::uintptr_t PhysicsWorld::GetUserData(ColliderHandle collider) const {
    return GetColliderSlot(collider).UserData;
}
BodyHandle PhysicsWorld::GetBody(ColliderHandle collider) const {
    return GetColliderSlot(collider).Body;
}
bool PhysicsWorld::IsEnabled(ColliderHandle collider) const {
    return GetColliderSlot(collider).IsEnabled;
}

void PhysicsWorld::SetEnabled(ColliderHandle handle, bool isEnabled) {
    Collider& collider = GetColliderSlot(handle);
    if (collider.IsEnabled == isEnabled) return;
    collider.IsEnabled = isEnabled;
    ForgetPairs(handle.Index); // an overlap that resumes after re-enabling begins anew
    if (isEnabled)
        AddToWorld(collider);
    else
        RemoveFromWorld(collider);
}

bool PhysicsWorld::IsTrigger(ColliderHandle collider) const {
    return GetColliderSlot(collider).IsTrigger;
}

void PhysicsWorld::SetTrigger(ColliderHandle handle, bool isTrigger) {
    Collider& collider = GetColliderSlot(handle);
    collider.IsTrigger = isTrigger;
    btCollisionObject* object = ObjectOf(collider);
    int flags = object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
}

float PhysicsWorld::GetBounciness(ColliderHandle collider) const {
    return GetColliderSlot(collider).Bounciness;
}

void PhysicsWorld::SetBounciness(ColliderHandle handle, float bounciness) {
    Collider& collider = GetColliderSlot(handle);
    collider.Bounciness = bounciness;
    ObjectOf(collider)->setRestitution(bounciness);
}

float PhysicsWorld::GetFriction(ColliderHandle collider) const {
    return GetColliderSlot(collider).Friction;
}

void PhysicsWorld::SetFriction(ColliderHandle handle, float friction) {
    Collider& collider = GetColliderSlot(handle);
    collider.Friction = friction;
    ObjectOf(collider)->setFriction(friction);
}

int PhysicsWorld::GetLayer(ColliderHandle collider) const {
    return GetColliderSlot(collider).Layer;
}

void PhysicsWorld::SetLayer(ColliderHandle handle, int layer) {
    CheckLayer(layer);
    Collider& collider = GetColliderSlot(handle);
    if (collider.Layer == layer) return;
    RemoveFromWorld(collider);
    collider.Layer = layer;
    ObjectOf(collider)->setUserIndex2(layer);
    AddToWorld(collider);
}

const std::string& PhysicsWorld::GetTag(ColliderHandle collider) const {
    return GetColliderSlot(collider).Tag;
}
void PhysicsWorld::SetTag(ColliderHandle collider, std::string_view tag) {
    GetColliderSlot(collider).Tag = tag;
}
bool PhysicsWorld::HasTag(ColliderHandle collider, std::string_view tag) const {
    return GetColliderSlot(collider).Tag == tag;
}

void PhysicsWorld::SetPose(ColliderHandle handle, glm::vec3 position, glm::quat rotation) {
    Collider& collider = GetColliderSlot(handle);
    if (!collider.Body.IsNull()) return;
    collider.Static->setWorldTransform(MakeTransform(position, rotation) * collider.Offset);
    if (collider.IsInWorld) _world->updateSingleAabb(collider.Static.get());
}

glm::vec3 PhysicsWorld::GetPosition(ColliderHandle handle) const {
    const Collider& collider = GetColliderSlot(handle);
    return ToGlm(ObjectOf(collider)->getWorldTransform().getOrigin());
}

// ---- layers --------------------------------------------------------------------------------

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    CheckLayer(layerA);
    CheckLayer(layerB);
    return (_layerMatrix[layerA] & (1u << layerB)) != 0;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collides) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    if (GetLayerCollision(layerA, layerB) == collides) return;
    if (collides) {
        _layerMatrix[layerA] |= 1u << layerB;
        _layerMatrix[layerB] |= 1u << layerA;
    } else {
        _layerMatrix[layerA] &= ~(1u << layerB);
        _layerMatrix[layerB] &= ~(1u << layerA);
    }
    // The broadphase caches each object's filter: re-insert the colliders of both layers.
    for (auto& collider : _colliders) {
        if (!collider->IsAlive || (collider->Layer != layerA && collider->Layer != layerB)) continue;
        RemoveFromWorld(*collider);
        AddToWorld(*collider);
    }
}

// ---- queries -------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            LayerMask mask, TriggerQuery triggers) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    const glm::vec3 end = origin + direction / length * maxDistance;
    const bool hitTriggers =
        triggers == TriggerQuery::UseSetting ? _settings.RaycastsHitTriggers : triggers == TriggerQuery::Hit;
    LayeredRayCallback callback(ToBt(origin), ToBt(end), mask, hitTriggers);
    _world->rayTest(ToBt(origin), ToBt(end), callback);
    if (!callback.hasHit()) return std::nullopt;
    RayHit hit;
    hit.Point = ToGlm(callback.m_hitPointWorld);
    hit.Normal = ToGlm(callback.m_hitNormalWorld);
    hit.Distance = callback.m_closestHitFraction * maxDistance;
    hit.Collider = HandleOf(callback.m_collisionObject);
    return hit;
}

// ---- stepping and events -------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    _world->stepSimulation(dt, 0);
    GatherEvents();
}

void PhysicsWorld::ForgetPairs(std::uint32_t colliderIndex) {
    if (_colliders[colliderIndex]->TouchedAt != _gathering) return;
    _touching.EraseIf([colliderIndex](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == colliderIndex ||
               static_cast<std::uint32_t>(key) == colliderIndex;
    });
}

// A pair begins when its manifold first shows a touching point, and stays begun for as long as
// Bullet keeps the manifold, that is while the two bounding boxes overlap. Contact points alone
// flicker (a deep overlap can give no point for a step, resting contacts jitter around zero
// distance), which would report one overlap several times.
void PhysicsWorld::GatherEvents() {
    ++_gathering;
    _touchingNext.Clear();
    _events.clear();
    _eventKeys.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        // Most pairs go on touching from step to step: they are told apart by index alone, and the
        // colliders' records are looked up only for a pair that begins.
        const int indexA = objectA->getUserIndex();
        const int indexB = objectB->getUserIndex();
        if (indexA < 0 || indexB < 0) continue;
        const std::uint64_t key =
            PairKey(static_cast<std::uint32_t>(indexA), static_cast<std::uint32_t>(indexB));
        if (_touching.Contains(key)) {
            _touchingNext.Insert(key);
            _colliders[static_cast<std::size_t>(indexA)]->TouchedAt = _gathering;
            _colliders[static_cast<std::size_t>(indexB)]->TouchedAt = _gathering;
            continue;
        }
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        int deepest = 0;
        for (int p = 1; p < points; ++p)
            if (manifold->getContactPoint(p).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        if (point.getDistance() > 0.0f) continue;
        _touchingNext.Insert(key);
        _colliders[static_cast<std::size_t>(indexA)]->TouchedAt = _gathering;
        _colliders[static_cast<std::size_t>(indexB)]->TouchedAt = _gathering;

        const ColliderHandle a = HandleOf(objectA);
        const ColliderHandle b = HandleOf(objectB);
        const Collider& colliderA = *_colliders[a.Index];
        const Collider& colliderB = *_colliders[b.Index];
        if (colliderA.Body.IsNull() && colliderB.Body.IsNull()) continue; // two static colliders
        const bool isTrigger = colliderA.IsTrigger || colliderB.IsTrigger;
        if (!isTrigger) {
            // Solid contacts are reported only where something was pushed: one side is dynamic.
            const bool dynamicA = !colliderA.Body.IsNull() && !_bodies[colliderA.Body.Index]->IsKinematic;
            const bool dynamicB = !colliderB.Body.IsNull() && !_bodies[colliderB.Body.Index]->IsKinematic;
            if (!dynamicA && !dynamicB) continue;
        }
        _eventKeys.push_back(key);
        ContactEvent& event = _events.emplace_back();
        event.Kind = isTrigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
        event.A = a;
        event.B = b;
        event.Point = ToGlm(point.getPositionWorldOnB());
        event.Normal = ToGlm(point.m_normalWorldOnB);
        const auto velocity = [](const btCollisionObject* object) {
            const btRigidBody* rigid = btRigidBody::upcast(object);
            return rigid ? ToGlm(rigid->getLinearVelocity()) : glm::vec3(0.0f);
        };
        event.RelativeVelocity = velocity(objectA) - velocity(objectB);
    }
    DropDuplicateEvents();
    _touching.Swap(_touchingNext);
}

// Compound shapes can give one pair several manifolds: the pair is reported once, by its first
// event. Sorting indices by key keeps this n log n for a crowd touching many balls at once, and
// the kept events stay in the order the manifolds gave them.
void PhysicsWorld::DropDuplicateEvents() {
    if (_events.size() < 2) return;
    _eventOrder.resize(_events.size());
    for (std::uint32_t i = 0; i < _eventOrder.size(); ++i)
        _eventOrder[i] = i;
    std::sort(_eventOrder.begin(), _eventOrder.end(), [&](std::uint32_t x, std::uint32_t y) {
        return _eventKeys[x] != _eventKeys[y] ? _eventKeys[x] < _eventKeys[y] : x < y;
    });
    constexpr std::uint64_t duplicate = ~std::uint64_t{0}; // no real pair has this key
    bool any = false;
    std::uint64_t previous = _eventKeys[_eventOrder[0]];
    for (std::size_t i = 1; i < _eventOrder.size(); ++i) {
        const std::uint64_t key = _eventKeys[_eventOrder[i]];
        if (key != previous) {
            previous = key;
            continue;
        }
        _eventKeys[_eventOrder[i]] = duplicate;
        any = true;
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _events.size(); ++i)
        if (_eventKeys[i] != duplicate) _events[kept++] = _events[i];
    _events.resize(kept);
}

} // namespace platform::physics
