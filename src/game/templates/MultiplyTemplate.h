#pragma once

#include "platform/render/components/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "views/ViewElement.h"

namespace game {

/// A fixed multiplier pad with its label.
class MultiplyTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// The label shows "x" and this amount and keeps its proportions however the pad is scaled.
    void ChangeText(const glm::vec3& size);

    int _multiplyAmount = 3;
    platform::scene::Ref<platform::scene::Transform> _multiplyTextTransform;
    platform::scene::Ref<platform::render::components::TextMesh> _multiplyText;
};

} // namespace game
