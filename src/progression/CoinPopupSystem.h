#pragma once

#include "core/TimeService.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "progression/ProgressionComponents.h"
#include "progression/ProgressionConfig.h"

namespace progression {

/// Builds the pool of "+N" labels once and moves the shown ones: each rises and fades over its
/// lifetime, then goes back to the pool hidden.
class CoinPopupSystem final : public ecs::IRunSystem {
public:
    /// The root object the labels live under, in the game scene.
    static constexpr const char* RootName = "RootCoinPopups";

    void Inject(ecs::Injector& in) override {
        in.World(_world).Filter(_popups).Service(_config).Service(_scenes).Service(_time);
    }
    void Run() override;

private:
    void CreatePool();

    ecs::World* _world = nullptr;
    ecs::Filter<ecs::Inc<CoinPopup>> _popups;
    const ProgressionConfig* _config = nullptr;
    platform::scene::SceneManager* _scenes = nullptr;
    const core::TimeService* _time = nullptr;
    bool _built = false;
};

} // namespace progression
