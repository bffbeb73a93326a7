/*
 * Runs the physics part of a fixed step over the bodies and static colliders that have listed
 * themselves here. FixedStep sends moved transforms to the world, steps it, writes poses back and
 * then turns the contact events into hook calls on scene components. The lists hold plain pointers
 * they do not own, and a listed component stores its own index, so it can leave without a search.
 * Raycast and Deliver get from a world collider to its component through the user data set in
 * Collider::Create.
 */
#include "platform/physics/components/PhysicsSystem.h"

#include "platform/physics/components/BoxCollider.h"
#include "platform/physics/components/CapsuleCollider.h"
#include "platform/physics/components/Collision.h"
#include "platform/physics/components/PhysicsField.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/physics/components/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::physics {

namespace {

template <typename Hook>
void ForEachLiveComponent(scene::GameObject& object, Hook&& hook) {
    // By index: a hook may add components to the object while it is being served.
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        scene::Component& component = object.GetComponentAt(i);
        // Tested when its turn comes, so a component that an earlier hook disabled is skipped.
        if (component.IsActiveAndEnabled()) hook(component);
    }
}

} // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings) : _world(settings) {
    _bodies.reserve(1024);
    _statics.reserve(256);
}

// Rigidbody::Bind trusts its stored system while _slot is set; resetting the slot makes it look
// the system up again instead of using a dead pointer.
PhysicsSystem::~PhysicsSystem() {
    // Components may outlive the system only in a torn-down engine; make them forget it.
    for (Rigidbody* body : _bodies)
        body->_slot = SIZE_MAX;
    for (Collider* collider : _statics)
        collider->_staticSlot = SIZE_MAX;
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (body._slot != SIZE_MAX) return;
    body._slot = _bodies.size();
    _bodies.push_back(&body);
}

// The last entry fills the gap, so list order is not kept: removing slot 1 of four moves the body
// in slot 3 to slot 1.
void PhysicsSystem::Remove(Rigidbody& body) {
    if (body._slot == SIZE_MAX) return;
    Rigidbody* last = _bodies.back();
    _bodies[body._slot] = last;
    last->_slot = body._slot;
    _bodies.pop_back();
    // Reset after the move, because when the body is itself the last entry, the assignment to
    // last->_slot writes this same field.
    body._slot = SIZE_MAX;
}

void PhysicsSystem::AddStatic(Collider& collider) {
    if (collider._staticSlot != SIZE_MAX) return;
    collider._staticSlot = _statics.size();
    _statics.push_back(&collider);
}

void PhysicsSystem::RemoveStatic(Collider& collider) {
    if (collider._staticSlot == SIZE_MAX) return;
    Collider* last = _statics.back();
    _statics[collider._staticSlot] = last;
    last->_staticSlot = collider._staticSlot;
    _statics.pop_back();
    collider._staticSlot = SIZE_MAX;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask,
                                                 TriggerQuery triggers) const {
    const auto hit = _world.Raycast(origin, direction, maxDistance, mask, triggers);
    if (!hit) return std::nullopt;
    RaycastHit result;
    result.Point = hit->Point;
    result.Normal = hit->Normal;
    result.Distance = hit->Distance;
    result.HitCollider = reinterpret_cast<Collider*>(_world.GetUserData(hit->Collider));
    return result;
}

void PhysicsSystem::FixedStep(float fixedDeltaTime) {
    for (Rigidbody* body : _bodies)
        body->PushPose();
    for (Collider* collider : _statics)
        collider->FollowTransform();
    _world.Step(fixedDeltaTime);
    for (Rigidbody* body : _bodies)
        body->PullPose();
    // Hooks may enable, disable or destroy components and so change both lists, which is why they
    // run after the loops over them. They also see transforms this step has already updated.
    Deliver();
}

void PhysicsSystem::Deliver() {
    for (const ContactEvent& event : _world.GetEvents()) {
        // A hook earlier in this loop may have destroyed a party's collider.
        if (!_world.IsValid(event.A) || !_world.IsValid(event.B)) continue;
        auto* a = reinterpret_cast<Collider*>(_world.GetUserData(event.A));
        auto* b = reinterpret_cast<Collider*>(_world.GetUserData(event.B));
        if (event.Kind == ContactKind::TriggerEnter) {
            ForEachLiveComponent(a->GetGameObject(), [&](scene::Component& c) { c.OnTriggerEnter(*b); });
            ForEachLiveComponent(b->GetGameObject(), [&](scene::Component& c) { c.OnTriggerEnter(*a); });
            continue;
        }
        Collision seenByA{b, b->TryGetAttachedRigidbody(), event.Point, event.Normal, event.RelativeVelocity};
        // The event is told from A's side, so B's view flips the normal and the velocity: a normal
        // of (0, 1, 0) for A is (0, -1, 0) for B.
        Collision seenByB{a, a->TryGetAttachedRigidbody(), event.Point, -event.Normal,
                          -event.RelativeVelocity};
        ForEachLiveComponent(a->GetGameObject(), [&](scene::Component& c) { c.OnCollisionEnter(seenByA); });
        ForEachLiveComponent(b->GetGameObject(), [&](scene::Component& c) { c.OnCollisionEnter(seenByB); });
    }
}

} // namespace platform::physics
