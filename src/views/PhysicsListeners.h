#pragma once

#include "core/ISystemsProvider.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/FieldVisitor.h"
#include "views/PhysicsEvents.h"
#include "views/ViewComponent.h"

namespace views {

/// Puts `Collidied` on its entity when a solid contact begins on its object.
class CollisionListener final : public ViewComponent {
public:
    void EntityInit(ecs::Entity ecsEntity, ecs::World&, bool) override { Entity = ecsEntity; }
    void OnCollisionEnter(const platform::physics::Collision& collision) override;
    ecs::Entity Entity;
};

/// Puts `Triggered` on its entity when another collider begins to overlap a trigger of its object
/// (or a trigger begins to overlap it).
class TriggerListener final : public ViewComponent {
public:
    void EntityInit(ecs::Entity ecsEntity, ecs::World&, bool) override { Entity = ecsEntity; }
    void OnTriggerEnter(platform::physics::Collider& other) override;
    ecs::Entity Entity;
};

/// Publishes a rigid body on the entity as `RigidbodyComponent`.
class RigidbodyRef final : public ViewComponent {
public:
    void EntityInit(ecs::Entity ecsEntity, ecs::World& ecsWorld, bool) override;
    void Fields(platform::scene::FieldVisitor& v) override { v.Field("_rb", _rb); }
    platform::scene::Ref<platform::physics::Rigidbody> _rb;
};

/// The physics bridge's provider: an empty group named after the asset; the contact events are
/// removed by the end group it is handed, `Collidied` first.
class UPhysicsProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;
};

} // namespace views
