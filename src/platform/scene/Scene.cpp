/*
 * Keeps a scene's objects in an owning list, whose order may change, and its roots in a second
 * list, whose order is kept. Objects store their positions in these lists, so removal needs no
 * search, but a move within a list must update the stored position.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace platform::scene {

Scene::Scene(SceneManager& manager, const SceneSettings& settings)
    : _manager(&manager), _settings(settings), _handle(manager.NextSceneHandle()) {}

Scene::~Scene() {
    _roots.clear();
    // Children first would not matter: objects do not touch the hierarchy when deleted.
    _objects.clear();
}

GameObject& Scene::Own(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_sceneSlot = _objects.size();
    _objects.push_back(std::move(object));
    return *_objects.back();
}

// Fills the gap with the last object: releasing slot 1 of 4 moves slot 3 to 1. Ownership passes to
// the caller.
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const std::size_t slot = object._sceneSlot;
    std::unique_ptr<GameObject> out = std::move(_objects[slot]);
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = slot;
    }
    _objects.pop_back();
    return out;
}

void Scene::AddRoot(GameObject& object) {
    object._transform._slot = _roots.size();
    _roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    const std::size_t slot = object._transform._slot;
    // An object that is not a root of this scene is ignored.
    if (slot >= _roots.size() || _roots[slot] != &object) return;
    // Erasing instead of swapping keeps the order that TryFindRoot searches in.
    _roots.erase(_roots.begin() + static_cast<std::ptrdiff_t>(slot));
    for (std::size_t i = slot; i < _roots.size(); ++i)
        _roots[i]->_transform._slot = i;
}

GameObject& Scene::CreateObject(std::string name) {
    GameObject& o = Own(std::make_unique<GameObject>(*this, std::move(name)));
    AddRoot(o);
    return o;
}

GameObject* Scene::TryFindRoot(std::string_view name) const {
    for (GameObject* r : _roots) {
        if (r->GetName() == name) return r;
    }
    return nullptr;
}

void Scene::DestroyImmediate(GameObject& object) {
    _manager->DestroyNow(object);
}

} // namespace platform::scene
