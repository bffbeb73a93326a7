#pragma once

#include "game/components/AimComponents.h"
#include "game/config/ConfigControl.h"
#include "game/systems/TargetFactory.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Systems.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "states/StateComponents.h"

namespace game {

/// Shows where a shot would go while the player aims: a ray from the launcher, and a dotted line to
/// its hit point laid out again only when that point moves. The line's objects are kept from aim to
/// aim (see TargetFactory), so aiming makes no objects once the longest line has been shown.
class CreateTargetLineSystem final : public ecs::IRunSystem {
public:
    static constexpr float RayLength = 70.0f;
    /// Every layer except 2, 6 and 7 (what the ray must not see: ignored objects, balls, enemies).
    static constexpr platform::physics::LayerMask RayMask = 0xFFFFFF3Bu;

    void Inject(ecs::Injector& in) override {
        in.Filter(_arrow)
            .Filter(_points)
            .Filter(_gamePlayState)
            .Service(_configControl)
            .Service(_engine)
            .Service(_scenes);
    }
    void Run() override;

    /// The current line object, or nullptr.
    platform::scene::GameObject* TryGetLine() const { return _factory.TryGetLine(); }

private:
    void ClearLine();

    ecs::Filter<ecs::Inc<Arrow>> _arrow;
    ecs::Filter<ecs::Inc<SecondPoint>> _points;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _gamePlayState;
    const ConfigControl* _configControl = nullptr;
    platform::app::Engine* _engine = nullptr;
    platform::scene::SceneManager* _scenes = nullptr;
    TargetFactory _factory;
    /// The hit point the current line was built from, while there is one.
    glm::vec3 point{0.0f};
    bool _hasPoint = false;
};

} // namespace game
