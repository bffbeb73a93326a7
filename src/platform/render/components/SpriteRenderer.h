#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/IColorTarget.h"

#include <string>

namespace platform::render::components {

/// How a sprite field is declared: a built-in sprite's name or a PNG under assets/, checked where
/// the file names it.
inline constexpr scene::AssetPathRule SpritePath{.Builtin = BuiltinSpriteNames};
/// The same for an image, whose empty sprite draws plain colour.
inline constexpr scene::AssetPathRule ImageSpritePath{.Builtin = BuiltinSpriteNames, .AllowEmpty = true};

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
