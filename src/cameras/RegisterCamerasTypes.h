#pragma once

namespace platform::scene {
class TypeRegistry;
}

namespace cameras {

/// Registers CameraBindings and CameraUtilsProvider for files; the virtual cameras themselves are the
/// render platform's `VirtualCamera` components.
void RegisterCamerasTypes(platform::scene::TypeRegistry& registry);

} // namespace cameras
