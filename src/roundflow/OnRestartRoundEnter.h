#pragma once

#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace states {

/// Turns a restart into a fresh `NextLevelState` in the same run; the level number is unchanged,
/// so the same level is requested again.
class OnRestartRoundEnter final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_signal); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<RestartRoundState, StateEnter>> _signal;
    ecs::World* _world = nullptr;
};

} // namespace states
