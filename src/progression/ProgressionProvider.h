#pragma once
// Progression beside the round flow: coins for kills, the level bonus and stars of a won round,
// the best per level, and the shop's upgrades. Its "Progression" group reads the components and
// states the game systems leave (kills, the launcher, the state entries, the level spawns) and
// writes only its own records, the wallets and the preferences store; the round flow keeps its
// order and its behaviour.
//
// The upgrades reach the round as ball settings: the provider hands the game's systems, under the
// ConfigBullet type and on the host's main group (whose registrations win over the game group's
// own), the game's asset with every bought level written over it.

#include "core/ISystemsProvider.h"
#include "game/config/ConfigBullet.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "progression/ProgressionConfig.h"
#include "progression/UpgradeService.h"

#include <memory>
#include <string_view>

namespace progression {

class ProgressionProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    static constexpr std::string_view GroupName = "Progression";

    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;

    void Fields(platform::scene::FieldVisitor& v) override;
    /// Both assets are required.
    void OnLoaded() override;

    /// Rewards, stars and the shop's upgrades.
    platform::scene::AssetRef<ProgressionConfig> Config;
    /// The game's ball settings, the base the upgrades are written over (the game provider's own).
    platform::scene::AssetRef<game::ConfigBullet> ConfigBullet;

    /// The upgrades of the last game scene started; null before.
    UpgradeService* TryGetUpgrades() { return _upgrades.get(); }

private:
    std::unique_ptr<UpgradeService> _upgrades;
};

} // namespace progression
