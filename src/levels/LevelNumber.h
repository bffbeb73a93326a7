#pragma once
// What both spawners do with the level number of a request: refuse a negative one (it can only
// come from a damaged store) and tell the trace what was asked for, what was merged into a load
// already under way and what arrived.

#include <optional>
#include <string>
#include <string_view>

namespace levels {

/// `level`, or 0 with one error line naming `configPath` when `level` is negative.
int CheckedLevelNumber(int level, const std::string& configPath);
/// {"event":"level","op":"requested","level":N}
void TraceLevelRequested(int level);
/// A request for `level` (checked) that arrives while `loading` is on its way is merged with that
/// load: `pending` keeps the last such request, to be served once the load has finished, or none
/// when it asks for the level already loading. Traced as
/// {"event":"level","op":"merged","level":N,"into":M}.
void MergeLevelRequest(std::optional<int>& pending, int level, int loading);
/// {"event":"level","op":"spawned","level":N,<kind>:name}; `kind` is "scene" or "address".
void TraceLevelSpawned(int level, std::string_view kind, const std::string& name);

} // namespace levels
