#pragma once

#include "platform/render/components/TextMesh.h"
#include "platform/scene/Object.h"
#include "views/ViewElement.h"

namespace game {

/// A multiplier gate that swings sideways; its label, when given, shows its multiplier.
class GateTemplate final : public views::ViewElement {
public:
    void OnSpawn(ecs::Entity entity, ecs::World& world) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Seconds per leg of the swing.
    float _speed = 1.0f;
    /// Width of the swing, centred on the spawn point.
    float _distance = 2.0f;
    int _multiplyAmount = 3;
    /// Optional label that shows "x" and the multiplier.
    platform::scene::Ref<platform::render::components::TextMesh> _multiplyText;
};

} // namespace game
