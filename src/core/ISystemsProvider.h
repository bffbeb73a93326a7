#pragma once

#include "platform/ecs/Systems.h"

#include <memory>

namespace core {

/// How a module contributes its systems to the host.
class ISystemsProvider {
public:
    virtual ~ISystemsProvider() = default;
    /// A new group over `world` with the provider's systems. Called once per list entry each time the
    /// host starts, before anything is initialised. The provider may add one-frame deletions or
    /// systems to `endFrame` (they run after every provider group) and register services on
    /// `mainSystems` (they reach every provider's group); it must not initialise or run anything.
    virtual std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                     ecs::Systems& mainSystems) = 0;
};

} // namespace core
