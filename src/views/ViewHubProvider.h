#pragma once

#include "core/ISystemsProvider.h"
#include "platform/scene/ConfigAsset.h"

#include <string>

namespace views {

/// The view module's provider: an empty group named after the asset.
class ViewHubProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems& endFrame,
                                             ecs::Systems& mainSystems) override;
};

/// The name a config asset goes by: its file name without folder and extension.
std::string AssetName(const platform::scene::ConfigAsset& asset);

} // namespace views
