/*
 * Turns a restart entry into a next-level entry, then removes the restart entities.
 */
#include "roundflow/OnRestartRoundEnter.h"

#include "states/StateFactory.h"

namespace states {

void OnRestartRoundEnter::Run() {
    if (_signal.IsEmpty()) return;
    // The new entity carries no `RestartRoundState`, so the loop below leaves it alone.
    StateFactory::CreateState<NextLevelState>(*_world);
    for (ecs::Entity e : _signal)
        e.Destroy();
}

} // namespace states
