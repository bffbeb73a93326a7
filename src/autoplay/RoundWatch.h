#pragma once
// Watches the game's rounds from outside: counts the rounds that ended (a result state entered),
// ends the run after a given number, and on request checks that nothing leaks from round to round.
// At every round start the live entities and scene objects must be what they were when the same
// level last started, and the part that is not the level's (entities without the level tag,
// objects outside level scenes) what it was at the previous round's start, whatever its level.
// Both hold once as many screens are built (screens are built once, on first show).

#include "platform/app/ISubsystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::app {
class Engine;
}

namespace autoplay {

struct RoundWatchSettings {
    std::int64_t Rounds = -1; ///< end the run once this many rounds ended; -1 unbounded
    bool LeakCheck = false;
    /// Left out of the counts: entities holding a component type of this name (as
    /// `ecs::IPool::TypeName` gives it), and root objects of this name with what is under them.
    std::vector<std::string> LeakCheckExcept;
};

/// Live counts at a round start.
struct LiveCounts {
    std::uint32_t Entities = 0;
    std::size_t Objects = 0;
    std::uint32_t BaseEntities = 0; ///< without the level's own
    std::size_t BaseObjects = 0;    ///< outside level scenes
    std::size_t Screens = 0;
    /// Entities holding each component type, by the type's name: what a failure names.
    std::map<std::string, std::uint32_t> ByType;
    std::string Level;
    std::int64_t Round = 0; ///< 1 for the first round of the run
};

class RoundWatch final : public platform::app::ISubsystem {
public:
    RoundWatch(platform::app::Engine& engine, const RoundWatchSettings& settings);

    void EndFrame() override;
    bool IsQuitRequested() const override { return _quit; }

    std::int64_t GetRoundsEnded() const { return _ended; }
    std::int64_t GetRoundsStarted() const { return _started; }
    /// The first leak found ("" while none): which round and level, and the counts that differ.
    const std::string& GetFailure() const { return _failure; }

    /// The counts of the engine's world and scenes now.
    static LiveCounts Count(platform::app::Engine& engine, const std::vector<std::string>& except = {});

private:
    enum class Phase { None, NextLevel, Playing, Completed, Failed, Restart };
    Phase ReadPhase() const;
    void Compare(LiveCounts counts);
    void Fail(const LiveCounts& now, const LiveCounts& before, const char* what, std::size_t nowCount,
              std::size_t beforeCount);

    platform::app::Engine* _engine;
    RoundWatchSettings _settings;
    Phase _phase = Phase::None;
    std::int64_t _started = 0;
    std::int64_t _ended = 0;
    LiveCounts _beforePlay;
    bool _haveBeforePlay = false;
    std::map<std::string, LiveCounts> _lastStart; // by level and screens built
    std::map<std::size_t, LiveCounts> _lastBase;  // by screens built
    std::string _failure;
    bool _quit = false;
};

} // namespace autoplay
