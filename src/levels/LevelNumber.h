#pragma once
// What both spawners do with the level number of a request: refuse a negative one (it can only
// come from a damaged store) and tell the trace what was asked for and what arrived.

#include <string>
#include <string_view>

namespace levels {

/// `level`, or 0 with one error line naming `configPath` when `level` is negative.
int CheckedLevelNumber(int level, const std::string& configPath);
/// {"event":"level","op":"requested","level":N}
void TraceLevelRequested(int level);
/// {"event":"level","op":"spawned","level":N,<kind>:name}; `kind` is "scene" or "address".
void TraceLevelSpawned(int level, std::string_view kind, const std::string& name);

} // namespace levels
