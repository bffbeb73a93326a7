#pragma once

#include "core/TimeService.h"
#include "platform/ecs/Systems.h"

#include <cmath>

namespace utils {

/// Destroys its entity once `DestroyTime` seconds of frame time have passed.
struct DestroyTag {
    float DestroyTime;
};

/// Counts every `DestroyTag` down by the frame's delta and destroys the entity at 0 or below (or NaN).
class TimedDestructorSystem final : public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_filter).Service(_time); }
    void Run() override {
        for (ecs::Entity e : _filter) {
            float& left = _filter.Get<DestroyTag>(e).DestroyTime;
            left -= _time->DeltaTime;
            if (!(left > 0.0f)) e.Destroy();
        }
    }

private:
    ecs::Filter<ecs::Inc<DestroyTag>> _filter;
    const core::TimeService* _time = nullptr;
};

} // namespace utils
