/*
 * Builds the camera group afresh on each call, handing the bindings to the system that creates the
 * camera entities on which the switching system then works.
 */
#include "cameras/CameraUtilsProvider.h"

#include "cameras/CameraSwitchSystem.h"
#include "cameras/CamerasInitSystem.h"

namespace cameras {

std::unique_ptr<ecs::Systems> CameraUtilsProvider::GetSystems(ecs::World& world, ecs::Systems&,
                                                              ecs::Systems&) {
    auto systems = std::make_unique<ecs::Systems>(world, "CameraUtils");
    systems->Add<CamerasInitSystem>(_cameraBindings);
    systems->Add<CameraSwitchSystem>();
    return systems;
}

} // namespace cameras
