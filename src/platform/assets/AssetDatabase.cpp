/*
 * Turns JSON files under the assets root into config assets and prefabs, and keeps both kinds in
 * one cache keyed by path. A direct load looks in the cache, checks the path, reads the file and
 * builds the object, throwing LoadException on a problem. An asynchronous load only starts the
 * read; Update later builds the prefab through the same BuildPrefab and records success or failure
 * in the state shared with the handle. Validation sends each document through the same builders as
 * a run.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/scene/AssetPath.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/JsonReadTask.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::assets {

using nlohmann::json;
using scene::LoadException;
using scene::ThrowLoadError;

// The static empty string gives a handle without a state something to return by reference that
// outlives the call.
const std::string& AssetLoadHandle::GetError() const {
    static const std::string none;
    return _state ? _state->Error : none;
}
const std::string& AssetLoadHandle::GetAddress() const {
    static const std::string none;
    return _state ? _state->Address : none;
}
// The database gets the state before the handle lets go of it, because ReleaseAsync reads the
// address from it.
void AssetLoadHandle::Release() {
    if (!IsValid()) return;
    _database->ReleaseAsync(*_state);
    _state.reset();
}

AssetDatabase::AssetDatabase(const AssetDatabaseSettings& settings, scene::SceneManager& scenes)
    : _settings(settings), _scenes(&scenes) {}

AssetDatabase::~AssetDatabase() {
    for (auto& s : _async) {
        // A read still going on is waited for, so none outlives the database. wait() needs a valid
        // future, hence the test.
        if (s->Parse.valid()) s->Parse.wait();
    }
}

std::filesystem::path AssetDatabase::GetFullPath(const std::string& path) const {
    return _settings.Root / path;
}

std::string AssetDatabase::GetDisplayPath(const std::string& path) const {
    return (_settings.Root / path).generic_string();
}

// Returns the problem as text; an empty result means the path may be used.
std::string AssetDatabase::CheckPath(const std::string& path) const {
    return scene::CheckAssetPath(_settings.Root, path);
}

scene::Object& AssetDatabase::LoadAsset(const std::string& path, scene::AssetKind kind) {
    if (kind == scene::AssetKind::Prefab) return LoadPrefab(path);
    return LoadConfig(path);
}

scene::ConfigAsset& AssetDatabase::LoadConfig(const std::string& path) {
    if (auto it = _assets.find(path); it != _assets.end()) {
        // Both kinds share the cache, so a path already loaded as a prefab is found here and must
        // be refused.
        if (auto* c = dynamic_cast<scene::ConfigAsset*>(it->second.get())) return *c;
        ThrowLoadError(GetDisplayPath(path), "", "expected a config asset, found a prefab");
    }
    if (auto problem = CheckPath(path); !problem.empty()) ThrowLoadError(path, "", problem);
    const json doc = scene::ReadJsonFile(GetFullPath(path), GetDisplayPath(path));
    return BuildConfig(path, doc);
}

scene::ConfigAsset& AssetDatabase::BuildConfig(const std::string& path, const json& doc) {
    const std::string display = GetDisplayPath(path);
    if (!doc.is_object())
        ThrowLoadError(display, "",
                       "expected a config object {\"type\": ...}, got " + scene::DescribeJson(doc));
    auto type = doc.find("type");
    if (type == doc.end() || !type->is_string())
        ThrowLoadError(display, "/type", "a config asset needs a \"type\" name");
    const scene::TypeInfo* info = _scenes->GetTypes().TryGet(type->get<std::string>());
    // The kind test is what makes the static_cast below correct, and a type without a Create
    // function cannot be built from a file.
    if (!info || info->Kind != scene::TypeKind::ConfigAsset || !info->Create)
        ThrowLoadError(display, "/type", "unknown config asset type \"" + type->get<std::string>() + "\"");
    auto object = _scenes->GetTypes().Create(*info);
    auto* config = static_cast<scene::ConfigAsset*>(object.get());
    config->SetPath(path);
    _scenes->GetHandles().Add(*config);
    // Cached before its fields are read, so two configs may refer to each other.
    _assets[path] = std::move(object);
    try {
        scene::SceneLoader context(*_scenes, display, this);
        // "type" was consumed above and is not one of the config's own fields, so the reader is
        // told of it before unknown members are checked.
        scene::JsonFieldReader reader(doc, "", context, {"type"});
        config->Fields(reader);
        reader.CheckUnknownMembers(info->Name);
        try {
            // Runs after all fields are read, so the config can check them against each other.
            config->OnLoaded();
        } catch (const scene::LoadException& e) {
            // A config's own checks know the place in the file but not how the file is shown.
            if (!e.GetError().File.empty()) throw;
            ThrowLoadError(display, e.GetError().Pointer, e.GetError().Message);
        }
    } catch (...) {
        // The entry was cached before it was complete; removing it keeps a later load from finding
        // a half-read config.
        _assets.erase(path);
        throw;
    }
    return *config;
}

scene::Prefab& AssetDatabase::LoadPrefab(const std::string& path) {
    if (auto it = _assets.find(path); it != _assets.end()) {
        if (auto* p = dynamic_cast<scene::Prefab*>(it->second.get())) return *p;
        ThrowLoadError(GetDisplayPath(path), "", "expected a prefab, found a config asset");
    }
    if (auto problem = CheckPath(path); !problem.empty()) ThrowLoadError(path, "", problem);
    const json doc = scene::ReadJsonFile(GetFullPath(path), GetDisplayPath(path));
    return BuildPrefab(path, doc);
}

// Unlike a config, a prefab enters the cache only when complete, and _loading holds the paths
// still being built. If A contains B and B contains A, the inner request for A misses the cache,
// gets here again and finds A in _loading, so it throws instead of recursing without end. The
// handlers then remove B and A as the exception passes through them.
scene::Prefab& AssetDatabase::BuildPrefab(const std::string& path, const json& doc) {
    const std::string display = GetDisplayPath(path);
    if (_loading.count(path)) ThrowLoadError(display, "", "the prefab contains itself");
    if (!doc.is_object())
        ThrowLoadError(display, "", "expected a prefab object, got " + scene::DescribeJson(doc));
    _loading.insert(path);
    auto prefab = std::make_unique<scene::Prefab>(*_scenes, path);
    try {
        scene::Scene& holder = prefab->GetHolder();
        holder.BeginBuild();
        scene::SceneLoader loader(*_scenes, display, this);
        scene::GameObject& root = loader.CreateObject(doc, "", holder, nullptr);
        // Fields are read after the whole object tree has been created, so a field can refer to an
        // object that comes later in the file.
        loader.ReadFields();
        holder.EndBuild();
        prefab->SetRoot(root);
    } catch (...) {
        _loading.erase(path);
        throw;
    }
    _loading.erase(path);
    _scenes->GetHandles().Add(*prefab);
    scene::Prefab& ref = *prefab;
    _assets[path] = std::move(prefab);
    return ref;
}

AssetLoadHandle AssetDatabase::LoadPrefabAsync(const std::string& address) {
    auto state = std::make_shared<AsyncState>();
    state->Address = address;
    state->RequestFrame = _scenes->GetClock().GetFrameCount();
    // Counted before the outcome is known, so failed requests count as users too and each Release
    // has one to take back.
    ++_addressUsers[address];
    if (auto problem = CheckPath(address); !problem.empty()) {
        state->Status = AsyncStatus::Failed;
        state->Error = address + ": " + problem;
        state->Percent = 1.0f;
    } else if (auto it = _assets.find(address);
               it != _assets.end() && dynamic_cast<scene::Prefab*>(it->second.get())) {
        // A cached prefab completes the request at once; it never enters _async. A cached config
        // asset fails the test above and is reported by Update.
        state->Status = AsyncStatus::Succeeded;
        state->Result = static_cast<scene::Prefab*>(it->second.get());
        state->Percent = 1.0f;
    } else {
        const auto full = GetFullPath(address);
        const auto display = GetDisplayPath(address);
        state->Parse = scene::StartReadJsonFile(full, display);
        _async.push_back(state);
    }
    return AssetLoadHandle(*this, state);
}

// Without `wait`, a request is never finished in the frame that made it, however fast the read
// was. One made in frame 10 is only polled by Update(10), which may raise Percent to 0.9;
// Update(11) finishes it, blocking in get() if the read is still going on. The frame of completion
// therefore does not depend on the disk.
void AssetDatabase::Update(std::int64_t frame, bool wait) {
    for (std::size_t i = 0; i < _async.size();) {
        AsyncState& s = *_async[i];
        if (!wait && frame <= s.RequestFrame) {
            if (s.Parse.wait_for(std::chrono::seconds(0)) == std::future_status::ready) s.Percent = 0.9f;
            ++i;
            continue;
        }
        try {
            const json doc = s.Parse.get();
            s.Percent = 0.9f;
            auto it = _assets.find(s.Address);
            // An earlier request or a direct load may have cached the address since; the parsed
            // document is then dropped and the cached prefab used.
            s.Result = it != _assets.end() ? dynamic_cast<scene::Prefab*>(it->second.get())
                                           : &BuildPrefab(s.Address, doc);
            if (!s.Result)
                throw LoadException(
                    {GetDisplayPath(s.Address), "", "expected a prefab, found a config asset"});
            s.Status = AsyncStatus::Succeeded;
        } catch (const LoadException& e) {
            s.Status = AsyncStatus::Failed;
            s.Error = e.GetError().ToString();
        }
        s.Percent = 1.0f;
        // The next entry moves into index i, so i is not advanced here.
        _async.erase(_async.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Counts down the requests for an address and drops the prefab with the last one. With two
// requests, the first release goes from 2 to 1 and returns; the second reaches 0 and erases the
// cache entry, which destroys the prefab. A config asset under that path stays.
void AssetDatabase::ReleaseAsync(AsyncState& state) {
    state.Released = true;
    auto it = _addressUsers.find(state.Address);
    if (it == _addressUsers.end()) return;
    if (--it->second > 0) return;
    _addressUsers.erase(it);
    if (auto a = _assets.find(state.Address);
        a != _assets.end() && dynamic_cast<scene::Prefab*>(a->second.get()))
        _assets.erase(a);
}

void AssetDatabase::ValidateFile(const std::string& path) {
    const std::string display = GetDisplayPath(path);
    // A file listed in the folder may still be a link to somewhere else.
    if (auto problem = CheckPath(path); !problem.empty()) ThrowLoadError(display, "", problem);
    ValidateDocument(path, scene::ReadJsonFile(GetFullPath(path), display));
}

// Picks the kind of document by its shape, apart from build.json, which is known by name.
// "objects" is tested before "type", so a document with both counts as a scene, and one with
// neither is built as a prefab.
void AssetDatabase::ValidateDocument(const std::string& path, const json& doc) {
    const std::string display = GetDisplayPath(path);
    if (path == "build.json") {
        // The run's own reading checks every entry's path, so the two cannot disagree.
        _scenes->LoadBuildList(path);
        return;
    }
    if (!doc.is_object())
        ThrowLoadError(display, "",
                       "expected a scene, prefab or config asset object, got " + scene::DescribeJson(doc));
    if (doc.contains("objects")) {
        scene::SceneSettings settings;
        settings.Name = "validate:" + path;
        settings.Path = path;
        settings.Dormant = true;
        // The scene is a local object, so what is built in it goes when this block ends, while
        // configs and prefabs stay cached.
        scene::Scene holder(*_scenes, settings);
        holder.BeginBuild();
        scene::SceneLoader::LoadInto(doc, display, holder, this);
        holder.EndBuild();
        return;
    }
    if (doc.contains("type")) {
        // A file checked earlier may have loaded this one by reference. Building it again would
        // replace the cache entry and destroy the object that others refer to.
        if (!IsLoaded(path)) BuildConfig(path, doc);
        return;
    }
    if (!IsLoaded(path)) BuildPrefab(path, doc);
}

} // namespace platform::assets
