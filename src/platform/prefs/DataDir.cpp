/*
 * Picks the data folder from two environment values, the first usable one winning, without
 * touching the disk.
 */
#include "platform/prefs/DataDir.h"

#include <cstdlib>

namespace platform::prefs {

std::filesystem::path ResolveDataDir(const char* xdgDataHome, const char* home) {
    // Null is tested first: getenv returns it for an unset variable, and no path can be built from
    // it.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "bx";
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "bx";
    return std::filesystem::path("bx-data");
}

std::filesystem::path DefaultDataDir() {
    return ResolveDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace platform::prefs
