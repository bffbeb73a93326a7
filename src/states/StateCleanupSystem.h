#pragma once

#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace states {

/// On a frame in which a state was entered, destroys every state entity not entered in this frame.
class StateCleanupSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_prevState).Filter(_cleanSignal); }
    void Run() override {
        if (_cleanSignal.IsEmpty()) return;
        for (ecs::Entity e : _prevState)
            e.Destroy();
    }

private:
    ecs::Filter<ecs::Inc<GameState>, ecs::Exc<StateEnter>> _prevState;
    ecs::Filter<ecs::Inc<StateEnter>> _cleanSignal;
};

} // namespace states
