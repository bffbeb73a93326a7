#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

#include <memory>
#include <string>

namespace platform::scene {

/// An object template loaded once from a file and instantiated many times. The template lives in
/// a dormant scene of its own: it never runs hooks and is never seen by lookups of live scenes.
class Prefab final : public Object {
public:
    Prefab(SceneManager& manager, std::string path);
    const std::string& GetPath() const { return _path; }
    GameObject& GetRoot() const { return *_root; }
    Scene& GetHolder() const { return *_holder; }
    void SetRoot(GameObject& root) { _root = &root; }

private:
    std::string _path;
    std::unique_ptr<Scene> _holder;
    GameObject* _root = nullptr;
};

} // namespace platform::scene
