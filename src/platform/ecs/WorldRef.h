#pragma once

#include "platform/ecs/World.h"

#include <cstdint>

namespace ecs {

/// A reference to a world that can tell when it is gone: it keeps the world's serial number, so a
/// new world created where the old one stood does not revive it. For objects outside the world
/// (screens, buttons, services) that are handed a world and may outlive it.
class WorldRef {
public:
    WorldRef() = default;
    explicit WorldRef(World* world) : _world(world), _serial(world ? world->Serial() : 0) {}

    /// The world while it exists, else nullptr.
    World* TryGet() const { return _world && World::IsLive(_world, _serial) ? _world : nullptr; }
    bool IsLive() const { return TryGet() != nullptr; }

private:
    World* _world = nullptr;
    std::uint32_t _serial = 0;
};

} // namespace ecs
