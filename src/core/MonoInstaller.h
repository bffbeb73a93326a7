#pragma once

#include "core/AMonoInstaller.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/Object.h"

#include <vector>

namespace core {

/// Registers scene components, then config assets, each through its `IComponent`.
class MonoInstaller final : public AMonoInstaller {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    /// Each entry of `_monoItems`, then of `_soItems`, registers itself with `container`. An entry
    /// that is missing (std::logic_error) or no IComponent (ComponentCastException) stops the install.
    void Install(IContainer& container) override;

    std::vector<platform::scene::Ref<platform::scene::Component>> _monoItems;
    std::vector<platform::scene::AssetRef<platform::scene::ConfigAsset>> _soItems;
};

} // namespace core
