/*
 * Sets up a multiplier pad as it spawns. The amount set in the scene goes into the entity's
 * Multiply component and onto the pad's label, and the label is corrected for the pad's own scale.
 */
#include "game/templates/MultiplyTemplate.h"

#include "game/components/FieldComponents.h"
#include "game/templates/MultiplyCountLabel.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace game {

void MultiplyTemplate::OnSpawn(ecs::Entity entity, ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    world.Get<Multiply>(entity).MultiplyAmount = _multiplyAmount;
    ChangeText(GetGameObject().GetTransform().GetLocalScale());
    AddMultiplyCountLabel(GetGameObject(), entity, world);
}

void MultiplyTemplate::ChangeText(const glm::vec3& size) {
    // A pad scaled to 2 in x would draw its label twice as wide, so a label scale of 1 becomes
    // 0.5. The division starts from the label's current scale, so each further call narrows it
    // again. A zero width is skipped, as it cannot be divided by.
    if (auto* label = _multiplyTextTransform.TryGet(); label && size.x != 0.0f) {
        glm::vec3 scale = label->GetLocalScale();
        scale.x /= size.x;
        label->SetLocalScale(scale);
    }
    if (auto* text = _multiplyText.TryGet()) text->SetText("x" + std::to_string(_multiplyAmount));
}

void MultiplyTemplate::Fields(platform::scene::FieldVisitor& v) {
    ViewElement::Fields(v);
    v.Field("_multiplyAmount", _multiplyAmount);
    v.Field("_multiplyTextTransform", _multiplyTextTransform, platform::scene::OwnPart);
    v.Field("_multiplyText", _multiplyText, platform::scene::OwnPart);
}

} // namespace game
