/*
 * Starts the particles of each confetti view, then drops all requests together, so several
 * requests in one run give one burst.
 */
#include "game/systems/ConfettiSystem.h"

#include "game/ui/Confetti.h"

namespace game {

void ConfettiSystem::Run() {
    if (_confetti.IsEmpty() || _call.IsEmpty()) return;
    for (ecs::Entity e : _confetti)
        if (Confetti* view = _confetti.Get<ConfettiView>(e).View.TryGet())
            if (auto* particles = view->ParticleSystem.TryGet()) particles->Play();
    for (ecs::Entity e : _call)
        e.Remove<CallConfetti>();
}

} // namespace game
