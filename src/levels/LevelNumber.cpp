/*
 * Screens the level number of a request and writes the level module's trace events; it keeps no
 * state, as the pending request belongs to the caller.
 */
#include "levels/LevelNumber.h"

#include "platform/log/Log.h"
#include "platform/trace/Trace.h"

namespace levels {

int CheckedLevelNumber(int level, const std::string& configPath) {
    if (level >= 0) return level;
    platform::log::Log::Error(
        "{}: level number {} is not a level (numbers start at 0); the first level is loaded",
        configPath.empty() ? std::string("level list") : "assets/" + configPath, level);
    return 0;
}

void TraceLevelRequested(int level) {
    auto& trace = platform::Trace::Get();
    if (trace.IsOpen()) trace.Emit("level", {{"op", "requested"}, {"level", level}});
}

void MergeLevelRequest(std::optional<int>& pending, int level, int loading) {
    // The latest request wins: while 5 loads, a request for 7 leaves 7 pending, and a later one
    // for 5 clears it, so no second load follows.
    if (level == loading)
        pending.reset();
    else
        pending = level;
    auto& trace = platform::Trace::Get();
    if (trace.IsOpen()) trace.Emit("level", {{"op", "merged"}, {"level", level}, {"into", loading}});
}

void TraceLevelSpawned(int level, std::string_view kind, const std::string& name) {
    auto& trace = platform::Trace::Get();
    if (trace.IsOpen()) trace.Emit("level", {{"op", "spawned"}, {"level", level}, {std::string(kind), name}});
}

} // namespace levels
