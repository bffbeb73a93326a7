#pragma once

#include "platform/ecs/World.h"
#include "states/StateComponents.h"

namespace states {

/// The only way states are entered.
struct StateFactory {
    /// A new state entity with T, `GameState` and `StateEnter`; it joins matching filters at once,
    /// so systems later in the same run already see the new state.
    template <class T>
    static ecs::Entity CreateState(ecs::World& world) {
        const ecs::Entity e = world.CreateEntity();
        world.Get<T>(e);
        world.Get<GameState>(e);
        world.Get<StateEnter>(e);
        return e;
    }
};

} // namespace states
