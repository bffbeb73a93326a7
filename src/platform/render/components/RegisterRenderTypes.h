#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace platform::render::components {

/// Registers Camera, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, TextMesh and
/// ParticleSystem and VirtualCamera under those names for scene files.
void RegisterRenderTypes(scene::TypeRegistry& registry);

} // namespace platform::render::components
