#include "progression/CoinPopupSystem.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace progression {

void CoinPopupSystem::CreatePool() {
    _built = true;
    const platform::scene::Prefab* prefab = _config ? _config->CoinPopup.TryGet() : nullptr;
    if (!prefab || !_scenes) return;
    // In the game scene, which outlives every level, so the labels are made once.
    platform::scene::GameObject& root = _scenes->GetActiveScene().CreateObject(RootName);
    for (int i = 0; i < _config->CoinPopupPool; ++i) {
        platform::scene::GameObject& object = _scenes->Instantiate(*prefab, &root.GetTransform());
        CoinPopup& popup = _world->Get<CoinPopup>(_world->CreateEntity());
        popup.Object = platform::scene::Ref<platform::scene::GameObject>(&object);
        popup.Label = platform::scene::Ref<platform::render::components::TextMesh>(
            object.TryGetComponentInChildren<platform::render::components::TextMesh>(true));
        popup.Age = -1.0f;
    }
    // Hidden only once all are shown: the lists that draw them have then met the most labels up at
    // once, and a burst of kills shows them without allocating.
    for (platform::scene::Transform* child : root.GetTransform().GetChildren())
        child->GetGameObject().SetActive(false);
}

void CoinPopupSystem::Run() {
    if (!_built) CreatePool();
    if (_popups.IsEmpty() || !_time || !_config) return;
    const float dt = _time->DeltaTime;
    const float life = _config->CoinPopupLifetime;
    for (ecs::Entity e : _popups) {
        CoinPopup& popup = _popups.Get<CoinPopup>(e);
        if (popup.Age < 0.0f) continue;
        platform::scene::GameObject* object = popup.Object.TryGet();
        if (!object) continue;
        popup.Age += dt;
        if (popup.Age >= life) {
            object->SetActive(false);
            popup.Age = -1.0f;
            continue;
        }
        platform::scene::Transform& transform = object->GetTransform();
        glm::vec3 at = transform.GetPosition();
        at.y += _config->CoinPopupRise * dt / life;
        transform.SetPosition(at);
        if (auto* label = popup.Label.TryGet()) {
            platform::scene::Color color = label->Color;
            // Full for the first half of its life, then fading out.
            color.A = std::clamp(2.0f * (1.0f - popup.Age / life), 0.0f, 1.0f);
            label->Color = color;
        }
    }
}

} // namespace progression
