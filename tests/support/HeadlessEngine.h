#pragma once
// A headless engine for tests: an assets folder (the real one or a temporary one), the types the
// test registers, a scene loaded before the first frame, and Step(n) to run frames of 1/60 s.

#include "platform/app/Engine.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace support {

/// A temporary assets folder, removed with the object.
class TempAssets {
public:
    /// Writes `text` to `path` under the folder (making folders as needed).
    void Write(const std::string& path, const std::string& text) const;
    /// Writes a build list of (name, path) pairs.
    void WriteBuildList(const std::vector<std::pair<std::string, std::string>>& scenes) const;
    const std::filesystem::path& GetRoot() const { return _dir.Path(); }

private:
    ScratchDir _dir{"bx-assets"};
};

struct HeadlessEngineSettings {
    std::filesystem::path Assets = std::filesystem::path(BX_SOURCE_DIR) / "assets";
    std::function<void(platform::scene::TypeRegistry&)> RegisterTypes;
    std::optional<std::uint32_t> Seed = 1;
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(const HeadlessEngineSettings& settings = {});
    platform::app::Engine& GetEngine() { return *_engine; }
    platform::scene::SceneManager& GetScenes() { return _engine->GetScenes(); }
    /// Reads the build list and loads `buildIndex` before the first frame (throws LoadException).
    void Start(int buildIndex = 0) { _engine->Start(buildIndex); }
    /// Runs `frames` frames of the headless frame time.
    void Step(int frames = 1);
    /// Root object by name in any loaded scene (or the kept scene); nullptr when absent.
    platform::scene::GameObject* TryFind(std::string_view name);

private:
    std::unique_ptr<platform::app::Engine> _engine;
};

} // namespace support
