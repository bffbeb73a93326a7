#pragma once

#include "core/MonoContainer.h"

namespace core {

/// One per scene; its lookups fall back to the application container current at its creation.
class SceneContainer final : public MonoContainer {
public:
    ~SceneContainer() override;
    /// The current scene container; null when none was made or it has been destroyed.
    static SceneContainer* Instance() { return _instance.TryGet(); }

    /// Takes the slot, then installs.
    void Install() override;

protected:
    void CreateContainer() override;

private:
    static inline ContainerSlot<SceneContainer> _instance;
};

} // namespace core
