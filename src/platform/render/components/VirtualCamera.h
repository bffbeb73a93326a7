#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <glm/vec3.hpp>

namespace platform::scene {
class Transform;
}

namespace platform::render::components {

/// A camera placement the main camera takes while this is the live virtual camera: the enabled
/// one of highest Priority (the last enabled wins a tie). With a Follow target the camera sits at
/// the target's position plus FollowOffset, otherwise at this object's; with a LookAt target it
/// turns to face it, otherwise it takes this object's rotation.
class VirtualCamera final : public scene::Component {
public:
    int Priority = 10;
    scene::Ref<scene::Transform> Follow;
    scene::Ref<scene::Transform> LookAt;
    glm::vec3 FollowOffset{0.0f, 10.0f, -10.0f};
    float Damping = 0.0f;     ///< seconds to close most of the distance; 0 moves at once
    float FieldOfView = 0.0f; ///< degrees; 0 keeps the camera's own

    /// The order it became enabled in (later is preferred among equal priorities).
    std::uint64_t GetEnableOrder() const { return _enableOrder; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;

private:
    std::uint64_t _enableOrder = 0;
};

} // namespace platform::render::components
