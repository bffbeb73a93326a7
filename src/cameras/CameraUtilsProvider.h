#pragma once

#include "cameras/CameraBindings.h"
#include "core/ISystemsProvider.h"
#include "platform/scene/Component.h"

namespace cameras {

/// The camera module's provider, kept on a scene object next to the bindings it registers: the
/// group "CameraUtils" with the registry's initialisation and the switching system.
class CameraUtilsProvider final : public platform::scene::Component, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;
    void Fields(platform::scene::FieldVisitor& v) override { v.Field("_cameraBindings", _cameraBindings); }

    platform::scene::Ref<CameraBindings> _cameraBindings;
};

} // namespace cameras
