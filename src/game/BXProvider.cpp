#include "game/BXProvider.h"

#include "core/AppContainer.h"
#include "game/systems/GameInit.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "states/StateCleanupSystem.h"
#include "states/StateComponents.h"
#include "utils/DestroyTag.h"

namespace game {

std::unique_ptr<ecs::Systems> BXProvider::GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                                     ecs::Systems& mainSystems) {
    auto group = std::make_unique<ecs::Systems>(world, std::string(GroupName));

    if (core::AppContainer::Instance() == nullptr) {
        platform::log::Log::Warning(MissingContainerWarning);
        // Whatever the vibration setting: this is a set-up fault, not game feedback.
        platform::haptics::Haptics::Get().Vibrate();
        // The host registers the scene manager; a host driven without an engine has none.
        if (auto* scenes = mainSystems.TryGetService<platform::scene::SceneManager>())
            scenes->LoadScene(StartupSceneIndex);
        return group;
    }

    group->Add<GameInit>();
    // The gameplay systems of the round go here, in their fixed order.
    group->Add<states::StateCleanupSystem>();
    // The state-entry handlers go here.
    group->Add<utils::TimedDestructorSystem>();

    endFrame.OneFrame<states::StateEnter>();
    return group;
}

} // namespace game
