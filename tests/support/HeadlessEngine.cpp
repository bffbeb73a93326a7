/*
 * Writes temporary asset folders and runs an engine over them or over the real assets. Types are
 * registered on construction, before Start loads a scene that needs them.
 */
#include "support/HeadlessEngine.h"

#include <fstream>

namespace support {

void TempAssets::Write(const std::string& path, const std::string& text) const {
    const auto full = GetRoot() / path;
    std::filesystem::create_directories(full.parent_path());
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // text is complete on disk before an engine reads it.
    std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
}

// A scene's position in the list is its build index, so the first pair is what Start(0) loads.
// Names and paths go in unescaped and must not contain quotes or backslashes.
void TempAssets::WriteBuildList(const std::vector<std::pair<std::string, std::string>>& scenes) const {
    std::string text = "{\"scenes\": [";
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (i) text += ", ";
        text += "{\"name\": \"" + scenes[i].first + "\", \"path\": \"" + scenes[i].second + "\"}";
    }
    Write("build.json", text + "]}");
}

HeadlessEngine::HeadlessEngine(const HeadlessEngineSettings& settings) {
    platform::app::EngineSettings es;
    es.AssetsRoot = settings.Assets;
    es.Headless = true;
    es.Seed = settings.Seed;
    _engine = std::make_unique<platform::app::Engine>(es);
    if (settings.RegisterTypes) settings.RegisterTypes(_engine->GetTypes());
}

void HeadlessEngine::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        _engine->Step();
}

// Looks at root objects only, never their children, and the kept scene wins when a loaded scene
// has a root of the same name.
platform::scene::GameObject* HeadlessEngine::TryFind(std::string_view name) {
    auto& scenes = _engine->GetScenes();
    if (auto* o = scenes.GetKeptScene().TryFindRoot(name)) return o;
    for (auto* s : scenes.GetLoadedScenes()) {
        if (auto* o = s->TryFindRoot(name)) return o;
    }
    return nullptr;
}

} // namespace support
