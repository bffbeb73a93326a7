#include "game/templates/DeadBall.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace game {

void DeadBall::OnEnable() {
    if (auto* particles = _particleSystem.TryGet()) particles->Play();
}

void DeadBall::Update() {
    const auto* particles = _particleSystem.TryGet();
    // Without an effect there is nothing to wait for; the object must not linger either way.
    if (particles && particles->IsPlaying()) return;
    if (Pooled)
        GetGameObject().SetActive(false);
    else
        GetGameObject().Destroy();
}

void DeadBall::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_particleSystem", _particleSystem);
}

} // namespace game
