#pragma once

#include "platform/render/CameraView.h"
#include "platform/scene/Component.h"

namespace platform::render::components {

/// A camera on a scene object: it looks along the object's forward (+z) axis. The main camera is
/// the enabled one tagged "MainCamera", else the enabled one of highest Depth.
class Camera final : public scene::Component {
public:
    float FieldOfView = 60.0f; ///< vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    float Depth = 0.0f;
    bool Orthographic = false;
    float OrthographicSize = 5.0f;

    /// The view from the object's current world placement.
    CameraView GetView() const;
    /// A ray through a display point (pixels, origin bottom-left) of a display of `displaySize`.
    Ray ScreenPointToRay(glm::vec2 point, glm::vec2 displaySize) const {
        return GetView().ScreenPointToRay(point, displaySize);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;
};

} // namespace platform::render::components
