#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/Object.h"

#include <filesystem>
#include <string>

namespace platform::scene {

/// How scene loading reaches assets (implemented by assets::AssetDatabase).
class IAssetResolver {
public:
    virtual ~IAssetResolver() = default;
    /// The asset at `path` (relative to the assets folder), loaded once and shared. Throws
    /// LoadException naming the referring file when it is missing or broken.
    virtual Object& LoadAsset(const std::string& path, AssetKind kind) = 0;
    /// Full path of a file under the assets folder; callers pass paths CheckPath accepted.
    virtual std::filesystem::path GetFullPath(const std::string& path) const = 0;
    /// Empty when a path from a file stays inside the assets folder; otherwise the problem.
    virtual std::string CheckPath(const std::string& path) const = 0;
    /// How a file is named in messages ("assets/scenes/Game.json").
    virtual std::string GetDisplayPath(const std::string& path) const = 0;
};

} // namespace platform::scene
