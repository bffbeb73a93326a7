/*
 * Keeps the aim as an entity whose `SecondPoint` holds the pointer position, created on press and
 * rewritten while held.
 */
#include "game/systems/CreateArrowSystem.h"

#include "game/systems/EngineAccess.h"

namespace game {

void CreateArrowSystem::Run() {
    if (_gamePlayState.IsEmpty() || !_recharge.IsEmpty() || _click.IsEmpty()) return;
    const platform::input::InputState* input = TryGetInput(_engine);
    if (!input) return;
    const glm::vec2 pointer = input->GetPointerPosition();
    if (input->GetPointerDown()) {
        _point = _world->CreateEntity();
        _world->Get<SecondPoint>(_point).Point = {pointer.x, pointer.y, 0.0f};
    }
    // `ClearSystem` may destroy the aim under a held finger; the alive test then stops further
    // writes.
    if (input->GetPointer0() && _world->IsAlive(_point))
        _world->Get<SecondPoint>(_point).Point = {pointer.x, pointer.y, 0.0f};
}

} // namespace game
