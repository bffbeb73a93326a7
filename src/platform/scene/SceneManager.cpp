/*
 * Turns entries of a build list into scenes of live objects, calls component hooks in a fixed
 * order and tears objects down again. Load and unload requests only join a queue; EndFrame carries
 * them out between two passes over the destroy queue. A component passes through the flags
 * _awoken, _live and _started: activation sets the first two, RunStartPass the third, and only
 * then is it listed in the walks that call the per-frame hooks. Queues and walks hold weak
 * references, because a hook may destroy what a later entry points to.
 */
#include "platform/scene/SceneManager.h"

#include "platform/scene/IAssetResolver.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/JsonReadTask.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneLoader.h"
#include "platform/time/Scheduler.h"
#include "platform/trace/Trace.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace platform::scene {

using nlohmann::json;

// The kept scene exists from the start and is never put in _loaded, so the loop that unloads
// everything before a single load passes it by.
SceneManager::SceneManager(const SceneManagerServices& services) : _services(services) {
    SceneSettings kept;
    kept.Name = "DontDestroyOnLoad";
    _kept = std::make_unique<Scene>(*this, kept);
    _startQueue.reserve(256);
    _destroyQueue.reserve(256);
    _chainA.reserve(32);
    _chainB.reserve(32);
}

SceneManager::~SceneManager() {
    // Scenes go first; hooks do not run at shutdown.
    _loaded.clear();
    _kept.reset();
}

app::Engine& SceneManager::GetEngine() const {
    if (!_services.Engine) throw std::logic_error("this scene manager runs without an engine");
    return *_services.Engine;
}

// --- Build list ---------------------------------------------------------------------------------

void SceneManager::LoadBuildList(const std::string& path) {
    // Stored before anything can throw, since later errors about unknown scene names or indices
    // are reported against this file.
    _buildFile = path;
    const std::string display = _services.Assets ? _services.Assets->GetDisplayPath(path) : path;
    const json doc = ReadJsonFile(
        _services.Assets ? _services.Assets->GetFullPath(path) : std::filesystem::path(path), display);
    if (!doc.is_object())
        ThrowLoadError(display, "", "expected {\"scenes\": [...]}, got " + DescribeJson(doc));
    // Unknown members are errors, so a misspelt key is reported at its own place instead of being
    // ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "scenes")
            ThrowLoadError(display, JoinPointer("", it.key()),
                           "unknown member \"" + it.key() + "\" of the build list");
    }
    auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array())
        ThrowLoadError(display, "/scenes", "expected an array of scenes");
    if (scenes->empty()) ThrowLoadError(display, "/scenes", "the build list is empty");
    // Entries collect in a local list and replace _build only after the last one has passed, so a
    // throw on the way leaves the previous list as it was.
    std::vector<BuildEntry> entries;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const json& e = (*scenes)[i];
        const std::string p = JoinPointer("/scenes", i);
        if (!e.is_object())
            ThrowLoadError(display, p, "expected {\"name\", \"path\"}, got " + DescribeJson(e));
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != "name" && it.key() != "path")
                ThrowLoadError(display, JoinPointer(p, it.key()),
                               "unknown member \"" + it.key() + "\" of a build entry");
        }
        if (!e.contains("name") || !e["name"].is_string())
            ThrowLoadError(display, JoinPointer(p, "name"), "expected a scene name (string)");
        if (!e.contains("path") || !e["path"].is_string())
            ThrowLoadError(display, JoinPointer(p, "path"), "expected a scene file path (string)");
        BuildEntry entry{e["name"].get<std::string>(), e["path"].get<std::string>()};
        // A scene path is checked where it is written, so the message points at the entry.
        if (_services.Assets) {
            if (auto problem = _services.Assets->CheckPath(entry.Path); !problem.empty())
                ThrowLoadError(display, JoinPointer(p, "path"), problem);
            std::error_code ec;
            // With the error_code overload a file system failure counts as "not found" and becomes
            // a load error with a place in the JSON, not a filesystem_error.
            if (!std::filesystem::is_regular_file(_services.Assets->GetFullPath(entry.Path), ec))
                ThrowLoadError(display, JoinPointer(p, "path"),
                               "scene file \"" + entry.Path + "\" not found");
        }
        // Names must be unique because FindBuildIndex stops at the first match; a second entry of
        // that name could not be reached by name.
        for (const auto& other : entries) {
            if (other.Name == entry.Name)
                ThrowLoadError(display, JoinPointer(p, "name"),
                               "scene name \"" + entry.Name + "\" is listed twice");
        }
        entries.push_back(std::move(entry));
    }
    _build = std::move(entries);
}

// The position in the list is the build index: with entries Boot and Level, "Level" gives 1. An
// unknown name gives -1, which callers must test before indexing.
int SceneManager::FindBuildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _build.size(); ++i) {
        if (_build[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void SceneManager::SetFatalError(const LoadError& error) {
    // The first error wins. Later ones are often consequences of it and are dropped.
    if (_fatal) return;
    // The loop reports it once, as the run's last word; here it is only noted.
    platform::log::Log::Debug("fatal: " + error.ToString());
    _fatal = error;
}

// Gives the caller an operation that is already complete, with no scene and the error text, so
// code waiting on it need not handle a null pointer.
std::shared_ptr<AsyncOperation> SceneManager::FailOperation(const LoadError& error) {
    SetFatalError(error);
    auto op = std::make_shared<AsyncOperation>();
    op->Complete(nullptr, error.ToString());
    return op;
}

static std::string BuildDisplay(IAssetResolver* assets, const std::string& file) {
    return assets ? assets->GetDisplayPath(file) : file;
}

void SceneManager::LoadScene(int buildIndex) {
    // The index is checked at the call, not when the queue is processed, so a bad one never gets
    // into _pending. With three entries, 0 to 2 pass.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_build.size())) {
        SetFatalError({BuildDisplay(_services.Assets, _buildFile), "/scenes",
                       "no scene with build index " + std::to_string(buildIndex) + " (the build list has " +
                           std::to_string(_build.size()) + ")"});
        return;
    }
    Pending p;
    p.Type = Pending::Kind::Single;
    p.BuildIndex = buildIndex;
    _pending.push_back(std::move(p));
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = FindBuildIndex(name);
    // Caught here so that the message carries the name; passing -1 on would report a meaningless
    // index.
    if (index < 0) {
        SetFatalError({BuildDisplay(_services.Assets, _buildFile), "/scenes",
                       "no scene named \"" + std::string(name) + "\" in the build list"});
        return;
    }
    LoadScene(index);
}

// Queues an additive load: existing scenes stay and the active one is kept. Parsing begins at
// once, while the objects are built later by ProcessSceneOperations, which completes the returned
// operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = FindBuildIndex(name);
    if (index < 0) {
        return FailOperation({BuildDisplay(_services.Assets, _buildFile), "/scenes",
                              "no scene named \"" + std::string(name) + "\" in the build list"});
    }
    Pending p;
    p.Type = Pending::Kind::Additive;
    p.BuildIndex = index;
    p.Operation = std::make_shared<AsyncOperation>();
    // Compared with the current frame in ProcessSceneOperations to hold the load back until a
    // later frame than the one that asked for it.
    p.RequestFrame = _services.Clock ? _services.Clock->GetFrameCount() : 0;
    const std::string& file = _build[static_cast<std::size_t>(index)].Path;
    if (_services.Assets) {
        if (auto problem = _services.Assets->CheckPath(file); !problem.empty())
            return FailOperation({BuildDisplay(_services.Assets, _buildFile),
                                  JoinPointer(JoinPointer("/scenes", std::size_t(index)), "path"), problem});
    }
    const std::filesystem::path full =
        _services.Assets ? _services.Assets->GetFullPath(file) : std::filesystem::path(file);
    const std::string display = BuildDisplay(_services.Assets, file);
    // Only reading and parsing run on the worker; objects are built on the main thread.
    p.Parse = TakePrefetch(index);
    // TakePrefetch returns an invalid future when nothing was prefetched, so valid() tells the two
    // cases apart. The flag also lets the load skip the one-frame delay.
    p.Prefetched = p.Parse.valid();
    if (!p.Prefetched) p.Parse = StartReadJsonFile(full, display);
    auto op = p.Operation;
    _pending.push_back(std::move(p));
    return op;
}

// Prefetching is only a hint: an unknown name or bad path is passed over silently here and
// reported by the load itself.
void SceneManager::PrefetchScene(std::string_view name) {
    if (const int index = FindBuildIndex(name); index >= 0) PrefetchScene(index);
}

void SceneManager::PrefetchScene(int buildIndex) {
    // A browser has no worker threads and parses here, in a frame of the wait; either way the load
    // completes in the same frame, so runs repeat across both builds.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_build.size())) return;
    // At most one waiting parse per scene. A repeated request is ignored until a load has taken
    // the first.
    for (const auto& [index, parse] : _prefetched) {
        if (index == buildIndex) return;
    }
    const std::string& file = _build[static_cast<std::size_t>(buildIndex)].Path;
    if (_services.Assets && !_services.Assets->CheckPath(file).empty()) return;
    const std::filesystem::path full =
        _services.Assets ? _services.Assets->GetFullPath(file) : std::filesystem::path(file);
    _prefetched.emplace_back(buildIndex, StartReadJsonFile(full, BuildDisplay(_services.Assets, file)));
}

// Hands the parse over and removes its entry, since a future can be read only once. Loading the
// same scene again needs a new prefetch or reads the file afresh.
std::future<json> SceneManager::TakePrefetch(int buildIndex) {
    for (auto it = _prefetched.begin(); it != _prefetched.end(); ++it) {
        if (it->first != buildIndex) continue;
        std::future<json> parse = std::move(it->second);
        _prefetched.erase(it);
        return parse;
    }
    return {};
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    Pending p;
    p.Type = Pending::Kind::Unload;
    // The handle is kept instead of the address, because the scene may be gone by the time the
    // request is processed.
    p.SceneHandle = scene.GetHandle();
    p.Operation = std::make_shared<AsyncOperation>();
    auto op = p.Operation;
    _pending.push_back(std::move(p));
    return op;
}

// An unknown name fails only this operation. Unlike a failed load it does not set the fatal error.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (Scene* s = TryGetSceneByName(name)) return UnloadSceneAsync(*s);
    auto op = std::make_shared<AsyncOperation>();
    op->Complete(nullptr, "no loaded scene named \"" + std::string(name) + "\"");
    return op;
}

void SceneManager::ProcessSceneOperations(bool waitForAsync) {
    if (_pending.empty()) return;
    // The queue is moved out first, so requests made by hooks during the loop land in an empty
    // _pending and cannot disturb the iteration.
    std::vector<Pending> work = std::move(_pending);
    _pending.clear();
    const std::int64_t frame = _services.Clock ? _services.Clock->GetFrameCount() : 0;
    std::vector<Pending> later;
    for (auto& p : work) {
        // After a fatal error the rest of this batch is dropped without being run.
        if (_fatal) break;
        switch (p.Type) {
        case Pending::Kind::Single:
            RunSingleLoad(p.BuildIndex);
            break;
        case Pending::Kind::Additive: {
            // A request from frame 10 is put off at the end of frame 10 (10 >= 10) and run at the
            // end of frame 11, where get() blocks if the worker is still busy. With waitForAsync
            // it runs at once.
            if (!waitForAsync && !p.Prefetched && p.RequestFrame >= frame) {
                // Completes at the end of the next frame whatever the worker's speed, so runs repeat;
                // a prefetched parse has had its head start and is waited for here.
                if (p.Parse.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                    p.Operation->SetProgress(0.9f);
                later.push_back(std::move(p));
                break;
            }
            try {
                // get() waits for the parse and rethrows what it threw, so a LoadException from
                // reading the file is handled below like one from building the scene.
                json doc = p.Parse.get();
                p.Operation->SetProgress(0.9f);
                Scene& scene = LoadFromBuild(p.BuildIndex, &doc);
                platform::Trace::Get().Emit(
                    "scene", {{"op", "load_additive"}, {"index", p.BuildIndex}, {"name", scene.GetName()}});
                p.Operation->Complete(&scene);
            } catch (const LoadException& e) {
                SetFatalError(e.GetError());
                p.Operation->Complete(nullptr, e.GetError().ToString());
            }
            break;
        }
        case Pending::Kind::Unload:
            // Looked up again, since an earlier request of the same batch may have unloaded the
            // scene. The operation completes either way.
            if (Scene* s = TryGetScene(p.SceneHandle)) Unload(*s);
            p.Operation->Complete(nullptr);
            break;
        }
    }
    // Requests made while processing (by Awake or OnDestroy) wait for the next frame's end.
    for (auto& p : _pending)
        later.push_back(std::move(p));
    // Postponed loads come before the new requests, which keeps the order in which they were made.
    _pending = std::move(later);
}

// Replaces all loaded scenes with one. Index 0 is the start-up scene: loading it sets
// _startupUnfinished, and only a later load that finds _startupDone() true clears it. Loading 0,
// then 1, then 0 with _startupDone() false throughout therefore ends in a fatal error, which stops
// an endless return to start-up.
void SceneManager::RunSingleLoad(int buildIndex) {
    if (_startupDone) {
        if (_startupDone()) _startupUnfinished = false;
        if (buildIndex == 0) {
            if (_startupUnfinished) {
                SetFatalError({BuildDisplay(_services.Assets, _build.front().Path), "",
                               "the start-up scene was loaded twice in a row without finishing its set-up: " +
                                   _startupHint});
                return;
            }
            _startupUnfinished = true;
        }
    }
    // Ends because Unload takes the scene out of _loaded each time.
    while (!_loaded.empty())
        Unload(*_loaded.front());
    try {
        Scene& scene = LoadFromBuild(buildIndex, nullptr);
        // Set even though BuildScene fills an empty _active: a hook or SceneLoaded callback may
        // have chosen another scene meanwhile, and a single load makes its own scene active.
        _active = &scene;
        platform::Trace::Get().Emit("scene",
                                    {{"op", "load"}, {"index", buildIndex}, {"name", scene.GetName()}});
    } catch (const LoadException& e) {
        // The old scenes are already unloaded at this point, so there is nothing to fall back to.
        SetFatalError(e.GetError());
    }
}

// Finds the document in the cheapest place: the caller's parse, then a prefetched one, then the
// file itself, read on this thread. An index outside the build list makes at() throw.
Scene& SceneManager::LoadFromBuild(int buildIndex, const json* parsed) {
    const BuildEntry& entry = _build.at(static_cast<std::size_t>(buildIndex));
    const std::string display = BuildDisplay(_services.Assets, entry.Path);
    if (_services.Assets) {
        if (auto problem = _services.Assets->CheckPath(entry.Path); !problem.empty())
            ThrowLoadError(BuildDisplay(_services.Assets, _buildFile),
                           JoinPointer(JoinPointer("/scenes", std::size_t(buildIndex)), "path"), problem);
    }
    // Used in place: copying a document recurses as deep as its nesting, which a broken file
    // makes deeper than the stack.
    json read;
    // parsed may end up pointing at read, which therefore has to live until BuildScene returns. An
    // additive load has taken its prefetch already and passes its own document.
    if (!parsed) {
        if (std::future<json> prefetched = TakePrefetch(buildIndex); prefetched.valid()) {
            read = prefetched.get();
            parsed = &read;
        }
    }
    if (!parsed) {
        read = ReadJsonFile(_services.Assets ? _services.Assets->GetFullPath(entry.Path)
                                             : std::filesystem::path(entry.Path),
                            display);
        parsed = &read;
    }
    SceneSettings settings;
    settings.Name = entry.Name;
    settings.Path = entry.Path;
    settings.BuildIndex = buildIndex;
    return BuildScene(*parsed, settings);
}

// Builds the scene while this function still owns it. If the loader or the check throws, the
// half-built scene is destroyed with the unique_ptr and never appears among the loaded ones.
Scene& SceneManager::BuildScene(const json& document, const SceneSettings& settings) {
    auto scene = std::make_unique<Scene>(*this, settings);
    const std::string display =
        BuildDisplay(_services.Assets, settings.Path.empty() ? settings.Name : settings.Path);
    scene->BeginBuild();
    PlaceMap places;
    std::vector<GameObject*> roots =
        SceneLoader::LoadInto(document, display, *scene, _services.Assets, _sceneCheck ? &places : nullptr);
    // The check runs before EndBuild and before any hook, so it sees the objects as the file
    // describes them. Places are recorded only when there is a check to use them.
    if (_sceneCheck) _sceneCheck(*scene, display, places);
    scene->EndBuild();
    Scene& ref = *scene;
    // Listed before the hooks run, so Awake can already find its own scene by name, index or
    // handle.
    _loaded.push_back(std::move(scene));
    RefreshLoadedView();
    if (!_active) _active = &ref;
    if (!ref.IsDormant()) {
        // Awake for the whole scene first, then OnEnable, so Awake sees every object built.
        std::vector<GameObject*> active;
        // The loops below use a copy of the root list, because hooks may create roots or move them
        // to the kept scene while it is being walked.
        for (GameObject* r : ref.GetRootObjects())
            active.push_back(r);
        for (GameObject* r : active)
            AwakeTree(*r);
        // Activate goes through AwakeTree again; _awoken keeps components already handled from a
        // second Awake, while ones added meanwhile get their first.
        for (GameObject* r : active)
            Activate(*r);
    }
    // Called after Awake and OnEnable of the new objects. Their Start is left to a start pass.
    for (auto& cb : SceneLoaded)
        cb(ref);
    return ref;
}

void SceneManager::Unload(Scene& scene) {
    // Told first, while the objects of the scene still exist and can be looked at.
    for (auto& cb : SceneUnloading)
        cb(scene);
    platform::Trace::Get().Emit(
        "scene", {{"op", "unload"}, {"index", scene.GetBuildIndex()}, {"name", scene.GetName()}});
    // Roots are destroyed last first, like a stack being unwound.
    while (!scene.GetRootObjects().empty())
        DestroyNow(*scene.GetRootObjects().back());
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    // Keeps the scene alive until the end of the function, so its address still compares with
    // _active below and the view no longer lists it when it dies.
    std::unique_ptr<Scene> owned;
    if (it != _loaded.end()) {
        owned = std::move(*it);
        _loaded.erase(it);
    }
    RefreshLoadedView();
    // The oldest remaining scene takes over, or none. GetActiveScene throws while there is none.
    if (_active == &scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
}

// _loadedView mirrors _loaded as plain pointers, and lookups, SetActiveScene and SceneRank read
// it. It must be rebuilt after every change to _loaded, or they would use dangling or missing
// scenes.
void SceneManager::RefreshLoadedView() {
    _loadedView.clear();
    for (auto& s : _loaded)
        _loadedView.push_back(s.get());
}

// Searches loaded scenes only, so the kept scene is not found by its name. CreateScene accepts
// names already in use; the earliest loaded match is returned.
Scene* SceneManager::TryGetSceneByName(std::string_view name) const {
    for (Scene* s : _loadedView) {
        if (s->GetName() == name) return s;
    }
    return nullptr;
}

Scene* SceneManager::TryGetSceneByBuildIndex(int buildIndex) const {
    for (Scene* s : _loadedView) {
        if (s->GetBuildIndex() == buildIndex) return s;
    }
    return nullptr;
}

Scene* SceneManager::TryGetScene(int handle) const {
    for (Scene* s : _loadedView) {
        if (s->GetHandle() == handle) return s;
    }
    // Unlike the lookups by name and build index, a handle can also find the kept scene.
    return _kept->GetHandle() == handle ? _kept.get() : nullptr;
}

Scene& SceneManager::GetActiveScene() {
    if (!_active) throw std::logic_error("no scene is loaded");
    return *_active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // Only loaded scenes qualify. The kept scene is refused, as is one that has been unloaded.
    if (std::find(_loadedView.begin(), _loadedView.end(), &scene) == _loadedView.end()) return false;
    _active = &scene;
    return true;
}

// The new scene is empty and not announced through SceneLoaded. It becomes active only when no
// other scene is.
Scene& SceneManager::CreateScene(std::string name) {
    SceneSettings settings;
    settings.Name = std::move(name);
    _loaded.push_back(std::make_unique<Scene>(*this, settings));
    RefreshLoadedView();
    if (!_active) _active = _loaded.back().get();
    return *_loaded.back();
}

// --- Objects ------------------------------------------------------------------------------------

namespace {

/// Copies fields between twins through JSON: references and assets travel as indices into one
/// table, where targets inside the copied tree are replaced by their copies.
class CloneContext final : public FieldReadContext, public FieldWriteContext {
public:
    // The map is held by address: it must outlive the context and already list every copied object
    // before the first field is encoded, or references inside the tree would lead back to the
    // original.
    explicit CloneContext(const std::unordered_map<const Object*, Object*>& map) : _map(&map) {
        File = "(copy)";
        CheckRules = false;
    }
    // A reference becomes its index in _table, the first one 0. A target inside the copied tree is
    // swapped for its twin; one outside stays, so original and copy share it.
    json EncodeRef(const Object* target) override {
        if (!target) return nullptr;
        auto it = _map->find(target);
        _table.push_back(it != _map->end() ? it->second : const_cast<Object*>(target));
        return _table.size() - 1;
    }
    json EncodeAsset(const AssetRefBase& asset) override {
        if (!asset.TryGetObject()) return nullptr;
        _table.push_back(asset.TryGetObject());
        _paths.push_back(asset.GetPath());
        // Two indices, because _table also holds plain references while _paths holds only assets:
        // after two references the first asset is written as [2, 0].
        return json::array({_table.size() - 1, _paths.size() - 1});
    }
    Object* ResolveRef(const json& value, const std::string&) override {
        // Indices have meaning only for the context that wrote them, so writer and reader must
        // share one instance. A number outside the table makes at() throw.
        return value.is_null() ? nullptr : _table.at(value.get<std::size_t>());
    }
    Object* ResolveAsset(const json& value, AssetKind, const std::string&, std::string& path) override {
        if (value.is_null()) return nullptr;
        path = _paths.at(value[1].get<std::size_t>());
        return _table.at(value[0].get<std::size_t>());
    }

private:
    const std::unordered_map<const Object*, Object*>* _map;
    std::vector<Object*> _table;
    std::vector<std::string> _paths;
};

// Creates the objects and components of the copy, parents before children, and records each twin
// in map. Fields are left for a second pass over pairs, since a reference may point to an object
// that is copied later.
GameObject& CloneTree(const GameObject& src, Scene& scene, Transform* parent,
                      std::unordered_map<const Object*, Object*>& map,
                      std::vector<std::pair<Component*, Component*>>& pairs) {
    GameObject& copy = scene.CreateObject(src.GetName());
    if (parent) copy.GetTransform().SetParent(parent, false);
    copy.SetTag(src.GetTag());
    copy.SetLayer(src.GetLayer());
    const Transform& st = src.GetTransform();
    // Local values are written after parenting, so they decide the copy's place relative to its
    // parent.
    copy.GetTransform().SetLocalPosition(st.GetLocalPosition());
    copy.GetTransform().SetLocalRotation(st.GetLocalRotation());
    copy.GetTransform().SetLocalScale(st.GetLocalScale());
    map[&src] = &copy;
    // Transforms are mapped as well, so a field that refers to a Transform in the tree is
    // redirected like any other.
    map[&st] = &copy.GetTransform();
    for (std::size_t i = 0; i < src.GetComponentCount(); ++i) {
        Component& c = src.GetComponentAt(i);
        const TypeInfo* type = c.TryGetTypeInfo();
        // Without a factory no twin can be made. The component is logged and left out of map, so
        // references to it keep pointing at the original.
        if (!type || !type->Create) {
            platform::log::Log::Error("cannot copy a component of type {} on \"{}\"", c.GetTypeName(),
                                      src.GetName());
            continue;
        }
        Component* cc = copy.AddComponent(*type);
        cc->SetEnabled(c.IsEnabled());
        map[&c] = cc;
        pairs.emplace_back(&c, cc);
    }
    for (const Transform* child : st.GetChildren())
        CloneTree(child->GetGameObject(), scene, &copy.GetTransform(), map, pairs);
    return copy;
}

} // namespace

// Copies in three steps: the tree, then the fields through JSON, then the active flags. All of it
// happens between BeginBuild and EndBuild, and hooks follow at the end when the target scene is
// live.
GameObject& SceneManager::InstantiateInto(const GameObject& original, Scene& target, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    target.BeginBuild();
    GameObject& copy = CloneTree(original, target, parent, map, pairs);
    // One context serves all pairs. Its tables keep growing, so indices written for one component
    // are not reused by the next.
    CloneContext context(map);
    for (auto& [from, to] : pairs) {
        json fields = json::object();
        JsonFieldWriter writer(fields, context);
        from->Fields(writer);
        JsonFieldReader reader(fields, "", context);
        to->Fields(reader);
    }
    // The active flags are set last so the copy is activated once, as a whole.
    std::function<void(const GameObject&)> flags = [&](const GameObject& o) {
        // Written straight to the field, which bypasses the activation that a normal change of the
        // flag would bring.
        static_cast<GameObject*>(map[&o])->_activeSelf = o.IsActiveSelf();
        for (const Transform* c : o.GetTransform().GetChildren())
            flags(c->GetGameObject());
    };
    flags(original);
    target.EndBuild();
    if (target.IsLive()) Activate(copy);
    return copy;
}

GameObject& SceneManager::Instantiate(const GameObject& original, Transform* parent) {
    // The copy goes to its parent's scene, else to the active scene, else to the kept scene when
    // nothing is loaded.
    Scene* target = parent ? &parent->GetGameObject().GetScene() : _active;
    if (!target) target = _kept.get();
    GameObject& copy = InstantiateInto(original, *target, parent);
    // Renamed after activation, so Awake and OnEnable of the copy still see the original's name.
    copy.SetName(original.GetName() + "(Clone)");
    return copy;
}

GameObject& SceneManager::Instantiate(const Prefab& prefab, Transform* parent) {
    return Instantiate(prefab.GetRoot(), parent);
}

GameObject& SceneManager::Instantiate(const GameObject& original, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    GameObject& copy = Instantiate(original, parent);
    // Applied after activation: Awake and OnEnable run at the place copied from the original,
    // while Start, left to a start pass, finds the new one.
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    return copy;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves even when a child is passed, because a child cannot live in another
    // scene than its parent.
    GameObject& root = object.GetTransform().GetRoot().GetGameObject();
    Scene& from = root.GetScene();
    if (&from == _kept.get() || from.IsDormant()) return;
    from.RemoveRoot(root);
    std::function<void(GameObject&)> move = [&](GameObject& o) {
        // Scenes own each object separately, so ownership is handed over one by one. The objects
        // keep their addresses, and references to them stay valid.
        _kept->Own(from.Release(o));
        for (Transform* c : o.GetTransform().GetChildren())
            move(c->GetGameObject());
    };
    move(root);
    _kept->AddRoot(root);
    // The scene's rank changes, for example from 1 to 0, so walks that list these components need
    // sorting again.
    HierarchyOrderChanged(root);
}

// --- Lifecycle ----------------------------------------------------------------------------------

void SceneManager::QueueStart(Component& component) {
    // The flag allows one entry per component, even if it is switched off and on several times
    // before the pass. RunStartPass clears it.
    if (component._startQueued) return;
    component._startQueued = true;
    _startQueue.emplace_back(&component);
}

// Queuing a target twice is harmless: the first entry destroys it and the second then finds an
// empty reference.
void SceneManager::QueueDestroy(Object& target) {
    _destroyQueue.emplace_back(&target);
}

// Reacts to a change of _enabled. Nothing happens in a scene that is not live or under an inactive
// object; Activate picks up the flag later.
void SceneManager::EnableChanged(Component& c) {
    GameObject& o = c.GetGameObject();
    if (!o.GetScene().IsLive() || !o.IsActiveInHierarchy() || c._destroyPending) return;
    if (c._enabled && !c._live) {
        if (!c._awoken) {
            // Set before the call, so a change of _enabled inside Awake comes back here without
            // running Awake again.
            c._awoken = true;
            c.Awake();
        }
        // Awake may have disabled the component, or a nested call may have made it live already;
        // OnEnable must not run in either case.
        if (!c._enabled || c._live) return;
        c._live = true;
        c.OnEnable();
        // Start runs once in a lifetime. A component that has had it goes straight back into the
        // walks.
        if (!c._started)
            QueueStart(c);
        else
            Enlist(c);
    } else if (!c._enabled && c._live) {
        // Any walk entry stays until the next PrepareWalk. If the component is enabled again
        // before that, its _walked bit keeps it from being listed twice.
        c._live = false;
        c.OnDisable();
    }
}

// Awake depends on the object being active, not on the component being enabled. An inactive object
// ends the descent, and its branch gets Awake when it is activated.
void SceneManager::AwakeTree(GameObject& o) {
    if (!o.IsActiveSelf()) return;
    // Counted by index with the size read again each time, since Awake may add components or
    // children.
    for (std::size_t i = 0; i < o.GetComponentCount(); ++i) {
        Component& c = o.GetComponentAt(i);
        if (!c._awoken && !c._destroyPending) {
            c._awoken = true;
            c.Awake();
        }
    }
    for (std::size_t i = 0; i < o.GetTransform().GetChildCount(); ++i)
        AwakeTree(o.GetTransform().GetChild(i).GetGameObject());
}

void SceneManager::Activate(GameObject& root) {
    if (!root.GetScene().IsLive() || !root.IsActiveInHierarchy()) return;
    std::function<void(GameObject&)> enable = [&](GameObject& o) {
        // Asked again at each object, because an OnEnable just called may have deactivated this
        // branch.
        if (!o.IsActiveInHierarchy()) return;
        for (std::size_t i = 0; i < o.GetComponentCount(); ++i) {
            Component& c = o.GetComponentAt(i);
            if (c._enabled && c._awoken && !c._live && !c._destroyPending) {
                c._live = true;
                c.OnEnable();
                if (!c._started)
                    QueueStart(c);
                else
                    Enlist(c);
            }
        }
        for (std::size_t i = 0; i < o.GetTransform().GetChildCount(); ++i)
            enable(o.GetTransform().GetChild(i).GetGameObject());
    };
    // The whole tree is awake before the first OnEnable, so OnEnable can rely on Awake having run
    // in its active siblings and children.
    AwakeTree(root);
    enable(root);
}

void SceneManager::ActiveChanged(GameObject& object, bool wasActive) {
    if (!object.GetScene().IsLive()) return;
    const bool now = object.IsActiveInHierarchy();
    // wasActive is the state in the hierarchy before the change. Under an inactive parent both are
    // false whatever the object's own flag, and no hook is called.
    if (now == wasActive) return;
    if (now) {
        Activate(object);
        return;
    }
    std::function<void(GameObject&)> disable = [&](GameObject& o) {
        for (std::size_t i = 0; i < o.GetComponentCount(); ++i) {
            Component& c = o.GetComponentAt(i);
            // _live alone decides: components in branches that were already inactive, or disabled
            // ones, have it cleared and are passed over.
            if (c._live) {
                c._live = false;
                c.OnDisable();
            }
        }
        for (std::size_t i = 0; i < o.GetTransform().GetChildCount(); ++i)
            disable(o.GetTransform().GetChild(i).GetGameObject());
    };
    disable(object);
}

// Runs the closing hooks for a whole tree: OnDisable for all live components first, then
// OnDestroy, so no OnDestroy meets a component of the tree that is still enabled.
void SceneManager::CallHooksForDestroy(GameObject& object) {
    std::vector<Component*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        o._destroyPending = true;
        for (std::size_t i = 0; i < o.GetComponentCount(); ++i)
            all.push_back(&o.GetComponentAt(i));
        for (std::size_t i = 0; i < o.GetTransform().GetChildCount(); ++i)
            collect(o.GetTransform().GetChild(i).GetGameObject());
    };
    collect(object);
    // Hooks may destroy components of this same list; through weak references those turn up as
    // null and are skipped.
    std::vector<RefBase> refs(all.begin(), all.end());
    for (auto& r : refs) {
        auto* c = static_cast<Component*>(r.TryGetObject());
        if (c && c->_live) {
            c->_live = false;
            c->OnDisable();
        }
    }
    for (auto& r : refs) {
        auto* c = static_cast<Component*>(r.TryGetObject());
        // OnDestroy is paired with Awake: a component that never woke gets none. Clearing the flag
        // first prevents a second call if the hook destroys the object again.
        if (c && c->_awoken) {
            c->_awoken = false;
            c->_destroyPending = true;
            c->OnDestroy();
        }
    }
}

void SceneManager::DestroyNow(GameObject& object) {
    // The hooks may destroy the object themselves. After them only this reference is asked, not
    // the parameter.
    RefBase self(&object);
    if (object.GetScene().IsLive()) CallHooksForDestroy(object);
    auto* o = static_cast<GameObject*>(self.TryGetObject());
    if (!o) return;
    Scene& scene = o->GetScene();
    if (Transform* parent = o->GetTransform().TryGetParent()) {
        auto& siblings = parent->_children;
        // _slot is the object's index among its siblings. Removing slot 1 of four moves the last
        // two to 1 and 2, so numbering is repaired from there; ComesBefore relies on it.
        const std::size_t slot = o->GetTransform()._slot;
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(slot));
        Transform::Renumber(siblings, slot);
        o->GetTransform()._parent = nullptr;
    } else {
        scene.RemoveRoot(*o);
    }
    std::function<void(GameObject&)> erase = [&](GameObject& g) {
        // Children are freed before their parent, so each object's parent still exists while it is
        // taken apart.
        for (Transform* c : g.GetTransform().GetChildren())
            erase(c->GetGameObject());
        // Scheduled work is cancelled by owner key before the owner is freed, so none is left
        // under the key of a dead object. Destroying therefore needs a scheduler in the services.
        _services.Scheduler->CancelOwner(g.GetInstanceKey());
        for (std::size_t i = 0; i < g.GetComponentCount(); ++i) {
            _services.Scheduler->CancelOwner(g.GetComponentAt(i).GetInstanceKey());
            _services.Scheduler->StopOwner(g.GetComponentAt(i).GetInstanceKey());
        }
        std::unique_ptr<GameObject> owned = g.GetScene().Release(g);
        owned.reset();
    };
    erase(*o);
}

void SceneManager::DestroyNow(Component& component) {
    RefBase self(&component);
    if (component.GetGameObject().GetScene().IsLive()) {
        if (component._live) {
            component._live = false;
            component.OnDisable();
        }
        // OnDisable may have destroyed the component, so it is checked before any member is read.
        // The same is done again after OnDestroy.
        if (self.IsAlive() && component._awoken) {
            component._awoken = false;
            component.OnDestroy();
        }
    }
    auto* c = static_cast<Component*>(self.TryGetObject());
    if (!c) return;
    _services.Scheduler->CancelOwner(c->GetInstanceKey());
    _services.Scheduler->StopOwner(c->GetInstanceKey());
    auto& list = c->GetGameObject()._components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Erasing the owning pointer frees the component. Its entries in queues and walks go empty and
    // are dropped when those are next processed.
    if (it != list.end()) list.erase(it);
}

// --- Frame passes -------------------------------------------------------------------------------

void SceneManager::RunStartPass() {
    // By index, because Start may create objects whose components join the queue; they are started
    // in this same pass.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        auto* c = static_cast<Component*>(_startQueue[i].TryGetObject());
        if (!c) continue;
        // Cleared even when Start is not called below, so a component disabled while waiting can
        // be queued again when it is next enabled.
        c->_startQueued = false;
        if (c->_live && !c->_started && !c->_destroyPending) {
            c->_started = true;
            c->Start();
            // Must follow Start, as Qualifies demands _started. If Start disabled the component,
            // it is not listed.
            Enlist(*c);
        }
    }
    _startQueue.clear();
}

namespace {
// The position is the walk number: 0 fixed update, 1 update, 2 late update. The Run functions pass
// these numbers, so the order must stay in step with them.
constexpr std::uint8_t kWalkHooks[] = {HookFixedUpdate, HookUpdate, HookLateUpdate};
constexpr int kUpdateWalk = 1;

// An object waiting for its destruction gets no more callbacks, though it still exists.
bool Reachable(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->TryGetParent()) {
        const GameObject& o = t->GetGameObject();
        if (!o.IsActiveSelf() || o.IsDestroyPending()) return false;
    }
    return true;
}
} // namespace

bool SceneManager::Qualifies(const Component& c, int walk) {
    // _updateIdle takes a component out of the update walk only; its fixed and late updates go on.
    return (c._hooks & kWalkHooks[walk]) && c._live && c._started && !c._destroyPending &&
           !(walk == kUpdateWalk && c._updateIdle);
}

// With two loaded scenes the kept scene ranks 0, the loaded ones 1 and 2, and a scene not in the
// view, such as one still being built, 3.
int SceneManager::SceneRank(const Scene& scene) const {
    if (&scene == _kept.get()) return 0;
    for (std::size_t i = 0; i < _loadedView.size(); ++i) {
        if (_loadedView[i] == &scene) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(_loadedView.size()) + 1;
}

// Scene order: the kept scene, then loaded scenes in load order; within a scene roots in order,
// each object's components before its children's.
bool SceneManager::ComesBefore(const Component& a, const Component& b) {
    const GameObject& oa = *a._owner;
    const GameObject& ob = *b._owner;
    if (&oa == &ob) {
        for (const auto& c : oa._components) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    if (&oa.GetScene() != &ob.GetScene()) return SceneRank(oa.GetScene()) < SceneRank(ob.GetScene());
    // Lists the way from the object up to its root, so the root is last and the comparison runs
    // from the back. The buffers are members, reused to avoid allocating for each comparison.
    auto chain = [](const GameObject& o, std::vector<const Transform*>& out) {
        out.clear();
        for (const Transform* t = &o.GetTransform(); t; t = t->_parent)
            out.push_back(t);
    };
    chain(oa, _chainA);
    chain(ob, _chainB);
    std::size_t ia = _chainA.size();
    std::size_t ib = _chainB.size();
    // Drops the shared ancestors. For A and B under root R the chains are [A, R] and [B, R]; R
    // goes, both counts become 1, and the slots of A and B decide.
    while (ia > 0 && ib > 0 && _chainA[ia - 1] == _chainB[ib - 1]) {
        --ia;
        --ib;
    }
    if (ia == 0) return true; // oa is an ancestor of ob
    if (ib == 0) return false;
    // Siblings, or roots of the same scene.
    return _chainA[ia - 1]->_slot < _chainB[ib - 1]->_slot;
}

// Adds the component to each walk whose hook it has and for which it qualifies. The _walked bits
// keep it to one entry per walk.
void SceneManager::Enlist(Component& c) {
    for (int w = 0; w < kWalkCount; ++w) {
        if ((c._walked & kWalkHooks[w]) || !Qualifies(c, w)) continue;
        c._walked |= kWalkHooks[w];
        Walk& walk = _walks[w];
        std::vector<RefBase>& items = walk.Items;
        std::size_t at = items.size();
        // In an unsorted list a search would give no useful place, so the entry goes to the end
        // and the next PrepareWalk sorts it in.
        if (!walk.Unsorted) {
            // Its place in scene order. Outside a walk, entries destroyed since the last one are
            // dropped first so that every entry can be compared; inside one (a destroy there is
            // rare) it is searched for from the end, passing over them.
            if (!walk.Running) {
                std::erase_if(items, [](const RefBase& r) { return !r.IsAlive(); });
                at = static_cast<std::size_t>(
                    std::upper_bound(items.begin(), items.end(), c,
                                     [this](const Component& x, const RefBase& y) {
                                         return ComesBefore(x, *static_cast<Component*>(y.TryGetObject()));
                                     }) -
                    items.begin());
            } else {
                at = items.size();
                while (at > 0) {
                    auto* other = static_cast<Component*>(items[at - 1].TryGetObject());
                    if (other && ComesBefore(*other, c)) break;
                    --at;
                }
            }
        }
        // One placed before the running walk's position waits for the next walk, as it would in a
        // walk over the hierarchy; one after it is called in this walk.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), RefBase(&c));
        // With the cursor at 3, an insertion at 2 or 3 pushes the current entry to 4. Moving the
        // cursor along keeps it from being called twice.
        if (walk.Running && at <= walk.Cursor) ++walk.Cursor;
    }
}

void SceneManager::HierarchyOrderChanged(const GameObject& moved) {
    // Only the order of listed components matters: a moved subtree without any leaves it as it is.
    const auto listed = [](const GameObject& o, const auto& self) -> bool {
        for (const auto& c : o._components) {
            if (c->_walked) return true;
        }
        for (const Transform* child : o._transform._children) {
            if (self(child->GetGameObject(), self)) return true;
        }
        return false;
    };
    if (!listed(moved, listed)) return;
    // Sorting waits for the next PrepareWalk, so several moves in a frame cost one sort. An empty
    // list has nothing to sort.
    for (Walk& w : _walks)
        w.Unsorted = !w.Items.empty();
}

// Compacts the list in place, keeping its order, and sorts it if a move has upset that order.
// Afterwards every entry is alive and qualifies.
void SceneManager::PrepareWalk(int walk) {
    Walk& w = _walks[walk];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < w.Items.size(); ++i) {
        auto* c = static_cast<Component*>(w.Items[i].TryGetObject());
        if (!c) continue;
        if (!Qualifies(*c, walk)) {
            // Clearing the bit is what allows Enlist to add the component again once it qualifies.
            c->_walked &= static_cast<std::uint8_t>(~kWalkHooks[walk]);
            continue;
        }
        w.Items[kept++] = w.Items[i];
    }
    w.Items.resize(kept);
    if (w.Unsorted) {
        w.Unsorted = false;
        // Insertion sort: the list is short and mostly in order, and unlike a library sort it
        // never asks for memory in the middle of a frame.
        for (std::size_t i = 1; i < w.Items.size(); ++i) {
            const RefBase item = w.Items[i];
            const auto& c = *static_cast<const Component*>(item.TryGetObject());
            std::size_t j = i;
            for (; j > 0 && ComesBefore(c, *static_cast<const Component*>(w.Items[j - 1].TryGetObject()));
                 --j)
                w.Items[j] = w.Items[j - 1];
            w.Items[j] = item;
        }
    }
}

void SceneManager::RunWalk(int walk, void (*fn)(Component&)) {
    PrepareWalk(walk);
    Walk& w = _walks[walk];
    w.Running = true;
    // The size is read each round, as hooks can insert entries through Enlist. Nothing is removed
    // during the walk, so positions shift only by insertions.
    for (w.Cursor = 0; w.Cursor < w.Items.size(); ++w.Cursor) {
        auto* c = static_cast<Component*>(w.Items[w.Cursor].TryGetObject());
        // Checked again just before the call, since an earlier component in this walk may have
        // disabled, deactivated or destroyed this one.
        if (c && Qualifies(*c, walk) && Reachable(*c->_owner)) fn(*c);
    }
    w.Running = false;
}

// Counts entries, including dead or disabled ones not yet dropped by PrepareWalk. A hook without a
// walk gives 0.
std::size_t SceneManager::GetWalkSize(std::uint8_t hook) const {
    for (int w = 0; w < kWalkCount; ++w) {
        if (kWalkHooks[w] == hook) return _walks[w].Items.size();
    }
    return 0;
}

void SceneManager::RunFixedUpdate() {
    RunWalk(0, [](Component& c) { c.FixedUpdate(); });
}
void SceneManager::RunUpdate() {
    RunWalk(1, [](Component& c) { c.Update(); });
}
void SceneManager::RunLateUpdate() {
    RunWalk(2, [](Component& c) { c.LateUpdate(); });
}

void SceneManager::RunDestroyQueue() {
    // Targets queued by OnDisable or OnDestroy during the loop are handled in the same pass. A
    // child queued after its parent is already gone and is skipped.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* o = _destroyQueue[i].TryGetObject();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyNow(*c);
    }
    _destroyQueue.clear();
}

void SceneManager::EndFrame() {
    // Objects given up during the frame go before scenes change. The second pass takes those that
    // hooks queued during loading and unloading, so they do not last into the next frame.
    RunDestroyQueue();
    ProcessSceneOperations(false);
    RunDestroyQueue();
}

} // namespace platform::scene
