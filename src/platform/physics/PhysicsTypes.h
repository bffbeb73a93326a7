#pragma once

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::physics {

/// Number of collision layers; a layer is an index in [0, LayerCount).
inline constexpr int LayerCount = 32;
/// A layer mask has bit i set for layer i.
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;

/// Weak handle of a rigid body: reads as invalid once the body is destroyed.
struct BodyHandle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0; ///< 0 is never issued, so a default handle is null.
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(BodyHandle, BodyHandle) = default;
};

/// Weak handle of a collider: reads as invalid once the collider is destroyed.
struct ColliderHandle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(ColliderHandle, ColliderHandle) = default;
};

/// How the world finds the pairs of colliders whose boxes overlap.
enum class BroadphaseKind {
    Tree,          ///< a tree of boxes: any world size, no bounds to know
    SweepAndPrune, ///< sorted box ends within fixed bounds: cheap for many slow movers in a small field
};

struct BroadphaseSettings {
    BroadphaseKind Kind = BroadphaseKind::Tree;
    glm::vec3 WorldMin{-100.0f}; ///< sweep and prune: the field's bounds (boxes beyond are clamped to them)
    glm::vec3 WorldMax{100.0f};
    int MaxObjects = 4096; ///< sweep and prune: colliders it can hold, at most 32766
    friend bool operator==(const BroadphaseSettings&, const BroadphaseSettings&) = default;
};

struct PhysicsSettings {
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    float FixedStep = 0.02f;         ///< seconds per step; Step() advances exactly this much
    bool RaycastsHitTriggers = true; ///< whether ray casts report trigger colliders unless told otherwise
    int ExpectedContactPairs = 1024; ///< capacity reserved up front so steps do not allocate
    BroadphaseSettings Broadphase;
};

struct BodySettings {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Velocity{0.0f};
    float Mass = 1.0f;        ///< kilograms; must be positive
    bool IsKinematic = false; ///< moved by SetPose only; forces and impulses have no effect
    bool UseGravity = true;
    bool FreezeRotation = false;
    float LinearDamping = 0.0f;
    float AngularDamping = 0.05f;
    std::uintptr_t UserData =
        0; ///< owner's value, handed back untouched (the scene bridge keeps its object here)
};

enum class ShapeKind { Box, Sphere, Capsule };

/// How an impulse-like call changes a body. Force is continuous: it acts over the next step and is
/// then cleared, like a force accumulated during a frame.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

struct ColliderSettings {
    ShapeKind Shape = ShapeKind::Box;
    glm::vec3 Size{1.0f};     ///< box: full extents
    float Radius = 0.5f;      ///< sphere and capsule
    float Height = 2.0f;      ///< capsule: total height including both caps, along local y
    glm::vec3 Center{0.0f};   ///< offset of the shape from its body or pose, in local space
    BodyHandle Body;          ///< the body this collider shapes; null for a static collider
    glm::vec3 Position{0.0f}; ///< pose of a static collider (ignored with a body)
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool IsEnabled = true;
    bool IsTrigger = false;
    float Bounciness = 0.0f; ///< 0..1; combined as the average of both parties
    float Friction = 0.6f;   ///< combined as the average of both parties
    int Layer = 0;
    std::string Tag = "Untagged";
    std::uintptr_t UserData = 0;
};

struct RayHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    ColliderHandle Collider;
};

/// Whether a ray cast sees trigger colliders.
enum class TriggerQuery { UseSetting, Hit, Ignore };

enum class ContactKind { TriggerEnter, CollisionEnter };

/// The beginning of an overlap (a trigger takes part) or a contact (two solid colliders, one of them
/// on a dynamic body). Reported once per begin; both colliders are parties, A before B.
struct ContactEvent {
    ContactKind Kind = ContactKind::CollisionEnter;
    ColliderHandle A;
    ColliderHandle B;
    glm::vec3 Point{0.0f};            ///< a world contact point
    glm::vec3 Normal{0.0f};           ///< world normal pointing from B towards A
    glm::vec3 RelativeVelocity{0.0f}; ///< velocity of A minus velocity of B at the begin
};

} // namespace platform::physics
