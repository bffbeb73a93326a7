#pragma once

#include "core/TimeService.h"
#include "platform/ecs/Systems.h"
#include "progression/ProgressionComponents.h"
#include "progression/ProgressionConfig.h"

namespace progression {

/// Shows the latest round result on the result panels whose screen is the active one: a won
/// round's stars light one by one while its coins count up into the badge over CountUpTime; a
/// lost round's progress and best are written at once.
class ResultPanelSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_views).Filter(_results).Service(_config).Service(_time);
    }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<ResultPanelView>> _views;
    ecs::Filter<ecs::Inc<RoundResult>> _results;
    const ProgressionConfig* _config = nullptr;
    const core::TimeService* _time = nullptr;
};

} // namespace progression
