#pragma once

#include "game/components/BulletComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Every 30th rendered frame: removes the balls that left the playing field (height is not tested).
class DestroyFallBullet final : public ecs::IRunSystem {
public:
    static constexpr int FramePeriod = 30;
    static constexpr float MinX = -6.0f, MaxX = 6.0f, MinZ = -15.0f, MaxZ = 25.0f;

    void Inject(ecs::Injector& in) override { in.Filter(_bullet).World(_world).Service(_engine); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<BulletTag>> _bullet;
    ecs::World* _world = nullptr;
    platform::app::Engine* _engine = nullptr;
};

} // namespace game
