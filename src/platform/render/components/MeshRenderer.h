#pragma once

#include "platform/render/MeshData.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/IColorTarget.h"
#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace platform::render::components {

class Theme;

/// A material: a colour drawn lit or unlit. Colour changes (and colour tweens) show next frame.
struct Material {
    scene::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool Unlit = false;
    /// The theme role this material plays ("Lane", "Enemy"); the active theme's colour for it
    /// replaces Color whenever the renderer is enabled. Empty: Color as written.
    std::string Surface;

    glm::vec4 GetColor() const { return {Color.R, Color.G, Color.B, Color.A}; }
    void SetColor(glm::vec4 c) { Color = {c.r, c.g, c.b, c.a}; }
    void Fields(scene::FieldVisitor& v);
};

/// Draws one primitive mesh at the object's transform, moved and scaled by Offset and Size so a
/// composed model (a body, a head, a barrel) is a few child objects with one renderer each.
class MeshRenderer : public scene::Component, public tween::IColorTarget {
public:
    /// "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad" or "Cone".
    std::string Mesh = "Box";
    glm::vec3 Offset{0.0f};
    glm::vec3 Size{1.0f};
    Material SharedMaterial;

    Material& GetMaterial() { return SharedMaterial; }
    /// The material colour, for tweens and animation clips.
    scene::Color GetColor() const override { return SharedMaterial.Color; }
    void SetColor(const scene::Color& color) override { SharedMaterial.Color = color; }
    /// The primitive to draw; Box when Mesh names none (reported once per name).
    MeshKind GetMeshKind() const;
    glm::mat4 GetDrawMatrix() const;

    /// Whitens the renderer for a moment (a hit): to `color` and back over `seconds`, through the
    /// engine's tweens, on top of the material so a running colour tween of the material is left
    /// alone. A new flash replaces a running one; without the tween subsystem nothing happens.
    void Flash(float seconds = 0.1f, const scene::Color& color = {1.0f, 1.0f, 1.0f, 1.0f});
    /// The flash now: its RGB is mixed into the material by its alpha (0 when not flashing).
    const scene::Color& GetFlash() const { return _flash; }
    /// The colour drawn: the material colour with the flash mixed in.
    glm::vec4 GetDrawColor() const;

    /// Takes the colour the active theme gives the material's role, if it gives one.
    void ApplyTheme(const Theme* theme);
    /// Back to the colour the renderer was made with, or its theme's (a pooled body reused after
    /// it faded).
    void RestoreColor();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;

private:
    mutable MeshKind _kind = MeshKind::Box;
    mutable std::string _parsed; // the Mesh text _kind was read from
    scene::Color _flash{1.0f, 1.0f, 1.0f, 0.0f};
    scene::Color _madeColor{1.0f, 1.0f, 1.0f, 1.0f}; // the material's colour when made
    tween::Tween _flashTween;
};

} // namespace platform::render::components
