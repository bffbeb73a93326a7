/*
 * Gives the type registry a name for each component class of this namespace; the string, not the
 * class name, is what a lookup by name matches.
 */
#include "cameras/RegisterCamerasTypes.h"

#include "cameras/CameraBindings.h"
#include "cameras/CameraUtilsProvider.h"
#include "cameras/LaneFraming.h"
#include "platform/scene/TypeRegistry.h"

namespace cameras {

void RegisterCamerasTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<CameraBindings>("CameraBindings");
    registry.RegisterComponent<CameraUtilsProvider>("CameraUtilsProvider");
    registry.RegisterComponent<LaneFraming>("LaneFraming");
}

} // namespace cameras
