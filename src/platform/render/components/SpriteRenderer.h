#pragma once

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/IColorTarget.h"

#include <string>

namespace platform::render::components {

/// Draws a sprite as a quad in the object's x-y plane (lay it flat with the object's rotation).
class SpriteRenderer final : public scene::Component, public tween::IColorTarget {
public:
    /// A built-in sprite ("disc", "ring", "rounded", "white", "hand") or a PNG under assets/.
    std::string Sprite = "disc";
    scene::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    float PixelsPerUnit = 64.0f; ///< sprite pixels per world unit

    scene::Color GetColor() const override { return Color; }
    void SetColor(const scene::Color& color) override { Color = color; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;
};

} // namespace platform::render::components
