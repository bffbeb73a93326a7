#pragma once

#include "core/ASOInstaller.h"
#include "platform/scene/AssetRef.h"

#include <vector>

namespace core {

/// Registers the config assets of `_components`, each through its `IComponent`.
class SOInstaller final : public ASOInstaller {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    void Install(IContainer& container) override;

    std::vector<platform::scene::AssetRef<platform::scene::ConfigAsset>> _components;
};

} // namespace core
