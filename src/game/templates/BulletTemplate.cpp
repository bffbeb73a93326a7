/*
 * Spawning binds the ball's entity to its scene object: the components get the rigidbody,
 * transform, multiply points, ricochet count and gate effect, and a new trigger listener gets the
 * entity. OnSpawn only copies the serialized fields, so they have to be filled through Fields
 * before it runs.
 */
#include "game/templates/BulletTemplate.h"

#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/templates/TemplateParts.h"
#include "platform/physics/components/Rigidbody.h"
#include "platform/scene/FieldVisitor.h"

namespace game {

void BulletTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    platform::scene::GameObject& object = GetGameObject();
    world.Get<Bullet>(entity).RB = object.TryGetComponent<platform::physics::Rigidbody>();
    auto& listener = object.AddComponent<views::TriggerListener>();
    BulletTag& tag = world.Get<BulletTag>(entity);
    // Has to come before the reserve below, which counts these points: 2 children and 5 points
    // make room for 7.
    if (auto* points = _multiply.TryGet()) CollectTransforms(*points, tag.MultiplyPoints);
    tag.Transform = &object.GetTransform();
    // Copies made at a gate wait under this ball for the rest of their frame, one per multiply point.
    object.GetTransform().ReserveChildren(object.GetTransform().GetChildCount() + tag.MultiplyPoints.size());
    world.Get<Ricochet>(entity).Count = _ricochete;
    world.Get<BulletVFX>(entity).Multiply = _multiplyVFX;
    // The result is dropped: the call only puts the InPool marker on the entity.
    world.Get<InPool>(entity);
    listener.Entity = entity;
    _components.emplace_back(&listener);
}

void BulletTemplate::Fields(platform::scene::FieldVisitor& v) {
    ViewElement::Fields(v);
    v.Field("_multiplyVFX", _multiplyVFX);
    v.Field("_multiply", _multiply);
    v.Field("_ricochete", _ricochete);
}

} // namespace game
