/*
 * Ties the render component classes, and the Theme config, to the names the type registry knows
 * them by.
 */
#include "platform/render/components/RegisterRenderTypes.h"

#include "platform/render/components/BlobShadow.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/CameraShake.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/ParticleSystem.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextMesh.h"
#include "platform/render/components/Theme.h"
#include "platform/render/components/VirtualCamera.h"
#include "platform/scene/TypeRegistry.h"

namespace platform::render::components {

// The strings are what scene files refer to, so they are independent of the C++ class names:
// renaming a class is harmless, while changing a string leaves files with the old name unmatched.
// A new component of this folder needs its line here to be found by name.
void RegisterRenderTypes(scene::TypeRegistry& registry) {
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<CameraShake>("CameraShake");
    registry.RegisterComponent<BlobShadow>("BlobShadow");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    registry.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.RegisterComponent<SpriteRenderer>("SpriteRenderer");
    registry.RegisterComponent<TextMesh>("TextMesh");
    registry.RegisterComponent<ParticleSystem>("ParticleSystem");
    registry.RegisterComponent<VirtualCamera>("VirtualCamera");
    registry.RegisterComponent<ActiveTheme>("ActiveTheme");
    // A theme is registered as a config and not as a component, since it is shared data and sits
    // on no object; ActiveTheme above is the component.
    registry.RegisterConfig<Theme>("Theme");
}

} // namespace platform::render::components
