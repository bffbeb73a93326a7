/*
 * Copies the scene's camera bindings into the world as entities, so systems can find cameras
 * through a filter; without bindings it creates none.
 */
#include "cameras/CamerasInitSystem.h"

#include "cameras/CameraComponents.h"

namespace cameras {

void CamerasInitSystem::Init() {
    const CameraBindings* bindings = _cameraBindings.TryGet();
    if (!bindings) return;
    for (const CameraIDEntry& entry : bindings->Cameras) {
        VirtualCamera& camera = _world->Get<VirtualCamera>(_world->CreateEntity());
        camera.Camera = entry.Camera;
        camera.id = entry.ID;
    }
}

} // namespace cameras
