#pragma once
// The game module's provider: its "BXGame" group holds every gameplay system in one fixed order,
// with the state handlers and the timed destruction at the end. Without the application container
// the game scene was opened on its own; the provider then sends the application to the start-up
// scene and contributes an empty group, so the host can still finish its start.

#include "core/ISystemsProvider.h"
#include "platform/scene/ConfigAsset.h"

#include <string_view>

namespace game {

class BXProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    static constexpr std::string_view GroupName = "BXGame";
    /// The warning logged when the application container is missing; two lines.
    static constexpr std::string_view MissingContainerWarning =
        "<color=darkblue>Groundwork:</color> App container not initialized, resolved via init scene load\n"
        "LOOK AT: README.md#start-up";
    static constexpr int StartupSceneIndex = 0;

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;
};

} // namespace game
