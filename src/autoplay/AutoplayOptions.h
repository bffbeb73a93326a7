#pragma once
// The command line of the automatic player and the round bounds: `--autoplay [MODE]`,
// `--rounds N`, `--leak-check` and `--leak-check-except TYPE`, and their set-up on an engine whose input
// subsystem exists.

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace platform::app {
class Engine;
}

namespace autoplay {

class RoundWatch;

struct AutoplayOptions {
    std::string Mode;         ///< "" off, or a mode TryParseAutoPlayMode knows ("play", "idle", "shop", ...)
    std::int64_t Rounds = -1; ///< -1 unbounded
    bool LeakCheck = false;
    /// Component types whose entities, and root object names whose subtrees, the leak check leaves
    /// out (a known carry-over being repaired).
    std::vector<std::string> LeakCheckExcept;
};

/// Adds --autoplay, --rounds and --leak-check; `--autoplay` excludes an input script given as
/// `inputOption` (the player owns the pointer).
void AddAutoplayOptions(CLI::App& cli, AutoplayOptions& options, const std::string& inputOption = "--input");

/// Hands the pointer to the automatic player (when asked for) and adds the round watch (when a
/// bound or the check is asked for). Returns the watch, or null when none was added.
RoundWatch* InstallAutoplay(platform::app::Engine& engine, const AutoplayOptions& options);

} // namespace autoplay
