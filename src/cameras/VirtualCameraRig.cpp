/*
 * Works out where a virtual camera stands and how it is turned, starting from its own transform
 * and replacing position and rotation independently.
 */
#include "cameras/VirtualCameraRig.h"

#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cameras {

void VirtualCameraRig::GetPose(glm::vec3& position, glm::quat& rotation) const {
    const platform::scene::Transform& own = GetTransform();
    position = own.GetPosition();
    rotation = own.GetRotation();
    if (const platform::scene::Transform* follow = Follow.TryGet())
        position = follow->GetPosition() + FollowOffset;
    if (const platform::scene::Transform* target = LookAt.TryGet()) {
        // Measured from the position Follow may just have changed, so this step must come second:
        // from (0, 5, -5) to a target at the origin, the direction is (0, -5, 5).
        const glm::vec3 to = target->GetPosition() + LookAtOffset - position;
        // Within 0.0001 units there is no direction to normalise, so the rig's own rotation stays.
        if (glm::dot(to, to) > 1e-8f) {
            const glm::vec3 forward = glm::normalize(to);
            // Straight up or down the world's up says nothing about roll; take +z instead.
            const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            rotation = glm::quatLookAtLH(forward, up);
        }
    }
}

void VirtualCameraRig::Fields(platform::scene::FieldVisitor& v) {
    v.Field("Priority", Priority);
    v.Field("LookAt", LookAt);
    v.Field("Follow", Follow);
    v.Field("FollowOffset", FollowOffset);
    v.Field("LookAtOffset", LookAtOffset);
    v.Field("Damping", Damping);
}

} // namespace cameras
