#pragma once

#include "core/TimeService.h"
#include "game/components/LookComponents.h"
#include "platform/ecs/Systems.h"

namespace game {

/// Moves every shown "+N" multiply label: it pops in large, rises and fades over Lifetime, then
/// is emptied, ready for the next multiply of its gate or pad.
class MultiplyLabelSystem final : public ecs::IRunSystem {
public:
    static constexpr float Lifetime = 0.75f; ///< seconds
    static constexpr float Rise = 1.6f;      ///< world units over the lifetime

    void Inject(ecs::Injector& in) override { in.Filter(_labels).Service(_time); }
    void Run() override;

    /// Shows `copies` ("+3") on `label` from now, in its multiplier's colour.
    static void Show(MultiplyLabel& label, int copies);

private:
    ecs::Filter<ecs::Inc<MultiplyLabel>> _labels;
    const core::TimeService* _time = nullptr;
};

} // namespace game
