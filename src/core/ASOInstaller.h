#pragma once

#include "core/IInstaller.h"
#include "platform/scene/ConfigAsset.h"

namespace core {

/// An installer kept as a config asset, listed among a container's `_soInstallers`.
class ASOInstaller : public platform::scene::ConfigAsset, public IInstaller {
public:
    void Install(IContainer& container) override = 0;
};

} // namespace core
