#pragma once

#include "game/components/FieldComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"
#include "views/PhysicsEvents.h"

namespace game {

/// Absorbing obstacles remove every ball that touches them, while a round is played.
class DestroyingObstacleHitSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(obstacle).Filter(_gamePlayState).World(_world); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<views::Triggered, Obstacle>> obstacle;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::World* _world = nullptr;
};

} // namespace game
