#pragma once
// The loaded scenes, the build list, object instantiation and destruction, and the per-frame
// passes over components that the engine's loop calls in order. Scene changes requested during
// a frame take effect at its end (after the deferred destroys), so a frame always sees one
// consistent set of scenes.

#include "platform/scene/AsyncOperation.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::time {
class Clock;
class Scheduler;
} // namespace platform::time

namespace platform::app {
class Engine;
}

namespace platform::scene {

class IAssetResolver;
class Prefab;

struct BuildEntry {
    std::string Name;
    std::string Path; ///< under the assets folder
};

struct SceneManagerServices {
    HandleTable* Handles = nullptr;
    TypeRegistry* Types = nullptr;
    time::Clock* Clock = nullptr;
    time::Scheduler* Scheduler = nullptr;
    IAssetResolver* Assets = nullptr;
    app::Engine* Engine = nullptr; ///< may be null in tests of the object model alone
};

class SceneManager {
public:
    explicit SceneManager(const SceneManagerServices& services);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    HandleTable& GetHandles() const { return *_services.Handles; }
    TypeRegistry& GetTypes() const { return *_services.Types; }
    time::Clock& GetClock() const { return *_services.Clock; }
    time::Scheduler& GetScheduler() const { return *_services.Scheduler; }
    IAssetResolver* TryGetAssets() const { return _services.Assets; }
    void SetAssets(IAssetResolver* assets) { _services.Assets = assets; }
    /// The engine; throws std::logic_error in a manager made without one.
    app::Engine& GetEngine() const;

    // --- Build list and loading -------------------------------------------------------------
    /// Reads {"scenes": [{"name": "Startup", "path": "scenes/Startup.json"}, ...]}; throws LoadException.
    void LoadBuildList(const std::string& path = "build.json");
    void SetBuildList(std::vector<BuildEntry> entries) { _build = std::move(entries); }
    const std::vector<BuildEntry>& GetBuildList() const { return _build; }
    /// Build index of a scene name, or -1.
    int FindBuildIndex(std::string_view name) const;

    /// Replaces every open scene (except kept objects) with the scene of that build index, at the
    /// end of this frame. An index outside the list is a fatal error.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    /// Loads a scene additively: parsed on a worker thread now, built on the main thread at the end
    /// of the next frame. A name not in the build list fails the operation and is a fatal error.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Starts reading and parsing a scene's file on a worker thread for a load asked for later, so
    /// a wait before the load hides the parse. An additive load of a prefetched scene is built at
    /// the end of the frame it is asked for, waiting for the parse if it is still running. Does
    /// nothing for a scene already prefetched or a name or index not in the list (the load reports
    /// it). A browser, without worker threads, parses at once.
    void PrefetchScene(int buildIndex);
    void PrefetchScene(std::string_view name);
    /// Unloads a scene at the end of this frame (OnDisable/OnDestroy of all its objects).
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    /// Performs pending scene operations now (the loop does this at the end of every frame; the
    /// application calls it once before the first frame). Waits for parses in flight.
    void ProcessSceneOperations(bool waitForAsync = false);
    /// Builds a scene from a parsed document into a new loaded scene now; throws LoadException.
    Scene& BuildScene(const nlohmann::json& document, const SceneSettings& settings);

    // --- Scenes ------------------------------------------------------------------------------
    /// Loaded scenes in load order (not including the kept-objects scene).
    const std::vector<Scene*>& GetLoadedScenes() const { return _loadedView; }
    std::size_t GetSceneCount() const { return _loadedView.size(); }
    Scene* TryGetSceneByName(std::string_view name) const;
    Scene* TryGetSceneByBuildIndex(int buildIndex) const;
    Scene* TryGetScene(int handle) const;
    /// The scene new objects go to. Never null once a scene is loaded.
    Scene* TryGetActiveScene() const { return _active; }
    Scene& GetActiveScene();
    /// False when the scene is not loaded.
    bool SetActiveScene(Scene& scene);
    /// The scene holding objects kept across loads ("DontDestroyOnLoad").
    Scene& GetKeptScene() { return *_kept; }
    /// A scene created in code (tests, tools), loaded additively and empty.
    Scene& CreateScene(std::string name);

    // --- Objects -----------------------------------------------------------------------------
    /// Copies `original` and its subtree (components with their fields; references inside the
    /// copy point into the copy) under `parent`, or as a root of the active scene.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    /// Copies into `target` (a live or dormant scene) under `parent`; hooks run if target is live.
    GameObject& InstantiateInto(const GameObject& original, Scene& target, Transform* parent);
    void Destroy(GameObject& object) { object.Destroy(); }
    void Destroy(Component& component) { component.GetGameObject().RemoveComponent(component); }
    /// Moves `object`'s root to the kept-objects scene.
    void DontDestroyOnLoad(GameObject& object);
    /// Runs Awake (all), then OnEnable (all) for the active parts of a newly built subtree.
    void Activate(GameObject& root);

    // --- Frame passes, called by the engine loop ---------------------------------------------
    /// Runs Start for components that became active and enabled since the last pass.
    void RunStartPass();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Deferred destroys, then scene operations.
    void EndFrame();
    /// How many components the walk of `hook` (one of ComponentHooks) holds now: those whose
    /// type overrides it, started, active and enabled (and, for Update, not idle), plus any that
    /// stopped qualifying since the last walk.
    std::size_t GetWalkSize(std::uint8_t hook) const;

    /// Answers whether the start-up scene (build index 0) has done its job, e.g. installed the
    /// application container. Loading the start-up scene a second time with no load in between
    /// where it answered yes is a fatal error naming the start-up file and `hint`: the start-up and
    /// the scene it opens would otherwise send each other back forever. Without a check, never.
    void SetStartupCheck(std::function<bool()> done, std::string hint) {
        _startupDone = std::move(done);
        _startupHint = std::move(hint);
    }

    /// The first file problem met while running (a scene change that failed); the loop stops on it.
    const std::optional<LoadError>& TryGetFatalError() const { return _fatal; }

    /// A rule a scene read from a file keeps beyond its fields' own (a level that can end): runs
    /// once its objects are built, before any hook, with the places of the file's objects; throws
    /// LoadException, and the scene is then not kept. `display` names the file in messages.
    using SceneCheck =
        std::function<void(const Scene& scene, const std::string& display, const PlaceMap& places)>;
    void SetSceneCheck(SceneCheck check) { _sceneCheck = std::move(check); }
    const SceneCheck& GetSceneCheck() const { return _sceneCheck; }
    void SetFatalError(const LoadError& error);

    /// Called before a scene's objects are destroyed by an unload or a replacing load.
    std::vector<std::function<void(Scene&)>> SceneUnloading;
    /// Called after a scene was loaded and its objects activated.
    std::vector<std::function<void(Scene&)>> SceneLoaded;

    // Internal, used by objects.
    int NextSceneHandle() { return _nextHandle++; }
    void QueueStart(Component& component);
    void QueueDestroy(Object& target);
    void EnableChanged(Component& component);
    void ActiveChanged(GameObject& object, bool wasActive);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    /// A started, live component (again) takes part in the walks of the hooks it overrides.
    void Enlist(Component& component);
    /// `moved` changed its place in the hierarchy: the walks are put back in scene order before
    /// they run next.
    void HierarchyOrderChanged(const GameObject& moved);

private:
    /// Awake, once, for every component not yet awoken of `object`'s active part, depth first.
    void AwakeTree(GameObject& object);
    /// The components one hook is called on, in scene order. Entries that stop qualifying
    /// (disabled, idle, destroyed) are skipped and dropped before the next walk; entries added
    /// during a walk go to their place in scene order, so one after the walk's position is
    /// called in this walk, as a walk over the hierarchy would.
    struct Walk {
        std::vector<RefBase> Items;
        std::size_t Cursor = 0;
        bool Running = false;
        bool Unsorted = false;
    };
    static constexpr int kWalkCount = 3;
    static bool Qualifies(const Component& c, int walk);
    void RunWalk(int walk, void (*fn)(Component&));
    void PrepareWalk(int walk);
    bool ComesBefore(const Component& a, const Component& b);
    int SceneRank(const Scene& scene) const;

    struct Pending {
        enum class Kind { Single, Additive, Unload } Type = Kind::Single;
        int BuildIndex = -1;
        int SceneHandle = -1;
        std::shared_ptr<AsyncOperation> Operation;
        std::future<nlohmann::json> Parse; ///< additive loads: the worker's parse
        std::int64_t RequestFrame = 0;
        bool Prefetched = false; ///< the parse began before the request: built at its frame's end
    };
    /// The prefetched parse of that build index, taken out of the list; invalid if there is none.
    std::future<nlohmann::json> TakePrefetch(int buildIndex);
    void RunSingleLoad(int buildIndex);
    Scene& LoadFromBuild(int buildIndex, const nlohmann::json* parsed);
    void Unload(Scene& scene);
    void RefreshLoadedView();
    void RunDestroyQueue();
    std::shared_ptr<AsyncOperation> FailOperation(const LoadError& error);
    void CallHooksForDestroy(GameObject& object);

    SceneManagerServices _services;
    std::vector<BuildEntry> _build;
    std::string _buildFile = "build.json";
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::vector<Scene*> _loadedView;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    int _nextHandle = 1;
    std::vector<RefBase> _startQueue;
    std::vector<RefBase> _destroyQueue;
    Walk _walks[kWalkCount];
    std::vector<const Transform*> _chainA, _chainB; ///< scratch for ComesBefore
    std::vector<Pending> _pending;
    std::vector<std::pair<int, std::future<nlohmann::json>>> _prefetched;
    std::optional<LoadError> _fatal;
    SceneCheck _sceneCheck;
    std::function<bool()> _startupDone;
    std::string _startupHint;
    bool _startupUnfinished = false; ///< the start-up scene was loaded and has not been seen done since
};

} // namespace platform::scene
