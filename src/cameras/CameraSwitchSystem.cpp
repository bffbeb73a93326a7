#include "cameras/CameraSwitchSystem.h"

namespace cameras {

void CameraSwitchSystem::Run() {
    if (_filter.IsEmpty()) return;
    ecs::World& world = _filter.GetWorld();
    for (ecs::Entity request : _filter) {
        // A copy: enabling a camera runs scene hooks, which may attach components and move storage.
        const SwitchCameraTag tag = _filter.Get<SwitchCameraTag>(request);
        for (ecs::Entity entity : _cameras) {
            const VirtualCamera& camera = _cameras.Get<VirtualCamera>(entity);
            platform::render::components::VirtualCamera* rig = camera.Camera.TryGet();
            if (!rig) continue; // its object is gone
            if (camera.id == tag.CameraId) {
                rig->SetEnabled(true);
                rig->LookAt = tag.LookAt ? tag.target : platform::scene::Ref<platform::scene::Transform>();
                rig->Follow = tag.Follow ? tag.target : platform::scene::Ref<platform::scene::Transform>();
            } else {
                rig->SetEnabled(false);
            }
        }
        world.Remove<SwitchCameraTag>(request);
    }
}

} // namespace cameras
