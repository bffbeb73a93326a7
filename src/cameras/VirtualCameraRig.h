#pragma once
// A virtual camera: a placement the main camera can take. The brain (CameraBrain) puts the main
// camera where the enabled rig of highest priority says; the rig itself is only data and the rule
// for its pose, so enabling, disabling and retargeting it is all a switch request has to do.

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace cameras {

class VirtualCameraRig final : public platform::scene::Component {
public:
    /// Among enabled rigs the highest wins; on a tie the first in scene order.
    int Priority = 10;
    /// Aimed at this target (plus LookAtOffset); none keeps the rig's own rotation.
    platform::scene::Ref<platform::scene::Transform> LookAt;
    /// Placed at this target plus FollowOffset (world axes); none keeps the rig's own position.
    platform::scene::Ref<platform::scene::Transform> Follow;
    glm::vec3 FollowOffset{0.0f, 0.0f, 0.0f};
    glm::vec3 LookAtOffset{0.0f, 0.0f, 0.0f};
    /// Seconds for the camera to close most of the gap to a moving pose; 0 snaps.
    float Damping = 0.0f;

    /// Where the camera should be now.
    void GetPose(glm::vec3& position, glm::quat& rotation) const;

    void Fields(platform::scene::FieldVisitor& v) override;
};

} // namespace cameras
