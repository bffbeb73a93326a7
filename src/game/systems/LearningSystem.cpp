/*
 * Starts one right-and-left sway for each hint that is not marked Tween. Completion removes the
 * marker, so a later run begins the next sway. Without a tween system it returns before marking,
 * and the hints stay eligible.
 */
#include "game/systems/LearningSystem.h"

#include "platform/app/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void LearningSystem::Run() {
    if (_learning.IsEmpty() || !_engine) return;
    auto* tweens = _engine->TryGetSubsystem<platform::tween::TweenSystem>();
    if (!tweens) return;
    for (ecs::Entity e : _learning) {
        const LearningViewRef& hint = _learning.Get<LearningViewRef>(e);
        platform::scene::Transform* hand = hint.Transform.TryGet();
        // A hint whose hand is gone has nothing to sway; marking it keeps it from being retried.
        if (hand) {
            // Measured from the fixed Center, so the sway cannot wander: a Center x of 100 gives
            // ends at 175 and 25.
            const glm::vec3 right = hint.Center + glm::vec3(Reach, 0.0f, 0.0f);
            const glm::vec3 left = hint.Center - glm::vec3(Reach, 0.0f, 0.0f);
            platform::tween::Tween sequence = tweens->CreateSequence();
            sequence.Append(tweens->DoMove(*hand, right, LegTime));
            sequence.Append(tweens->DoMove(*hand, left, LegTime));
            sequence.OnComplete([e] { e.Remove<Tween>(); });
        }
        _world->Get<Tween>(e);
    }
}

} // namespace game
