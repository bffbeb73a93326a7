#pragma once

#include <filesystem>

namespace platform::prefs {

/// The user's data folder for the game: $XDG_DATA_HOME/bx, or ~/.local/share/bx without it.
std::filesystem::path DefaultDataDir();

/// DefaultDataDir for the given environment values (either may be null or empty). A relative
/// XDG_DATA_HOME is ignored, as the XDG rules ask; with neither value, "./bx-data".
std::filesystem::path ResolveDataDir(const char* xdgDataHome, const char* home);

} // namespace platform::prefs
