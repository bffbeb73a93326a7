/*
 * Presents a scene object as a camera by combining its world placement with the lens fields. While
 * enabled it is registered with the RenderSystem; an engine without that subsystem is simply
 * skipped.
 */
#include "platform/render/components/Camera.h"

#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace platform::render::components {

// Returns a copy, so a view taken earlier does not follow later moves or field changes. Only
// position and rotation are read from the transform; its scale has no effect.
CameraView Camera::GetView() const {
    CameraView view;
    const scene::Transform& t = GetTransform();
    view.Position = t.GetPosition();
    view.Rotation = t.GetRotation();
    view.FieldOfView = FieldOfView;
    view.Near = NearClip;
    view.Far = FarClip;
    view.Orthographic = Orthographic;
    view.OrthographicSize = OrthographicSize;
    return view;
}

void Camera::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Add(*this);
}

void Camera::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<RenderSystem>()) system->Remove(*this);
}

void Camera::Fields(scene::FieldVisitor& v) {
    v.Field("FieldOfView", FieldOfView);
    v.Field("NearClip", NearClip);
    v.Field("FarClip", FarClip);
    v.Field("Depth", Depth);
    v.Field("Orthographic", Orthographic);
    v.Field("OrthographicSize", OrthographicSize);
}

} // namespace platform::render::components
