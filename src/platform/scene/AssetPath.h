#pragma once
// The one gate for paths that come from files (build list, asset references, sprites, addresses):
// whatever a level designer or a downloaded file writes, nothing outside the assets folder is read.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::scene {

/// Empty when `path` names a place inside `root`; otherwise the problem, for a message. Refused:
/// an empty path, an absolute path, a ".." part, and a path whose existing part leads out of
/// `root` through a symbolic link.
std::string CheckAssetPath(const std::filesystem::path& root, std::string_view path);

} // namespace platform::scene
