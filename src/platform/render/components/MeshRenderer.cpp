#include "platform/render/components/MeshRenderer.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform::render::components {

void Material::Fields(scene::FieldVisitor& v) {
    v.Field("Color", Color);
    v.Field("Unlit", Unlit);
}

glm::mat4 MeshRenderer::GetDrawMatrix() const {
    return glm::scale(glm::translate(GetTransform().GetLocalToWorldMatrix(), Offset), Size);
}

MeshKind MeshRenderer::GetMeshKind() const {
    if (_parsed == Mesh) return _kind;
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

void MeshRenderer::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void MeshRenderer::Fields(scene::FieldVisitor& v) {
    v.Field("Mesh", Mesh);
    v.Field("Offset", Offset);
    v.Field("Size", Size);
    v.Field("Material", SharedMaterial);
}

} // namespace platform::render::components
