#pragma once
// The game at its heaviest, headless: the game's own group and prefabs on the stress level
// (assets/levels/Stress.json), 500 default enemies walking from twenty wave points and 35 balls
// kept bouncing through the crowd. Shared by the game benchmark and the allocation test, so both
// measure one and the same round.

#include "game/components/GameComponents.h"
#include "platform/app/Engine.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/nav/Crowd.h"
#include "scenarios/StressRecords.h"
#include "states/StateComponents.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace bench {

/// Where the last frame's time went, in microseconds.
struct FrameSplit {
    double Game = 0.0;    ///< the frame's component updates: the game group's run
    double Physics = 0.0; ///< the physics subsystem's fixed steps (Bullet and its scene glue)
    double Navigation = 0.0;
    double Total = 0.0;
};

class StressRound {
public:
    static constexpr int Balls = 35;
    static constexpr std::uint32_t Enemies = 500;

    enum class Settings {
        Level,           ///< as the level file has them
        LibraryDefaults, ///< the level's avoidance, mesh cell size and broadphase choices undone
        SingleAvoidance, ///< as the level has them, but one avoidance search for every agent
    };
    /// Starts a round on the stress level with the assets under `assets` (the real ones); `seed`
    /// picks the game's random stream and the balls' throws; `enemies` is the enemy pool's size,
    /// the most that walk at once.
    explicit StressRound(const std::filesystem::path& assets, Settings settings = Settings::Level,
                         std::uint32_t seed = 1, std::uint32_t enemies = Enemies);
    ~StressRound();

    /// One frame of 1/60 s; once the field has filled the player keeps Balls balls in flight.
    void Frame();
    /// Frames until at least `enemies` are out (or `limit` frames); then the balls fly.
    void Fill(std::uint32_t enemies, int limit);
    const FrameSplit& GetSplit() const { return _split; }

    platform::app::Engine& GetEngine() { return *_engine; }
    ecs::World& GetWorld() { return *_world; }
    /// Enemies in play (not in the pool), dying ones included.
    std::uint32_t CountEnemies() const;
    std::uint32_t CountBalls() const;
    /// Enemies whose agent walks in the crowd.
    std::uint32_t CountWalking() const;
    /// Ball hits on enemies in the last frame.
    int GetHits() const { return _hits; }
    /// Enemies that came within reach of the launcher in the last frame (the round would be lost).
    int GetArrivals() const { return _arrivals; }
    /// Avoidance velocity samples of the last crowd update.
    int GetAvoidanceSamples() const;
    bool IsPlaying() const;
    /// What the bare libraries copy to play the round alike: the enemies in a fixed order.
    BareRound GetBareRound();
    /// From now on every frame records, for the bare libraries to replay, the changes of the
    /// enemies' lives (started walking, retuned, killed, back in the pool), the balls put in play
    /// and taken out, and where the moving bodies stand at its end; frames count from 0.
    void StartRecording();
    const BareRecording& GetRecording() const { return _recording; }

private:
    class Probe;
    void KeepBallsFlying();
    void Count();

    std::unique_ptr<platform::app::Engine> _engine;
    ecs::World* _world = nullptr;
    FrameSplit _split;
    Probe* _gameProbe = nullptr;
    Probe* _physicsOpen = nullptr;
    Probe* _physicsClose = nullptr;
    Probe* _navOpen = nullptr;
    Probe* _navClose = nullptr;
    std::mt19937 _random{20261224};
    int _hits = 0;
    int _arrivals = 0;
    bool _shooting = false;
    // Bound once: the round's own bookkeeping must not allocate in the frames it measures.
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::InPool>> _enemies;
    ecs::Filter<ecs::Inc<game::BulletTag>, ecs::Exc<game::InPool>> _balls;
    ecs::Filter<ecs::Inc<game::PoolBullet>> _pools;
    ecs::Filter<ecs::Inc<states::GamePlayState>> _play;
    ecs::Filter<ecs::Inc<game::Kill, game::DestroyTimer>> _killed;
    ecs::Filter<ecs::Inc<states::RoundFailedState, states::StateEnter>> _lost;
    ecs::Filter<ecs::Inc<game::Navigation>, ecs::Exc<game::HealthPoint>> _pooled;
    ecs::Filter<ecs::Inc<game::Bullet>> _allBalls;
    void Record();
    struct Watch {
        platform::scene::GameObject* Object = nullptr;
        BareLife Life = BareLife::Waiting;
        dtCrowdAgentParams Params{};
        glm::vec3 Target{0.0f};
    };
    BareLife LifeOf(platform::scene::GameObject& object) const;
    static bool BallInPlay(platform::scene::GameObject& ball);
    /// Fills the agent's part of a walking event; false when the agent has no crowd slot.
    bool DescribeWalk(platform::scene::GameObject& object, BareEvent& event) const;
    void RecordBody(platform::scene::GameObject& object, int index, bool isBall);
    std::vector<Watch> _watches;
    std::vector<platform::scene::GameObject*> _ballWatches;
    std::vector<bool> _ballInPlay;
    BareRecording _recording;
    bool _isRecording = false;
    int _recordedFrames = 0;
};

} // namespace bench
