#pragma once
// Assets under one folder, loaded once per path and shared: config assets and prefabs. Object
// templates can also be loaded by address (their path) asynchronously: the file is parsed on a
// worker thread and the template built on the main thread at the end of the next frame.

#include "platform/assets/AssetLoadHandle.h"
#include "platform/scene/ConfigAsset.h"
#include "platform/scene/IAssetResolver.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Prefab.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::scene {
class SceneManager;
class TypeRegistry;
} // namespace platform::scene

namespace platform::assets {

struct AssetDatabaseSettings {
    std::filesystem::path Root = "assets"; ///< the assets folder
};

class AssetDatabase final : public scene::IAssetResolver {
public:
    AssetDatabase(const AssetDatabaseSettings& settings, scene::SceneManager& scenes);
    ~AssetDatabase() override;

    const std::filesystem::path& GetRoot() const { return _settings.Root; }

    /// The config asset at `path`, loaded on first use; throws scene::LoadException.
    scene::ConfigAsset& LoadConfig(const std::string& path);
    template <class T>
    T& LoadConfig(const std::string& path) {
        scene::ConfigAsset& asset = LoadConfig(path);
        if (auto* t = dynamic_cast<T*>(&asset)) return *t;
        scene::ThrowLoadError(GetDisplayPath(path), "/type",
                              "expected a config of another type, found " + asset.GetTypeName());
    }
    /// The prefab at `path`, loaded on first use; throws scene::LoadException.
    scene::Prefab& LoadPrefab(const std::string& path);
    bool IsLoaded(const std::string& path) const { return _assets.count(path) != 0; }

    /// Starts loading the object template at `address` (its path under the assets folder).
    AssetLoadHandle LoadPrefabAsync(const std::string& address);
    /// Completes asynchronous loads whose frame has come (called by the loop at the end of a frame).
    void Update(std::int64_t frame, bool wait = false);

    // IAssetResolver
    scene::Object& LoadAsset(const std::string& path, scene::AssetKind kind) override;
    std::filesystem::path GetFullPath(const std::string& path) const override;
    std::string GetDisplayPath(const std::string& path) const override;
    std::string CheckPath(const std::string& path) const override;

    /// Loads a file in a throw-away holder to check it; throws scene::LoadException on a problem.
    void ValidateFile(const std::string& path);
    /// Checks a parsed document as if it were the file at `path`: a build list ("build.json"), a
    /// scene (has "objects"), a config asset (has "type") or else a prefab.
    void ValidateDocument(const std::string& path, const nlohmann::json& doc);

    /// A rule a prefab read from a file keeps beyond its fields' own (a level that can end): runs
    /// once it is built, before it is kept; throws scene::LoadException. Validation runs it too.
    using PrefabCheck = std::function<void(const scene::Prefab& prefab, const std::string& display)>;
    void SetPrefabCheck(PrefabCheck check) { _prefabCheck = std::move(check); }

private:
    friend class AssetLoadHandle;
    void ReleaseAsync(AsyncState& state);
    scene::Prefab& BuildPrefab(const std::string& path, const nlohmann::json& doc);
    scene::ConfigAsset& BuildConfig(const std::string& path, const nlohmann::json& doc);

    AssetDatabaseSettings _settings;
    scene::SceneManager* _scenes;
    std::unordered_map<std::string, std::unique_ptr<scene::Object>> _assets;
    std::unordered_set<std::string> _loading; // guards against a prefab that contains itself
    std::vector<std::shared_ptr<AsyncState>> _async;
    std::unordered_map<std::string, int> _addressUsers;
    PrefabCheck _prefabCheck;
};

} // namespace platform::assets
