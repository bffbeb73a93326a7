#include "cameras/RegisterCamerasTypes.h"

#include "cameras/CameraBindings.h"
#include "cameras/CameraUtilsProvider.h"
#include "platform/scene/TypeRegistry.h"

namespace cameras {

void RegisterCamerasTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<CameraBindings>("CameraBindings");
    registry.RegisterComponent<CameraUtilsProvider>("CameraUtilsProvider");
}

} // namespace cameras
