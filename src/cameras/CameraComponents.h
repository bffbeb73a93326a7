#pragma once

#include "platform/render/components/VirtualCamera.h"
#include "platform/scene/Transform.h"

namespace cameras {

/// One registered camera, on an entity of its own for the life of the world.
struct VirtualCamera {
    int id = 0;
    platform::scene::Ref<platform::render::components::VirtualCamera> Camera;
};

/// A request, on any entity: enable camera CameraId (disabling every other registered one), aiming
/// at `target` when LookAt is set and following it when Follow is set; a flag left false clears that
/// target. The next run of CameraSwitchSystem consumes it.
struct SwitchCameraTag {
    bool LookAt = false;
    bool Follow = false;
    platform::scene::Ref<platform::scene::Transform> target;
    int CameraId = 0;
};

} // namespace cameras
