#pragma once

#include "platform/scene/GameObject.h"

namespace views {

/// On an entity: the scene object it stands for. Removing it (or destroying the entity) destroys
/// that object; destroying the object by other means leaves the entity with an absent link.
struct EngineView {
    platform::scene::Ref<platform::scene::GameObject> SceneObject;
    platform::scene::Ref<platform::scene::Transform> Transform;

    void Reset() {
        if (platform::scene::GameObject* object = SceneObject.TryGet()) object->Destroy();
        SceneObject.Reset();
        Transform.Reset();
    }
};

} // namespace views
