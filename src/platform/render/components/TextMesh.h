#pragma once

#include "platform/render/Font.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/IColorTarget.h"

#include <string>
#include <string_view>

namespace platform::render::components {

/// A text label in the world (counters over enemies, numbers on gates), in the object's x-y
/// plane, reading along +x... seen from the camera; one line is CharacterSize units tall.
class TextMesh final : public scene::Component, public tween::IColorTarget {
public:
    std::string Text;
    scene::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    float CharacterSize = 1.0f;
    /// 0 left, 1 centre, 2 right.
    int Alignment = 1;
    /// Turn to face the camera every frame (labels over moving enemies stay readable).
    bool FaceCamera = false;

    /// Replaces the text, reusing storage (no allocation once it is long enough).
    void SetText(std::string_view text) { Text.assign(text.data(), text.size()); }

    scene::Color GetColor() const override { return Color; }
    void SetColor(const scene::Color& color) override { Color = color; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;
};

} // namespace platform::render::components
