#pragma once

#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace states {

/// On entering `RoundFailedState`: shows the round-failed screen; the level number stays.
class OnRoundFailedEnter final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_signal); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<RoundFailedState, StateEnter>> _signal;
    ecs::World* _world = nullptr;
};

} // namespace states
