#pragma once

// One Bullet world with the vocabulary the game speaks: bodies and colliders are separate things
// (a collider without a body is static), 32 layers with a symmetric collision matrix, string tags,
// trigger colliders, and begin-only contact events. Bullet itself reports touching manifolds every
// step; the world keeps a set of the pairs that touched last step so that only new pairs become
// events, without allocating once the set has reached its working size.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/detail/PairSet.h"

class btBroadphaseInterface;
struct btBroadphaseProxy;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btMotionState;
class btRigidBody;
class btTransform;

namespace platform::physics {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& GetSettings() const { return _settings; }
    void SetGravity(glm::vec3 gravity);
    /// Replaces the broadphase, moving every collider over with its filter and state; costs a
    /// re-insertion of everything, so it belongs to loading, not to play. Throws std::invalid_argument
    /// for empty bounds, a capacity outside 1..32766 or below what the world holds. With sweep and
    /// prune, creating a body or static collider beyond the capacity throws std::length_error.
    void SetBroadphase(const BroadphaseSettings& settings);
    /// A broadphase made from the settings (the same validation as SetBroadphase).
    static std::unique_ptr<btBroadphaseInterface> MakeBroadphase(const BroadphaseSettings& settings);

    // Bodies.
    BodyHandle CreateBody(const BodySettings& settings);
    /// Destroys the body; a collider it carried stays in place as a static collider.
    void DestroyBody(BodyHandle body);
    bool IsValid(BodyHandle body) const;
    std::uintptr_t GetUserData(BodyHandle body) const;
    /// The collider shaping this body, or a null handle.
    ColliderHandle GetCollider(BodyHandle body) const;

    glm::vec3 GetPosition(BodyHandle body) const;
    glm::quat GetRotation(BodyHandle body) const;
    /// Both at once, for the hundreds of bodies written back to their transforms every step.
    void GetPose(BodyHandle body, glm::vec3& position, glm::quat& rotation) const;
    /// Teleports a dynamic body; for a kinematic body sets the pose it moves to during the next step.
    void SetPose(BodyHandle body, glm::vec3 position, glm::quat rotation);
    void SetPosition(BodyHandle body, glm::vec3 position);
    glm::vec3 GetVelocity(BodyHandle body) const;
    void SetVelocity(BodyHandle body, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyHandle body) const;
    void SetAngularVelocity(BodyHandle body, glm::vec3 velocity);
    float GetMass(BodyHandle body) const;
    void SetMass(BodyHandle body, float mass);
    /// An inactive body is out of the simulation (its object is inactive); it keeps its state.
    bool IsActive(BodyHandle body) const;
    void SetActive(BodyHandle body, bool isActive);
    bool IsKinematic(BodyHandle body) const;
    void SetKinematic(BodyHandle body, bool isKinematic);
    /// Adds a force or velocity change at the centre of mass; no effect on a kinematic body.
    void AddForce(BodyHandle body, glm::vec3 force, ForceMode mode = ForceMode::Force);

    // Colliders.
    /// Creates a collider; with settings.Body set it becomes that body's shape (one collider per body).
    ColliderHandle CreateCollider(const ColliderSettings& settings);
    void DestroyCollider(ColliderHandle collider);
    bool IsValid(ColliderHandle collider) const;
    std::uintptr_t GetUserData(ColliderHandle collider) const;
    /// The body the collider shapes, or a null handle for a static collider.
    BodyHandle GetBody(ColliderHandle collider) const;
    bool IsEnabled(ColliderHandle collider) const;
    void SetEnabled(ColliderHandle collider, bool isEnabled);
    bool IsTrigger(ColliderHandle collider) const;
    void SetTrigger(ColliderHandle collider, bool isTrigger);
    float GetBounciness(ColliderHandle collider) const;
    void SetBounciness(ColliderHandle collider, float bounciness);
    float GetFriction(ColliderHandle collider) const;
    void SetFriction(ColliderHandle collider, float friction);
    int GetLayer(ColliderHandle collider) const;
    void SetLayer(ColliderHandle collider, int layer);
    const std::string& GetTag(ColliderHandle collider) const;
    void SetTag(ColliderHandle collider, std::string_view tag);
    bool HasTag(ColliderHandle collider, std::string_view tag) const;
    /// Moves a static collider; a collider on a body moves with its body.
    void SetPose(ColliderHandle collider, glm::vec3 position, glm::quat rotation);
    /// World position of the collider's shape centre.
    glm::vec3 GetPosition(ColliderHandle collider) const;

    // Layers: by default every layer collides with every layer.
    bool GetLayerCollision(int layerA, int layerB) const;
    void SetLayerCollision(int layerA, int layerB, bool collides);

    /// Closest hit along the ray within maxDistance, among colliders on layers in mask.
    std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  LayerMask mask = AllLayers,
                                  TriggerQuery triggers = TriggerQuery::UseSetting) const;

    /// Advances the world by one fixed step and gathers the events of contacts and overlaps that
    /// began during it. The events stay readable until the next Step.
    void Step() { Step(_settings.FixedStep); }
    /// The same with a step of dt seconds (the engine's fixed step).
    void Step(float dt);
    /// Events of the last Step, in a stable order.
    std::span<const ContactEvent> GetEvents() const { return _events; }

    int GetBodyCount() const { return _bodyCount; }
    int GetColliderCount() const { return _colliderCount; }
    /// Bullet's own world, read-only: for benchmarks that count the work it does.
    const btDiscreteDynamicsWorld& GetBulletWorld() const { return *_world; }
    /// Bullet's own body, read-only, or null for a stale handle: for benchmarks that copy its state.
    const btRigidBody* TryGetBulletBody(BodyHandle body) const;

private:
    struct Body;
    struct Collider;

    Body& GetBodySlot(BodyHandle body);
    const Body& GetBodySlot(BodyHandle body) const;
    Collider& GetColliderSlot(ColliderHandle collider);
    const Collider& GetColliderSlot(ColliderHandle collider) const;
    ColliderHandle HandleOf(const btCollisionObject* object) const;
    const btTransform& OffsetOf(const Body& body) const;
    btTransform ObjectPose(const Body& body) const;
    void PlaceShape(Body& body, const btTransform& shape);
    btCollisionObject* ObjectOf(const Collider& collider) const;
    void AddToWorld(Collider& collider);
    void RemoveFromWorld(Collider& collider);
    void CheckRoom() const;
    void Park(btCollisionObject& object);
    void Unpark(btCollisionObject& object, int group, int mask);
    void SendToLot(btBroadphaseProxy& proxy);
    void KeepBoxesOf(const BroadphaseSettings& settings);
    void RefreshBody(Body& body);
    void UpdateMassProperties(Body& body);
    void ForgetPairs(std::uint32_t colliderIndex);
    void GatherEvents();
    void DropDuplicateEvents();

    PhysicsSettings _settings;
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btEmptyShape> _emptyShape;

    std::vector<std::unique_ptr<Body>> _bodies;
    std::vector<std::uint32_t> _freeBodies;
    std::vector<std::unique_ptr<Collider>> _colliders;
    std::vector<std::uint32_t> _freeColliders;
    int _bodyCount = 0;
    int _colliderCount = 0;
    std::uint32_t _gathering = 1; ///< counts GatherEvents calls; see Collider::TouchedAt

    std::uint32_t _layerMatrix[LayerCount];
    detail::PairSet _touching;     // pair keys that touched in the last step
    detail::PairSet _touchingNext; // the step being gathered
    std::vector<ContactEvent> _events;
    std::vector<std::uint64_t> _eventKeys;  // pair key of each event, for the duplicate pass
    std::vector<std::uint32_t> _eventOrder; // scratch: event indices sorted by pair key
};

} // namespace platform::physics
