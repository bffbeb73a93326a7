#pragma once

#include "core/ISystemsProvider.h"
#include "platform/scene/ConfigAsset.h"

namespace input {

/// The input module's provider: a group named after the asset holding the tap tracker; the pointer
/// markers of scene objects are removed by the end group.
class UserInputSystems final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& ecsSystems) override;
};

} // namespace input
