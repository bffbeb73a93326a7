/*
 * Creates the FirstClick marker on a press during play; while one exists, input is not even read.
 */
#include "game/systems/FirstClickSystem.h"

#include "game/systems/EngineAccess.h"

namespace game {

void FirstClickSystem::Run() {
    if (play.IsEmpty() || !_click.IsEmpty()) return;
    const platform::input::InputState* input = TryGetInput(_engine);
    if (input && input->GetPointerDown()) _world->Get<FirstClick>(_world->CreateEntity());
}

} // namespace game
