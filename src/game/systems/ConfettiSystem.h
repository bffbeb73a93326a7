#pragma once

#include "game/components/CommonComponents.h"
#include "game/components/FlowComponents.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Plays every screen's confetti when a win asks for it. A request made before any screen with
/// confetti exists waits until one does.
class ConfettiSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_confetti).Filter(_call); }
    void Run() override;

private:
    ecs::Filter<ecs::Inc<ConfettiView>> _confetti;
    ecs::Filter<ecs::Inc<CallConfetti>> _call;
};

} // namespace game
