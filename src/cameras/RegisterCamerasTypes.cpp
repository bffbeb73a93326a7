#include "cameras/RegisterCamerasTypes.h"

#include "cameras/CameraBindings.h"
#include "cameras/CameraBrain.h"
#include "cameras/CameraUtilsProvider.h"
#include "cameras/VirtualCameraRig.h"
#include "platform/scene/TypeRegistry.h"

namespace cameras {

void RegisterCamerasTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<VirtualCameraRig>("VirtualCameraRig");
    registry.RegisterComponent<CameraBrain>("CameraBrain");
    registry.RegisterComponent<CameraBindings>("CameraBindings");
    registry.RegisterComponent<CameraUtilsProvider>("CameraUtilsProvider");
}

} // namespace cameras
