#pragma once
// The host as a scene component of the game scene. It starts when enabled and stops when disabled
// or destroyed; each rendered frame and each fixed step it runs the matching group. The provider
// lists are scene data: each entry is a scene component or a config asset, and an entry that is no
// `ISystemsProvider` is skipped silently. The logic itself lives in `EcsHost`.

#include "core/EcsHost.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace platform::app {
class WorldHasher;
}

namespace core {

class EcsStartup final : public platform::scene::Component {
public:
    EcsStartup();
    ~EcsStartup() override;

    void Fields(platform::scene::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The running host logic; null before Awake.
    EcsHost* TryGetHost() const { return _host.get(); }
    /// The world while started, else null.
    ecs::World* TryGetWorld() const { return _host ? _host->GetWorld() : nullptr; }
    /// Feeds the live entities and their component type names, in id order, to `hasher`.
    void AddToHash(platform::app::WorldHasher& hasher) const;

    /// Providers of the per-frame group, in the order their groups run.
    std::vector<platform::scene::Ref<platform::scene::Object>> _systemProviders;
    /// Providers of the fixed-step group.
    std::vector<platform::scene::Ref<platform::scene::Object>> _fixedStepSystemProviders;

private:
    class EngineTime;
    class Host;
    void StartHost();

    std::unique_ptr<EngineTime> _time;
    std::unique_ptr<EcsHost> _host;
};

} // namespace core
