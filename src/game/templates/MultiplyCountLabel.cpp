/*
 * Gives a multiplier a floating count label: a child object with camera-facing text, tinted like
 * the multiplier's largest visible part. FindColor picks the tint, and AddMultiplyCountLabel then
 * builds the child and stores references to it in the entity's MultiplyLabel.
 */
#include "game/templates/MultiplyCountLabel.h"

#include "game/components/LookComponents.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/Scene.h"

#include <cmath>
#include <vector>

namespace game {

namespace {

constexpr float LabelHeight = 3.0f; // above the multiplier's origin, clear of its "xN" sign

// Walks the whole subtree; `best` and `color` are shared by all the calls, so the largest renderer
// anywhere wins, and on a tie the first one found stays.
void FindColor(platform::scene::Transform& t, float& best, platform::scene::Color& color) {
    std::vector<platform::render::components::MeshRenderer*> renderers;
    t.GetGameObject().GetComponents(renderers);
    for (auto* renderer : renderers) {
        const glm::vec3 s = renderer->Size * t.GetLossyScale();
        // Half the surface of the scaled box: sides 2, 1 and 3 give 2 + 3 + 6 = 11. The absolute
        // values keep mirrored, negative scales from lowering the sum.
        const float area = std::abs(s.x * s.y) + std::abs(s.y * s.z) + std::abs(s.x * s.z);
        if (area > best) {
            best = area;
            color = renderer->SharedMaterial.Color;
        }
    }
    for (platform::scene::Transform* child : t.GetChildren())
        FindColor(*child, best, color);
}

} // namespace

void AddMultiplyCountLabel(platform::scene::GameObject& multiplier, ecs::Entity entity, ecs::World& world) {
    MultiplyLabel& label = world.Get<MultiplyLabel>(entity);
    float best = 0.0f;
    // Stays in use when no renderer has an area above 0.
    platform::scene::Color color{1.0f, 0.9f, 0.4f, 1.0f};
    FindColor(multiplier.GetTransform(), best, color);
    // Its own colour, opaque: the see-through panel's tint would wash out over a light lane.
    label.Tint = {color.R, color.G, color.B, 1.0f};

    platform::scene::GameObject& object = multiplier.GetScene().CreateObject("MultiplyCount");
    platform::scene::Transform& t = object.GetTransform();
    t.SetParent(&multiplier.GetTransform(), false);
    // A pad stretched sideways must not stretch its number.
    const glm::vec3 scale = multiplier.GetTransform().GetLossyScale();
    // Cancels the parent's scale: (4, 1, 2) gives (0.25, 1, 0.5). An axis scaled to 0 keeps 1,
    // which avoids dividing by zero.
    t.SetLocalScale({scale.x != 0.0f ? 1.0f / scale.x : 1.0f, scale.y != 0.0f ? 1.0f / scale.y : 1.0f,
                     scale.z != 0.0f ? 1.0f / scale.z : 1.0f});
    // The offset is in the parent's scaled space: with a y scale of 2 it is 1.5, which comes out
    // as 3 units.
    label.Rest = {0.0f, scale.y != 0.0f ? LabelHeight / scale.y : LabelHeight, 0.0f};
    t.SetLocalPosition(label.Rest);
    auto& text = object.AddComponent<platform::render::components::TextMesh>();
    text.CharacterSize = 1.3f;
    text.FaceCamera = true;
    text.Color = label.Tint;
    text.Text.reserve(8);
    label.Label = platform::scene::Ref<platform::render::components::TextMesh>(&text);
    label.Transform = platform::scene::Ref<platform::scene::Transform>(&t);
    label.Age = -1.0f;
}

} // namespace game
