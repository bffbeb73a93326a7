/*
 * Puts one primitive mesh on screen: holds its shape, placement and material, and works out the
 * matrix and colour RenderSystem::DrawFrame reads for it. The drawn colour has two layers, the
 * material colour, which themes and tweens write, and a flash kept apart in _flash and mixed in
 * only when drawing. RenderSystem knows the renderer between OnEnable and OnDisable, and each
 * enable takes up the active theme's colour again.
 */
#include "platform/render/components/MeshRenderer.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/Theme.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform::render::components {

void Material::Fields(scene::FieldVisitor& v) {
    v.Field("Color", Color);
    v.Field("Unlit", Unlit);
    v.Field("Surface", Surface);
}

glm::mat4 MeshRenderer::GetDrawMatrix() const {
    // Size acts on the mesh first, then Offset, then the object's transform, so Offset is not
    // multiplied by Size: with Size 2 and Offset (0, 1, 0) the mesh point (0, 0.5, 0) lands at (0,
    // 2, 0) in the object's space.
    return glm::scale(glm::translate(GetTransform().GetLocalToWorldMatrix(), Offset), Size);
}

MeshKind MeshRenderer::GetMeshKind() const {
    if (_parsed == Mesh) return _kind;
    // Remembered before parsing, so an unknown name is logged once and not on every drawn frame.
    _parsed = Mesh;
    if (auto kind = TryParseMeshKind(Mesh)) {
        _kind = *kind;
    } else {
        platform::log::Log::Error(
            "{} on \"{}\": unknown mesh \"{}\" (Box, Sphere, Capsule, Cylinder, Plane, Quad or Cone)",
            GetTypeName(), GetGameObject().GetName(), Mesh);
        _kind = MeshKind::Box;
    }
    return _kind;
}

void MeshRenderer::Flash(float seconds, const scene::Color& color) {
    auto* tweens = GetEngine().TryGetSubsystem<tween::TweenSystem>();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!tweens || !(seconds > 0.0f)) return;
    // Two sequences must not write _flash at once.
    _flashTween.Kill();
    const scene::RefBase self(this);
    auto get = [this] { return _flash; };
    auto set = [this](const scene::Color& c) { _flash = c; };
    // A quick rise and a longer fall reads as a flash rather than a blink.
    scene::Color on = color;
    on.A = 1.0f;
    scene::Color off = color;
    off.A = 0.0f;
    // Both ends share the RGB and differ only in alpha, so the tint stays constant while its
    // weight moves. For 0.1 seconds that is 0.03 up and 0.07 down.
    _flash = off;
    _flashTween = tweens->CreateSequence();
    _flashTween.Append(tweens->DoColor(self, get, set, on, seconds * 0.3f).SetEase(tween::Ease::Linear))
        .Append(tweens->DoColor(self, get, set, off, seconds * 0.7f).SetEase(tween::Ease::OutQuad));
}

glm::vec4 MeshRenderer::GetDrawColor() const {
    const glm::vec4 material = SharedMaterial.GetColor();
    const float k = std::clamp(_flash.A, 0.0f, 1.0f);
    if (k <= 0.0f) return material;
    // At k 0.5 a material red of 0.2 under a white flash draws as 0.6. Alpha is left out of the
    // mix, so a flash never makes a see-through body more solid.
    return {material.r + (_flash.R - material.r) * k, material.g + (_flash.G - material.g) * k,
            material.b + (_flash.B - material.b) * k, material.a};
}

void MeshRenderer::ApplyTheme(const Theme* theme) {
    if (SharedMaterial.Surface.empty() || !theme) return;
    if (const scene::Color* color = theme->TryGetSurface(SharedMaterial.Surface)) {
        // The alpha stays the material's: a see-through panel keeps its see-through.
        SharedMaterial.Color = {color->R, color->G, color->B, SharedMaterial.Color.A};
    }
}

void MeshRenderer::RestoreColor() {
    // The made colour goes back first because ApplyTheme replaces only RGB: the alpha lost in a
    // fade has to come from here.
    SharedMaterial.Color = _madeColor;
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) ApplyTheme(system->TryGetTheme());
}

void MeshRenderer::Awake() {
    // Must be read before OnEnable lets a theme overwrite the colour.
    _madeColor = SharedMaterial.Color;
}

void MeshRenderer::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) {
        system->Add(*this);
        ApplyTheme(system->TryGetTheme());
    }
}

void MeshRenderer::OnDisable() {
    // A pooled object comes back without the flash it left with.
    _flashTween.Kill();
    _flash.A = 0.0f;
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void MeshRenderer::Fields(scene::FieldVisitor& v) {
    v.Field("Mesh", Mesh);
    v.Field("Offset", Offset);
    v.Field("Size", Size);
    v.Field("Material", SharedMaterial);
}

} // namespace platform::render::components
