#include "pausing/PauseButton.h"

#include "pausing/PauseController.h"
#include "platform/app/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "states/StateFactory.h"
#include "ui/ScreenComponents.h"

namespace pausing {

void PauseButton::Init(ecs::World& world, ecs::Entity screen) {
    WordEventButton::Init(world, screen);
    if (_action != PauseAction::Pause) return;
    auto* controller = GetEngine().TryGetSubsystem<PauseController>();
    if (!controller) return; // a run without the pause feature has no pause screen either
    controller->Bind(world);
    // Created now, shown for one frame at no alpha and hidden by the controller at the start of
    // the next: the screen exists, hidden, from the first round on.
    world.Get<ui::ShowScreenTag>(world.CreateEntity()) = {PauseLayer, PauseScreen};
}

void PauseButton::Do() {
    auto* controller = GetEngine().TryGetSubsystem<PauseController>();
    switch (_action) {
    case PauseAction::Pause:
        if (controller) controller->RequestPause(PauseReason::Button);
        break;
    case PauseAction::Resume:
        if (controller) controller->RequestResume(PauseReason::Button);
        break;
    case PauseAction::Restart:
        // Entered now, handled by the round flow in the first frame played again.
        if (ecs::World* world = TryGetWorld(); world && controller && controller->IsPaused()) {
            states::StateFactory::CreateState<states::RestartRoundState>(*world);
            controller->RequestResume(PauseReason::Button);
        }
        break;
    case PauseAction::Quit:
        GetEngine().RequestQuit();
        break;
    }
}

void PauseButton::Fields(platform::scene::FieldVisitor& v) {
    WordEventButton::Fields(v);
    v.Field("_action", _action, {0.0, 3.0});
}

} // namespace pausing
