// libFuzzer target: any bytes as a scene, prefab, config or build-list document. A problem must
// come out as a LoadException; anything else (a crash, a sanitizer report, another exception)
// is a defect.
#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/TestComponents.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path AssetsRoot() {
    // A small assets folder the documents may refer to (a config and a prefab by path).
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / "bx-fuzz-assets";
        std::filesystem::create_directories(dir / "configs");
        std::filesystem::create_directories(dir / "prefabs");
        std::ofstream(dir / "configs/C.json")
            << R"({"type": "TestConfig", "_speed": 2, "_next": "configs/C.json"})";
        std::ofstream(dir / "prefabs/P.json")
            << R"({"name": "P", "components": [{"type": "Probe", "id": 1, "_peer": 1}]})";
        return dir;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::app::EngineSettings settings;
    settings.AssetsRoot = AssetsRoot();
    settings.Seed = 1;
    platform::app::Engine engine(settings);
    support::RegisterTestTypes(engine.GetTypes());
    support::ProbeLog().clear();
    try {
        const nlohmann::json doc = platform::scene::ParseJson(text, "fuzz.json");
        for (const char* path : {"fuzz.json", "build.json"}) {
            try {
                engine.GetAssets().ValidateDocument(path, doc);
            } catch (const platform::scene::LoadException&) {
            }
        }
        // Live too: activation, a few frames, an instantiated copy, then the end of the scene.
        platform::scene::SceneSettings scene;
        scene.Name = "Fuzz";
        platform::scene::Scene& live = engine.GetScenes().BuildScene(doc, scene);
        if (!live.GetRootObjects().empty()) engine.GetScenes().Instantiate(*live.GetRootObjects().front());
        engine.Step();
        engine.Step();
        engine.GetScenes().UnloadSceneAsync(live);
        engine.Step();
    } catch (const platform::scene::LoadException&) {
    }
    return 0;
}
