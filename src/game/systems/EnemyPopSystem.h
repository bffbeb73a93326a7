#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/EnemyComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"

namespace game {

/// A default enemy's kill reads as a pop: its model squashes flat for a moment, then springs
/// down to nothing, while its hit burst sprays in its colour. It is marked Tween so the slower
/// shrink of a dismissed enemy is not started on it too; the pool takes it back on its timer.
class EnemyPopSystem final : public ecs::IRunSystem {
public:
    static constexpr float SquashSeconds = 0.06f;
    static constexpr float VanishSeconds = 0.18f;

    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_killed).Service(_engine); }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<Kill, Navigation>, ecs::Exc<HealthPoint, Tween, InPool>> _killed;
    platform::app::Engine* _engine = nullptr;
};

} // namespace game
