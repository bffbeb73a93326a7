#include "input/TapTrackerSystem.h"

#include "platform/app/Engine.h"
#include "platform/input/components/InputSystem.h"

namespace input {

void TapTrackerSystem::Run() {
    bool wentUp = false, wentDown = false, isDown = false;
    if (_engine) {
        if (auto* system = _engine->TryGetSubsystem<platform::input::components::InputSystem>()) {
            const platform::input::InputState& state = system->GetState();
            wentUp = state.GetPointerUp();
            wentDown = state.GetPointerDown();
            isDown = state.GetPointer0();
        }
    }

    // The previous tap-up goes first, so a release in two frames in a row gives a fresh one each time.
    for (ecs::Entity e : _up)
        _ecsWorld->Remove<OnScreenTapUp>(e);

    if (wentUp && _up.IsEmpty()) {
        _ecsWorld->Get<OnScreenTapUp>(_ecsWorld->CreateEntity());
    } else {
        for (ecs::Entity e : _up)
            _ecsWorld->Remove<OnScreenTapUp>(e);
    }

    if (wentDown && _down.IsEmpty()) {
        _ecsWorld->Get<OnScreenTapDown>(_ecsWorld->CreateEntity());
    } else {
        for (ecs::Entity e : _down)
            _ecsWorld->Remove<OnScreenTapDown>(e);
    }

    if (isDown) {
        if (_filter.IsEmpty()) _ecsWorld->Get<OnScreenHold>(_ecsWorld->CreateEntity());
    } else {
        // The hold entity goes with everything other systems put on it.
        for (ecs::Entity e : _filter)
            _ecsWorld->DestroyEntity(e);
    }
}

} // namespace input
