#pragma once

#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::scene {

class SceneManager;

struct SceneSettings {
    std::string Name;
    std::string Path;    ///< file under the assets folder, "" for a scene made in code
    int BuildIndex = -1; ///< index in the build list, -1 when not listed
    /// Dormant scenes hold templates (prefabs) or validation copies: no hook ever runs in them.
    bool Dormant = false;
};

/// A set of root objects and everything under them; owns its objects.
class Scene {
public:
    Scene(SceneManager& manager, const SceneSettings& settings);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _settings.Name; }
    const std::string& GetPath() const { return _settings.Path; }
    int GetBuildIndex() const { return _settings.BuildIndex; }
    /// Unique per scene manager; stays valid to look the scene up after it was unloaded.
    int GetHandle() const { return _handle; }
    bool IsDormant() const { return _settings.Dormant; }
    /// True when hooks run for this scene's objects (not dormant, not being built).
    bool IsLive() const { return !_settings.Dormant && _buildDepth == 0; }
    SceneManager& GetManager() const { return *_manager; }

    const std::vector<GameObject*>& GetRootObjects() const { return _roots; }
    std::size_t GetObjectCount() const { return _objects.size(); }
    /// A new root object, active; nothing is called until components are added.
    GameObject& CreateObject(std::string name = "GameObject");
    /// First root object with this name, or nullptr.
    GameObject* TryFindRoot(std::string_view name) const;

    /// While building (loading, instantiating) hooks are held back; the outermost EndBuild does not
    /// activate anything by itself (the builder calls SceneManager::Activate on the new roots).
    void BeginBuild() { ++_buildDepth; }
    void EndBuild() { --_buildDepth; }

    /// Destroys an object and its subtree now, calling OnDisable and OnDestroy when the scene is
    /// live. Used at end of frame and by unloading; gameplay uses GameObject::Destroy.
    void DestroyImmediate(GameObject& object);

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    GameObject& Own(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    SceneManager* _manager;
    SceneSettings _settings;
    int _handle;
    int _buildDepth = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

} // namespace platform::scene
