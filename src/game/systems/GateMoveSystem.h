#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/FieldComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Swings each gate between the two ends of its travel, one leg every `Speed` seconds; a new swing
/// starts at the first run after the previous one ended. Runs in every game state.
class GateMoveSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_gate).World(_world).Service(_engine); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<Gate>, ecs::Exc<Tween>> _gate;
    ecs::World* _world = nullptr;
    platform::app::Engine* _engine = nullptr;
};

} // namespace game
