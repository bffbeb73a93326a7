#pragma once
// A round of the real game in a headless engine: the real assets (copied, so a test may add its
// own level and configuration files), a game scene holding the application container, the host
// with the game's provider and a camera, and one level loaded additively whose root templates
// become entities as the level spawner makes them. Physics, tweens, animation and navigation
// are the engine's own; frames are 1/60 s.

#include "core/EcsStartup.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/haptics/RecordingHaptics.h"
#include "support/HeadlessEngine.h"
#include "support/MemoryPrefs.h"
#include "support/ScratchDir.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace enemytest {

struct RoundSettings {
    /// The level's objects: the inside of a scene file's "objects" array.
    std::string LevelObjects;
    /// Further files under the copied assets folder: (path, text); they replace real ones.
    std::vector<std::pair<std::string, std::string>> Files;
    /// Enter the playing state once the level is spawned (the tap on TAP TO START).
    bool Play = true;
};

/// Level objects every test level shares: a floor with colliders (nav mesh and balls), side walls,
/// the launcher at the origin and the nav-mesh baker.
std::string FieldObjects();
/// A wave object at `position` using the wave configuration at `configPath`.
std::string WaveObject(const std::string& configPath, float x, float z, int enemyCount = 0);

class EnemyRound {
public:
    explicit EnemyRound(const RoundSettings& settings);
    ~EnemyRound();

    ecs::World& World() { return *_world; }
    platform::app::Engine& Engine() { return _engine->GetEngine(); }
    void Step(int frames = 1) { _engine->Step(frames); }
    /// Frames until `done` holds or `limit` frames have run; true when it held.
    template <class F>
    bool StepUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    template <class... I>
    std::uint32_t Count() {
        ecs::Filter<ecs::Inc<I...>> filter;
        filter.Bind(*_world);
        return filter.Count();
    }
    template <class... I, class... E>
    std::uint32_t Count(ecs::Exc<E...>) {
        ecs::Filter<ecs::Inc<I...>, ecs::Exc<E...>> filter;
        filter.Bind(*_world);
        return filter.Count();
    }
    template <class... I>
    ecs::Entity First() {
        ecs::Filter<ecs::Inc<I...>> filter;
        filter.Bind(*_world);
        return filter.Count() ? filter.GetEntity(0) : ecs::Entity::Null();
    }
    std::vector<platform::haptics::HapticKind>& Haptics() { return _haptics->Played; }

private:
    support::MemoryPrefs _prefs;
    support::ScratchDir _assets{"bx-enemy-assets"};
    std::unique_ptr<support::HeadlessEngine> _engine;
    ecs::World* _world = nullptr;
    // Handed to the frame's services, which keep it for the engine's life.
    platform::haptics::RecordingHaptics* _haptics = nullptr;
};

} // namespace enemytest
