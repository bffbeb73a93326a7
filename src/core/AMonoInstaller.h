#pragma once

#include "core/IInstaller.h"
#include "platform/scene/Component.h"

namespace core {

/// An installer placed in a scene, listed among a container's `_monoInstallers`.
class AMonoInstaller : public platform::scene::Component, public IInstaller {
public:
    void Install(IContainer& container) override = 0;
};

} // namespace core
