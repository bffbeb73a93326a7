#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace cameras {

/// Registers VirtualCameraRig, CameraBrain, CameraBindings and CameraUtilsProvider for files.
void RegisterCamerasTypes(platform::scene::TypeRegistry& registry);

} // namespace cameras
