/*
 * Names a config asset after its file and gives that name to the provider's systems group.
 */
#include "views/ViewHubProvider.h"

#include <filesystem>

namespace views {

std::string AssetName(const platform::scene::ConfigAsset& asset) {
    // stem drops only the last extension: "a/hub.view.json" gives "hub.view".
    return std::filesystem::path(asset.GetPath()).stem().string();
}

std::unique_ptr<ecs::Systems> ViewHubProvider::GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems&) {
    return std::make_unique<ecs::Systems>(world, AssetName(*this));
}

} // namespace views
