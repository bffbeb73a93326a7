#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/FieldComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"
#include "views/PhysicsEvents.h"

namespace game {

/// Breaks a breakable obstacle at its first ball contact: its pieces are released and pushed away
/// from the ball. The kind that removes balls removes the breaking one. Each obstacle breaks once.
class DestructObstacleSystem final : public ecs::IRunSystem {
public:
    static constexpr float BreakSeconds = 2.0f;
    static constexpr float MinPush = 0.01f, MaxPush = 0.05f;

    void Inject(ecs::Injector& in) override {
        in.Filter(_obstacles).Filter(_obstaclesNonDestroy).Filter(_gamePlayState).World(_world);
    }
    void Run() override;

private:
    void Break(ecs::Entity obstacle, bool removeBall);

    ecs::Filter<ecs::Inc<views::Triggered, DesctructibleObstacle>,
                ecs::Exc<DestroyTimer, DestructibleNonDestroyObstacles>>
        _obstacles;
    ecs::Filter<ecs::Inc<views::Triggered, DesctructibleObstacle, DestructibleNonDestroyObstacles>,
                ecs::Exc<DestroyTimer>>
        _obstaclesNonDestroy;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    ecs::World* _world = nullptr;
};

} // namespace game
