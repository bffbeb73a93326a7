/*
 * Enters a virtual camera in the render system while it is enabled and names its serialized
 * fields.
 */
#include "platform/render/components/VirtualCamera.h"

#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"

namespace platform::render::components {

void VirtualCamera::OnEnable() {
    // Add returns the order that settles ties in Priority, so it is stored anew on every enable;
    // without a render system the old value stays.
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) _enableOrder = system->Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void VirtualCamera::Fields(scene::FieldVisitor& v) {
    v.Field("Priority", Priority);
    v.Field("Follow", Follow);
    v.Field("LookAt", LookAt);
    v.Field("FollowOffset", FollowOffset);
    v.Field("Damping", Damping);
    v.Field("FieldOfView", FieldOfView);
}

} // namespace platform::render::components
