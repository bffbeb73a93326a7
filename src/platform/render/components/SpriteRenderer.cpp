/*
 * Keeps sprites and world text known to the render system exactly between OnEnable and OnDisable,
 * and names the fields each one reads from files. Both types follow the same pattern, and nothing
 * is drawn from here.
 */
#include "platform/render/components/SpriteRenderer.h"

#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/TextMesh.h"
#include "platform/scene/FieldVisitor.h"

namespace platform::render::components {

void SpriteRenderer::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Add(*this);
}

void SpriteRenderer::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void SpriteRenderer::Fields(scene::FieldVisitor& v) {
    // The SpritePath rule goes with the field so that the name is checked where the file gives it;
    // unlike ImageSpritePath, it does not set AllowEmpty.
    v.Field("Sprite", Sprite, SpritePath);
    v.Field("Color", Color);
    v.Field("PixelsPerUnit", PixelsPerUnit);
}

void TextMesh::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Add(*this);
}

void TextMesh::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void TextMesh::Fields(scene::FieldVisitor& v) {
    v.Field("Text", Text);
    v.Field("Color", Color);
    v.Field("CharacterSize", CharacterSize);
    v.Field("Alignment", Alignment);
    v.Field("FaceCamera", FaceCamera);
}

} // namespace platform::render::components
