#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace cameras {

class VirtualCameraRig;

/// On the main camera's object: after every Update it places its object where the enabled
/// VirtualCameraRig of highest priority says, closing in with the rig's damping, and blends over
/// BlendTime when another rig takes over. With no enabled rig the camera stays where it is.
class CameraBrain final : public platform::scene::Component {
public:
    /// Seconds of the move from one rig's pose to the next one's; 0 cuts.
    float BlendTime = 0.0f;

    /// The rig that drove the camera in the last LateUpdate, or null.
    VirtualCameraRig* TryGetActiveRig() const;
    /// The enabled rig of highest priority in the loaded scenes, or null.
    VirtualCameraRig* FindLiveRig();

    void LateUpdate() override;
    void Fields(platform::scene::FieldVisitor& v) override { v.Field("BlendTime", BlendTime); }

private:
    platform::scene::Ref<VirtualCameraRig> _active;
    std::vector<VirtualCameraRig*> _scratch;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    glm::vec3 _blendFromPosition{0.0f};
    glm::quat _blendFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace cameras
