/*
 * Plays a two-step scale animation on newly killed enemies without hit points, 0.24 seconds in
 * total, and marks them so that it starts once per kill.
 */
#include "game/systems/EnemyPopSystem.h"

#include "game/systems/EngineAccess.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void EnemyPopSystem::Run() {
    if (_killed.IsEmpty()) return;
    platform::tween::TweenSystem* tweens = TryGetTweens(_engine);
    for (ecs::Entity e : _killed) {
        if (auto* model = _killed.Get<Navigation>(e).Scale.TryGet(); model && tweens) {
            const glm::vec3 rest = model->GetLocalScale();
            tweens->CreateSequence()
                .Append(tweens->DoScale(*model, rest * glm::vec3(1.5f, 0.35f, 1.5f), SquashSeconds)
                            .SetEase(platform::tween::Ease::OutQuad))
                .Append(tweens->DoScale(*model, glm::vec3(0.0f), VanishSeconds)
                            .SetEase(platform::tween::Ease::InQuad));
        }
        // Set even when there is no model or tween system; otherwise the enemy would match the
        // filter again in every run.
        _world->Get<Tween>(e);
    }
}

} // namespace game
