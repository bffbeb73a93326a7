#pragma once
// The game module's provider: its "BXGame" group holds every gameplay system in one fixed order,
// with the state handlers and the timed destruction at the end. Without the application container
// the game scene was opened on its own; the provider then sends the application to the start-up
// scene and contributes an empty group, so the host can still finish its start.

#include "core/ISystemsProvider.h"
#include "game/config/ConfigBullet.h"
#include "game/config/ConfigControl.h"
#include "game/config/EnemyPrefabConfig.h"
#include "platform/scene/AssetRef.h"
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

    void Fields(platform::scene::FieldVisitor& v) override;
    /// All three assets are required: each is handed to the systems under its own type.
    void OnLoaded() override;

    /// Aiming settings, handed to the group's systems by type.
    platform::scene::AssetRef<game::ConfigControl> ConfigControl;
    /// Ball settings, handed to the group's systems by type.
    platform::scene::AssetRef<game::ConfigBullet> ConfigBullet;
    /// Enemy templates and crowd settings, handed to the group's systems as `EnemyPrefabConfig`.
    platform::scene::AssetRef<game::EnemyPrefabConfig> PrefabConfig;
};

} // namespace game
