#pragma once

#include "levels/AddressableLevelAsset.h"
#include "levels/LevelSignals.h"
#include "platform/ecs/Systems.h"

namespace levels {

/// Once a new level has spawned, removes what the addressable spawner marked of the previous
/// one: its entities (and so its objects) and its loaded template.
class SpawnedLevelCleanupSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_signal).Filter(_prevEntities).Filter(_prevLevel); }
    void Run() override {
        if (_signal.IsEmpty()) return;
        for (ecs::Entity e : _prevEntities)
            e.Destroy();
        for (ecs::Entity e : _prevLevel) {
            _prevLevel.Get<AddressableLevelAsset>(e).Handle.Release();
            e.Destroy();
        }
    }

private:
    ecs::Filter<ecs::Inc<LevelSpawnedSignal>> _signal;
    ecs::Filter<ecs::Inc<LevelEntityTag, CleanEntityTag>> _prevEntities;
    ecs::Filter<ecs::Inc<AddressableLevelAsset, CleanEntityTag>> _prevLevel;
};

} // namespace levels
