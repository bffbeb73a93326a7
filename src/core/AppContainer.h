#pragma once

#include "core/MonoContainer.h"

namespace core {

/// The application-wide container: made in the start-up scene, kept across scene loads, and the
/// end of every chain.
class AppContainer final : public MonoContainer {
public:
    ~AppContainer() override;
    /// The current application container; null when none was made or it has been destroyed.
    static AppContainer* Instance() { return _instance.TryGet(); }

    /// Takes the slot, keeps its object across scene loads, then installs.
    void Install() override;

protected:
    /// The top container is the custom one whatever `_useCustomTopContainer` says (normally none).
    void CreateContainer() override;

private:
    static inline ContainerSlot<AppContainer> _instance;
};

} // namespace core
