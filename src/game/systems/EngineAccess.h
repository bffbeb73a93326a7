#pragma once
// What the game's systems read from the engine directly: this frame's pointer, the display width,
// the frame counter, the physics world and the tweens. Each is absent in an engine made without it.

#include "platform/app/Engine.h"
#include "platform/input/InputState.h"
#include "platform/input/components/InputSystem.h"
#include "platform/physics/components/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/components/UiSystem.h"

namespace game {

inline const platform::input::InputState* TryGetInput(const platform::app::Engine* engine) {
    auto* input = engine ? engine->TryGetSubsystem<platform::input::components::InputSystem>() : nullptr;
    return input ? &input->GetState() : nullptr;
}

/// Width of the display in whole pixels; 0 without a display.
inline int GetDisplayWidth(const platform::app::Engine* engine) {
    auto* ui = engine ? engine->TryGetSubsystem<platform::ui::components::UiSystem>() : nullptr;
    return ui ? ui->GetDisplay().GetWidth() : 0;
}

inline platform::physics::PhysicsSystem* TryGetPhysics(const platform::app::Engine* engine) {
    return engine ? engine->TryGetSubsystem<platform::physics::PhysicsSystem>() : nullptr;
}

inline platform::tween::TweenSystem* TryGetTweens(const platform::app::Engine* engine) {
    return engine ? engine->TryGetSubsystem<platform::tween::TweenSystem>() : nullptr;
}

} // namespace game
