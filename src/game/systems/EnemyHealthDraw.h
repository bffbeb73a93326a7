#pragma once

#include "game/components/EnemyComponents.h"
#include "game/components/EnemyViewRefs.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "platform/render/components/Camera.h"
#include "states/StateComponents.h"

namespace game {

/// Keeps every fat enemy's health bar facing the camera and showing its share of hit points left;
/// hides a bar for good when its enemy dies or the round is lost. Every second frame only.
class EnemyHealthDraw final : public ecs::IInitSystem, public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(init).Filter(_playState).Service(_engine); }
    void Init() override;
    void Run() override;
    /// Hides the three parts of a bar.
    static void DisableHPBar(const HealthBarViewRef& bar);

private:
    const platform::render::components::Camera* FindCamera();

    ecs::Filter<ecs::Inc<HealthPoint, HealthBarViewRef>> init;
    ecs::Filter<ecs::Inc<states::RoundFailedState>> _playState;
    platform::app::Engine* _engine = nullptr;
    platform::scene::Ref<platform::render::components::Camera> _camera;
};

} // namespace game
