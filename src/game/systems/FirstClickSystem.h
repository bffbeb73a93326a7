#pragma once

#include "game/components/AimComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"

namespace game {

/// The first press of a round only arms aiming: it creates the `FirstClick` marker. Running after the
/// aim systems, that press starts no aim itself.
class FirstClickSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(play).Filter(_click).World(_world).Service(_engine); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<states::GamePlayState>> play;
    ecs::Filter<ecs::Inc<FirstClick>> _click;
    ecs::World* _world = nullptr;
    platform::app::Engine* _engine = nullptr;
};

} // namespace game
