#pragma once

#include "cameras/CameraComponents.h"
#include "platform/ecs/Systems.h"

namespace cameras {

/// Serves every SwitchCameraTag in filter order: the camera of the request's id is enabled and
/// given its targets, every other registered camera is disabled; the request is removed.
class CameraSwitchSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_filter).Filter(_cameras); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<SwitchCameraTag>> _filter;
    ecs::Filter<ecs::Inc<VirtualCamera>> _cameras;
};

} // namespace cameras
