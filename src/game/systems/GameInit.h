#pragma once

#include "levels/ProgressionInfo.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"
#include "states/StateFactory.h"

namespace game {

/// At initialisation: loads the saved level number and enters the first state, so the first
/// rendered frame's run sees `NextLevelState` with `StateEnter`.
class GameInit final : public ecs::IInitSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world); }
    void Init() override {
        levels::ProgressionInfo::Load();
        states::StateFactory::CreateState<states::NextLevelState>(*_world);
    }

private:
    ecs::World* _world = nullptr;
};

} // namespace game
