/*
 * Starts one colour tween per enemy marked `EnemyDestroy`, using `ColorTween` as the sign that it
 * was started.
 */
#include "game/systems/EnemyChangeRenderSystem.h"

#include "platform/tween/TweenSystem.h"

namespace game {

void EnemyChangeRenderSystem::Run() {
    if (_enemy.IsEmpty()) return;
    auto* tweens = _engine ? _engine->TryGetSubsystem<platform::tween::TweenSystem>() : nullptr;
    for (ecs::Entity e : _enemy) {
        if (auto* renderer = _enemy.Get<Renderer>(e).MeshRenderer.TryGet(); renderer && tweens)
            tweens->DoColor(*renderer, platform::scene::Color{0.5f, 0.5f, 0.5f, 1.0f}, 1.0f);
        // Set even without a renderer or tween system, so the enemy is not tried again.
        _world->Get<ColorTween>(e);
    }
}

} // namespace game
