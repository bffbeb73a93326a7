/*
 * Carries physics callbacks into the entity world: a listener that was given its entity writes the
 * contact or overlap into a component there, together with the entity found on or above the other
 * object. The provider registers both event components as one-frame on the end group, so systems
 * must read them before that group runs.
 */
#include "views/PhysicsListeners.h"

#include "platform/ecs/World.h"
#include "platform/scene/GameObject.h"
#include "views/EntityRef.h"
#include "views/ViewHubProvider.h"

namespace views {

ecs::Entity FindEntityUpwards(const platform::scene::GameObject& object) {
    // Inactive ancestors count too: a pooled ball's child collider still belongs to the ball.
    const EntityRef* ref = object.TryGetComponentInParent<EntityRef>(true);
    return ref ? ref->Entity : ecs::Entity::Null();
}

void CollisionListener::OnCollisionEnter(const platform::physics::Collision& collision) {
    // EntityInit sets Entity, and the entity may die while the object lives on; a contact that
    // finds no live entity is dropped.
    if (!Entity.IsAlive()) return;
    Collidied& event = Entity.Get<Collidied>();
    event.Collision = Contact::From(collision);
    event.Other = FindEntityUpwards(collision.GetGameObject());
}

void TriggerListener::OnTriggerEnter(platform::physics::Collider& other) {
    if (!Entity.IsAlive()) return;
    // There is one Triggered per entity, so a second overlap in the same frame overwrites both
    // fields of the first.
    Triggered& event = Entity.Get<Triggered>();
    event.Collider = &other;
    event.Other = FindEntityUpwards(other.GetGameObject());
}

void RigidbodyRef::EntityInit(ecs::Entity ecsEntity, ecs::World& ecsWorld, bool) {
    ecsWorld.Get<RigidbodyComponent>(ecsEntity).Rigidbody = _rb;
}

std::unique_ptr<ecs::Systems> UPhysicsProvider::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                           ecs::Systems&) {
    endFrame.OneFrame<Collidied>();
    endFrame.OneFrame<Triggered>();
    return std::make_unique<ecs::Systems>(world, AssetName(*this));
}

} // namespace views
