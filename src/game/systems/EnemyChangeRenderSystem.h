#pragma once

#include "game/components/EnemyComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Fades a dying or dismissed enemy's body to grey over a second.
class EnemyChangeRenderSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.World(_world).Filter(_enemy).Service(_engine); }
    void Run() override;

private:
    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<EnemyDestroy, Renderer>, ecs::Exc<ColorTween>> _enemy;
    platform::app::Engine* _engine = nullptr;
};

} // namespace game
