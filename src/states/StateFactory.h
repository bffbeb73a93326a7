#pragma once

#include "platform/ecs/World.h"
#include "platform/trace/Trace.h"
#include "states/StateComponents.h"

#include <string_view>

namespace states {

/// The name a state goes by in the trace; only the five states have one.
template <class T>
constexpr std::string_view StateName() = delete;
template <>
constexpr std::string_view StateName<NextLevelState>() {
    return "NextLevelState";
}
template <>
constexpr std::string_view StateName<GamePlayState>() {
    return "GamePlayState";
}
template <>
constexpr std::string_view StateName<RoundCompletedState>() {
    return "RoundCompletedState";
}
template <>
constexpr std::string_view StateName<RoundFailedState>() {
    return "RoundFailedState";
}
template <>
constexpr std::string_view StateName<RestartRoundState>() {
    return "RestartRoundState";
}

/// The only way states are entered.
struct StateFactory {
    /// A new state entity with T, `GameState` and `StateEnter`; it joins matching filters at once,
    /// so systems later in the same run already see the new state. Every entry is a `state` trace
    /// event, so a run's flow reads from the trace alone.
    template <class T>
    static ecs::Entity CreateState(ecs::World& world) {
        const ecs::Entity e = world.CreateEntity();
        world.Get<T>(e);
        world.Get<GameState>(e);
        world.Get<StateEnter>(e);
        // Checked first: an entry in a traceless run costs no allocation.
        if (platform::Trace::Get().IsOpen()) platform::Trace::Get().Emit("state", {{"name", StateName<T>()}});
        return e;
    }
};

} // namespace states
