#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::scene {

class Scene;

/// A named object in a scene: a transform plus components. Owned by its scene; refer to it
/// through Ref<GameObject>.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer number 0..31 (physics and cameras filter by it).
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    /// Activates or deactivates this object and, through it, its subtree, calling the hooks.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    SceneManager& GetSceneManager() const;

    /// Adds a component; on an active object of a running scene Awake and OnEnable run at once.
    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        TypeRegistry::Stamp(*component, GetTypes().template Ensure<T>());
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds a component of a registered type; nullptr when the type cannot be created.
    Component* AddComponent(const TypeInfo& type);
    /// Removes the component at the end of the frame (OnDisable, OnDestroy, then it is gone).
    void RemoveComponent(Component& component);
    /// Destroys this object and its subtree at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }
    /// Keeps this object's root (and so this object) across scene loads.
    void DontDestroyOnLoad();

    std::size_t GetComponentCount() const { return _components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *_components[index]; }

    /// The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* TryGetComponent() const {
        for (const auto& c : _components) {
            if (T* t = Match<T>(*c)) return t;
        }
        return nullptr;
    }
    /// The first component of type T; throws std::logic_error when there is none.
    template <class T>
    T& GetComponent() const {
        if (T* t = TryGetComponent<T>()) return *t;
        throw std::logic_error("object \"" + _name + "\" has no component of the requested type");
    }
    /// Appends every component of type T on this object to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (T* t = Match<T>(*c)) out.push_back(t);
        }
    }
    /// This object first, then its descendants, parents before children; inactive objects are
    /// skipped (with their subtrees) unless `includeInactive`.
    template <class T>
    T* TryGetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        return FindInChildren<T>(*this, includeInactive);
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        CollectInChildren<T>(*this, includeInactive, out);
    }
    /// This object first, then its ancestors, nearest first.
    template <class T>
    T* TryGetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &_transform; t; t = t->TryGetParent()) {
            const GameObject& o = t->GetGameObject();
            if (!includeInactive && !o.IsActiveInHierarchy()) continue;
            if (T* c = o.TryGetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const {
        for (const Transform* t = &_transform; t; t = t->TryGetParent()) {
            const GameObject& o = t->GetGameObject();
            if (!includeInactive && !o.IsActiveInHierarchy()) continue;
            o.GetComponents<T>(out);
        }
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend class SceneLoader;

    template <class T>
    static T* Match(Component& c) {
        if (c.TryGetTypeInfo() && c.TryGetTypeInfo()->Id == TypeIdOf<T>()) return static_cast<T*>(&c);
        if constexpr (std::is_final_v<T>) {
            return nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    template <class T>
    static T* FindInChildren(const GameObject& o, bool includeInactive) {
        if (T* c = o.TryGetComponent<T>()) return c;
        for (const Transform* child : o._transform.GetChildren()) {
            const GameObject& co = child->GetGameObject();
            if (!includeInactive && !co.IsActiveSelf()) continue;
            if (T* c = FindInChildren<T>(co, includeInactive)) return c;
        }
        return nullptr;
    }
    template <class T>
    static void CollectInChildren(const GameObject& o, bool includeInactive, std::vector<T*>& out) {
        o.GetComponents<T>(out);
        for (const Transform* child : o._transform.GetChildren()) {
            const GameObject& co = child->GetGameObject();
            if (!includeInactive && !co.IsActiveSelf()) continue;
            CollectInChildren<T>(co, includeInactive, out);
        }
    }
    TypeRegistry& GetTypes() const;
    void Attach(std::unique_ptr<Component> component);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    std::size_t _sceneSlot = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::TryGetComponent() const {
    return _owner->TryGetComponent<T>();
}

} // namespace platform::scene
