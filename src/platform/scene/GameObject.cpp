/*
 * Implements an object's life in its scene: registering handles, attaching components and waking
 * them, switching activity, and asking for destruction. Hooks run here only while a component is
 * being attached; activity changes and removals are handed to the SceneManager. The detail helpers
 * map any Object to its owning object, transform or a matching component.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace platform::scene {

namespace detail {
Object* ToGameObject(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) return go;
    if (auto* c = dynamic_cast<Component*>(target)) return &c->GetGameObject();
    if (auto* t = dynamic_cast<Transform*>(target)) return &t->GetGameObject();
    // Reached for null as well, since dynamic_cast of a null pointer gives null; the helpers below
    // rely on that.
    return nullptr;
}
Object* ToTransform(Object* target) {
    if (auto* go = static_cast<GameObject*>(ToGameObject(target))) return &go->GetTransform();
    return nullptr;
}
Component* FirstComponentOf(Object* target, Object* (*accept)(Object*)) {
    auto* go = static_cast<GameObject*>(ToGameObject(target));
    if (!go) return nullptr;
    for (std::size_t i = 0; i < go->GetComponentCount(); ++i) {
        Component& c = go->GetComponentAt(i);
        // Without an accept function the first component is taken, whatever its type.
        if (!accept || accept(&c)) return &c;
    }
    return nullptr;
}
Object* FirstComponentWithMethod(Object* gameObject, std::string_view method) {
    auto* go = static_cast<GameObject*>(ToGameObject(gameObject));
    if (!go) return nullptr;
    for (std::size_t i = 0; i < go->GetComponentCount(); ++i) {
        Component& c = go->GetComponentAt(i);
        if (c.TryGetTypeInfo() && c.TryGetTypeInfo()->Methods.TryGet(method)) return &c;
    }
    return nullptr;
}
} // namespace detail

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {
    HandleTable& handles = scene.GetManager().GetHandles();
    handles.Add(*this);
    handles.Add(_transform);
}

GameObject::~GameObject() {
    // Clearing here runs the component destructors while the owner's name and transform still
    // exist.
    _components.clear();
}

SceneManager& GameObject::GetSceneManager() const {
    return _scene->GetManager();
}
TypeRegistry& GameObject::GetTypes() const {
    return _scene->GetManager().GetTypes();
}

bool GameObject::IsActiveInHierarchy() const {
    // One inactive ancestor is enough: an active child of an active parent under an inactive root
    // gives false.
    for (const Transform* t = &_transform; t; t = t->TryGetParent()) {
        if (!t->GetGameObject()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Must be read before the flag changes, since the manager is told the earlier state. Under an
    // inactive parent it is false, and the flag alone does not alter that.
    const bool was = IsActiveInHierarchy();
    _activeSelf = active;
    GetSceneManager().ActiveChanged(*this, was);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (type.Kind != TypeKind::Component || !type.Create) return nullptr;
    std::unique_ptr<Object> object = GetTypes().Create(type);
    // The Kind check above is what justifies this unchecked cast.
    auto* raw = static_cast<Component*>(object.release());
    Attach(std::unique_ptr<Component>(raw));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Stays valid after the pointer is moved into the list, because the component itself does not
    // move.
    Component& c = *component;
    c._owner = this;
    if (const TypeInfo* type = c.TryGetTypeInfo()) c._hooks = type->Hooks;
    GetSceneManager().GetHandles().Add(c);
    _components.push_back(std::move(component));
    // In a scene that is not live, or on an inactive object, the component is attached but no hook
    // runs here.
    if (!_scene->IsLive() || !IsActiveInHierarchy()) return;
    c._awoken = true;
    c.Awake();
    // Everything is tested again because Awake may disable or remove the component or deactivate
    // the object. The _live test prevents a second OnEnable if the component already went live
    // during Awake.
    if (c._enabled && !c._live && !c._destroyPending && IsActiveInHierarchy()) {
        c._live = true;
        c.OnEnable();
        if (!c._started) GetSceneManager().QueueStart(c);
    }
}

void GameObject::RemoveComponent(Component& component) {
    // Another object's component is ignored, and the pending flag keeps a repeated call from
    // queueing it twice.
    if (&component.GetGameObject() != this || component._destroyPending) return;
    component._destroyPending = true;
    GetSceneManager().QueueDestroy(component);
}

void GameObject::Destroy() {
    if (_destroyPending) return;
    _destroyPending = true;
    GetSceneManager().QueueDestroy(*this);
}

void GameObject::DontDestroyOnLoad() {
    GetSceneManager().DontDestroyOnLoad(*this);
}

} // namespace platform::scene
