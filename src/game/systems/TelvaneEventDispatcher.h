#pragma once

#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

#include <string>

namespace game {

/// Reports level start and level finish to the analytics service, at most once per frame. It runs
/// after the win and loss systems, so a round's end is reported in the frame it happens, before
/// the saved level number moves on.
class TelvaneEventDispatcher final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.Filter(_enterGamePlay)
            .Filter(_roundCompletedEnter)
            .Filter(_roundFailedEnter)
            .Filter(_roundRestartEnter);
    }
    void Run() override;

    /// The 1-based number of the level being played, as text.
    const std::string& CurrentLevel();

private:
    const std::string& SavedLevel();

    ecs::Filter<ecs::Inc<states::GamePlayState, states::StateEnter>> _enterGamePlay;
    ecs::Filter<ecs::Inc<states::RoundCompletedState, states::StateEnter>> _roundCompletedEnter;
    ecs::Filter<ecs::Inc<states::RoundFailedState, states::StateEnter>> _roundFailedEnter;
    ecs::Filter<ecs::Inc<states::RestartRoundState, states::StateEnter>> _roundRestartEnter;
    std::string _text;
};

} // namespace game
