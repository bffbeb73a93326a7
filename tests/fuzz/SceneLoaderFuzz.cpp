// libFuzzer target: any bytes as a scene, prefab, config or build-list document, loaded the way
// `bx` loads it headless: every type the game's files may name, the physics, tween, animation,
// navigation, input, render and UI subsystems, and the game's own assets to refer to. A problem
// must come out as a LoadException; anything else (a crash, a sanitizer report, another
// exception) is a defect.
#include "frame/RegisterAllTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/components/NavigationSystem.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/Presentation.h"
#include "support/MemoryPrefs.h"
#include "support/TestComponents.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private copy of the game's assets, so documents can name the real configs, prefabs and
// scenes, plus a small config and prefab for the test types. One folder per process: parallel
// fuzzing jobs must not rewrite each other's files.
class FuzzFolder {
public:
    FuzzFolder() : _root(Parent() / std::to_string(::getpid())) {
        RemoveAbandoned();
        fs::remove_all(_root);
        fs::create_directories(Assets());
        fs::copy(fs::path(BX_SOURCE_DIR) / "assets", Assets(), fs::copy_options::recursive);
        fs::create_directories(Assets() / "configs");
        fs::create_directories(Assets() / "prefabs");
        fs::create_directories(Data());
        std::ofstream(Assets() / "configs/C.json")
            << R"({"type": "TestConfig", "_speed": 2, "_next": "configs/C.json"})";
        std::ofstream(Assets() / "prefabs/P.json")
            << R"({"name": "P", "components": [{"type": "Probe", "id": 1, "_peer": 1}]})";
    }
    ~FuzzFolder() {
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    fs::path Assets() const { return _root / "assets"; }
    // Analytics reports land here, never in the user's data folder.
    fs::path Data() const { return _root / "data"; }

private:
    static fs::path Parent() { return fs::temp_directory_path() / "bx-fuzz"; }
    // libFuzzer ends a run with _Exit, past every destructor, so each run clears the folders of
    // the processes that are gone.
    static void RemoveAbandoned() {
        std::error_code ignored;
        std::vector<fs::path> gone;
        for (const auto& entry : fs::directory_iterator(Parent(), ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            if (::kill(static_cast<pid_t>(std::stol(name)), 0) != 0 && errno == ESRCH)
                gone.push_back(entry.path());
        }
        for (const auto& path : gone)
            fs::remove_all(path, ignored);
    }

    fs::path _root;
};

const FuzzFolder& Folder() {
    static const FuzzFolder folder;
    return folder;
}

void AddSubsystems(platform::app::Engine& engine) {
    platform::ui::components::AddPresentation(engine, {}, false);
    engine.AddSubsystem(std::make_unique<platform::physics::PhysicsSystem>());
    platform::ui::components::ConnectWorldPointer(engine);
    engine.AddSubsystem(std::make_unique<platform::tween::TweenSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(engine.GetClock()));
    engine.AddSubsystem(std::make_unique<platform::nav::NavigationSystem>());
}

// A prefab (a screen, say) becomes the one root of a scene, so its components run live too. The
// document is moved, never copied: a copy recurses as deep as the input nests.
nlohmann::json AsScene(nlohmann::json doc) {
    if (!doc.is_object() || doc.contains("objects") || doc.contains("type") || doc.contains("scenes"))
        return doc;
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(std::move(doc));
    nlohmann::json scene = nlohmann::json::object();
    scene["objects"] = std::move(objects);
    return scene;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Thousands of inputs a second would otherwise each print their warnings.
    platform::log::Log::Configure({.MinLevel = platform::log::Level::Error, .Console = false});
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each input starts from empty preferences, so none depends on the ones before it.
    support::MemoryPrefs prefs;
    platform::app::EngineSettings settings;
    settings.AssetsRoot = Folder().Assets();
    settings.DataDir = Folder().Data();
    settings.Seed = 1;
    platform::app::Engine engine(settings);
    game::RegisterAllTypes(engine.GetTypes());
    support::RegisterTestTypes(engine.GetTypes());
    support::ProbeLog().clear();
    AddSubsystems(engine);
    try {
        nlohmann::json doc = platform::scene::ParseJson(text, "fuzz.json");
        for (const char* path : {"fuzz.json", "build.json"}) {
            try {
                engine.GetAssets().ValidateDocument(path, doc);
            } catch (const platform::scene::LoadException&) {
            }
        }
        // Live too: activation, a few frames, an instantiated copy, then the end of the scene.
        platform::scene::SceneSettings scene;
        scene.Name = "Fuzz";
        platform::scene::Scene& live = engine.GetScenes().BuildScene(AsScene(std::move(doc)), scene);
        if (!live.GetRootObjects().empty()) engine.GetScenes().Instantiate(*live.GetRootObjects().front());
        // The scene may load another one in its place (the game scene opened without the start-up
        // scene does), which ends it: only its handle is safe to keep across frames.
        const int handle = live.GetHandle();
        engine.Step();
        engine.Step();
        if (auto* still = engine.GetScenes().TryGetScene(handle)) engine.GetScenes().UnloadSceneAsync(*still);
        engine.Step();
    } catch (const platform::scene::LoadException&) {
    }
    return 0;
}
