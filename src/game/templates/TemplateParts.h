#pragma once
// Steps several entity templates share.

#include "game/components/FieldComponents.h"
#include "platform/ecs/World.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "views/PhysicsListeners.h"
#include "views/ViewElement.h"

#include <vector>

namespace game {

/// Adds a trigger listener to the element's object, bound to `entity`, and lists it among the
/// element's view components so the binding step reaches it too.
inline views::TriggerListener& AddTriggerListener(views::ViewElement& element, ecs::Entity entity) {
    auto& listener = element.GetGameObject().AddComponent<views::TriggerListener>();
    listener.Entity = entity;
    element._components.emplace_back(&listener);
    return listener;
}

/// `root`'s transform and those of its active descendants: `root` first, then depth first.
inline void CollectTransforms(platform::scene::Transform& root,
                              std::vector<platform::scene::Ref<platform::scene::Transform>>& out) {
    out.emplace_back(&root);
    for (platform::scene::Transform* child : root.GetChildren())
        if (child->GetGameObject().IsActiveSelf()) CollectTransforms(*child, out);
}

/// The rigid bodies of `object` and of its active descendants, in the same order.
inline void CollectRigidbodies(const platform::scene::GameObject& object,
                               std::vector<platform::scene::Ref<platform::physics::Rigidbody>>& out) {
    std::vector<platform::physics::Rigidbody*> bodies;
    object.GetComponentsInChildren(bodies, false);
    for (platform::physics::Rigidbody* body : bodies)
        out.emplace_back(body);
}

/// The shared set-up of both breakable obstacles: the trigger listener and the pieces, gathered
/// once so that breaking the obstacle later creates nothing.
inline void SpawnBreakable(views::ViewElement& element, ecs::Entity entity, ecs::World& world,
                           const platform::scene::Ref<platform::render::components::ParticleSystem>& effect) {
    element.views::ViewElement::OnSpawn(entity, world);
    AddTriggerListener(element, entity);
    DesctructibleObstacle& obstacle = world.Get<DesctructibleObstacle>(entity);
    CollectRigidbodies(element.GetGameObject(), obstacle.RigidBodyList);
    CollectTransforms(element.GetGameObject().GetTransform(), obstacle.Transforms);
    obstacle.ParticleSystem = effect;
}

} // namespace game
