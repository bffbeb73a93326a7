#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace platform::scene {

/// Where each object and component of a file was written: its JSON pointer in that file.
using PlaceMap = std::unordered_map<const Object*, std::string>;

/// An object template loaded once from a file and instantiated many times. The template lives in
/// a dormant scene of its own: it never runs hooks and is never seen by lookups of live scenes.
class Prefab final : public Object {
public:
    Prefab(SceneManager& manager, std::string path);
    const std::string& GetPath() const { return _path; }
    GameObject& GetRoot() const { return *_root; }
    Scene& GetHolder() const { return *_holder; }
    void SetRoot(GameObject& root) { _root = &root; }
    /// The JSON pointers of the template's objects and components in the prefab's file, so that
    /// a rule checked after loading names its place.
    const PlaceMap& GetPlaces() const { return _places; }
    PlaceMap& GetPlaces() { return _places; }

private:
    std::string _path;
    std::unique_ptr<Scene> _holder;
    GameObject* _root = nullptr;
    PlaceMap _places;
};

} // namespace platform::scene
