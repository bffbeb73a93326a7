/*
 * Turns the component's fields and its object's world placement into a ground disc for the
 * renderer. The component is registered with the RenderSystem while enabled, if the engine has
 * one. GetInstance computes the disc anew at each call, so moves and field changes need no
 * notification.
 */
#include "platform/render/components/BlobShadow.h"

#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace platform::render::components {

std::optional<BlobShadowInstance> BlobShadow::GetInstance() const {
    const scene::Transform& t = GetTransform();
    const glm::vec3 position = t.GetPosition();
    const glm::vec3 scale = t.GetLossyScale();
    // The larger horizontal scale keeps the disc round, and abs copes with mirrored objects.
    float radius = Radius * std::max(std::abs(scale.x), std::abs(scale.z));
    float opacity = std::clamp(Opacity, 0.0f, 1.0f);
    // The test also avoids dividing by zero. With FadeHeight 4 and the object 1 above the ground,
    // rise is 0.25: opacity 0.35 drops to 0.2625 and radius 0.5 grows to 0.5375.
    if (FadeHeight > 0.0f) {
        // Higher up the shadow spreads a little and pales: the light is not a point.
        const float rise = std::clamp((position.y - GroundHeight) / FadeHeight, 0.0f, 1.0f);
        opacity *= 1.0f - rise;
        radius *= 1.0f + 0.3f * rise;
    }
    if (radius <= 0.0f || opacity <= 0.0f) return std::nullopt;
    return BlobShadowInstance{
        {position.x, GroundHeight, position.z}, radius, opacity, std::clamp(Softness, 0.0f, 1.0f)};
}

void BlobShadow::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Add(*this);
}

void BlobShadow::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void BlobShadow::Fields(scene::FieldVisitor& v) {
    v.Field("Radius", Radius, {0.0, 100.0});
    v.Field("Opacity", Opacity, {0.0, 1.0});
    v.Field("Softness", Softness, {0.0, 1.0});
    v.Field("GroundHeight", GroundHeight);
    v.Field("FadeHeight", FadeHeight, {0.0, 1000.0});
}

} // namespace platform::render::components
