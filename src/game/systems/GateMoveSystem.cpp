/*
 * Starts a right-then-left move for each gate that has no Tween marker. The marker keeps the gate
 * out of the filter until the sequence completes and removes it, which lets the next run start
 * another.
 */
#include "game/systems/GateMoveSystem.h"

#include "game/systems/EngineAccess.h"

namespace game {

void GateMoveSystem::Run() {
    if (_gate.IsEmpty()) return;
    platform::tween::TweenSystem* tweens = TryGetTweens(_engine);
    if (!tweens) return;
    for (ecs::Entity e : _gate) {
        const Gate& gate = _gate.Get<Gate>(e);
        platform::scene::Transform* transform = gate.Transform.TryGet();
        if (!transform) continue;
        // Both ends come from the stored position, not the current one, so repeated swings do not
        // drift: x 3 with Distance 4 gives 5 and 1.
        const glm::vec3 right{gate.position.x + gate.Distance * 0.5f, gate.position.y, gate.position.z};
        const glm::vec3 left{gate.position.x - gate.Distance * 0.5f, gate.position.y, gate.position.z};
        // The handle alone (two words) is captured, so the callback is stored without allocating.
        const ecs::Entity entity = e;
        tweens->CreateSequence()
            .Append(tweens->DoMove(*transform, right, gate.Speed))
            .Append(tweens->DoMove(*transform, left, gate.Speed))
            .OnComplete([entity] { entity.Remove<Tween>(); });
        _world->Get<Tween>(e);
    }
}

} // namespace game
