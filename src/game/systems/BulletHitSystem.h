#pragma once

#include "game/components/BulletComponents.h"
#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/ecs/Systems.h"
#include "states/StateComponents.h"
#include "views/PhysicsEvents.h"

namespace game {

/// Ball contacts on enemies: a default enemy dies at the first hit, a fat one loses a hit point
/// per hit and dies when none are left. The ball flies on unchanged.
class BulletHitSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(trigger).Filter(triggerFat).Filter(_gamePlayState);
    }
    void Run() override;

private:
    bool IsBall(const views::Triggered& contact) const;

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<views::Triggered, Navigation, EnemyAnimator, EnemyParticle>, ecs::Exc<HealthPoint>>
        trigger;
    ecs::Filter<ecs::Inc<views::Triggered, Navigation, HealthPoint, EnemyAnimator, EnemyParticle, RagDoll>>
        triggerFat;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
};

} // namespace game
