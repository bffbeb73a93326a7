/*
 * Spawning gives one entity both sides of a gate: the Gate data for its swing and the Multiply
 * amount for balls. The amount also writes the optional sign, so 3 reads "x3", and a separate
 * count label is added last.
 */
#include "game/templates/GateTemplate.h"

#include "game/components/FieldComponents.h"
#include "game/templates/MultiplyCountLabel.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace game {

void GateTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    platform::scene::Transform& transform = GetGameObject().GetTransform();
    Gate& gate = world.Get<Gate>(entity);
    gate.Distance = _distance;
    gate.Speed = _speed;
    gate.Transform = &transform;
    // Taken at spawn, before the gate has swung, because the swing is centred on this point.
    gate.position = transform.GetPosition();
    world.Get<Multiply>(entity).MultiplyAmount = _multiplyAmount;
    // The label is written from the amount so the two can never disagree.
    if (auto* text = _multiplyText.TryGet()) text->SetText("x" + std::to_string(_multiplyAmount));
    AddMultiplyCountLabel(GetGameObject(), entity, world);
}

void GateTemplate::Fields(platform::scene::FieldVisitor& v) {
    ViewElement::Fields(v);
    v.Field("_speed", _speed);
    v.Field("_distance", _distance);
    v.Field("_multiplyAmount", _multiplyAmount);
    v.Field("_multiplyText", _multiplyText, platform::scene::OwnPart);
}

} // namespace game
