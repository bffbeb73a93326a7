#pragma once

#include "cameras/CameraBindings.h"
#include "platform/ecs/Systems.h"

namespace cameras {

/// At initialisation: one VirtualCamera entity per entry of the bindings, in their order.
class CamerasInitSystem final : public ecs::IInitSystem {
public:
    /// `cameraBindings` may be absent (nothing is registered then).
    explicit CamerasInitSystem(platform::scene::Ref<CameraBindings> cameraBindings)
        : _cameraBindings(std::move(cameraBindings)) {}

    void Inject(ecs::Injector& in) override { in.World(_world); }
    void Init() override;

private:
    ecs::World* _world = nullptr;
    platform::scene::Ref<CameraBindings> _cameraBindings;
};

} // namespace cameras
