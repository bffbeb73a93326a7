#include "ui/FadeScreenSwitch.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace time = platform::time;

void FadeScreenSwitch::StopChain() {
    if (IsRunning()) _resume = true;
    ATimedSwitcher::StopChain();
}

double FadeScreenSwitch::Now() const {
    const time::Clock& clock = GetSceneManager().GetClock();
    return _unscaledTime ? clock.GetUnscaledTimeAsDouble() : clock.GetTimeAsDouble();
}

time::Routine FadeScreenSwitch::Step(bool showing) {
    LockChain();
    if (!showing)
        if (auto* raycaster = _raycaster.TryGet()) raycaster->SetEnabled(false);
    const float target = showing ? 1.0f : 0.0f;
    float from = showing ? 0.0f : 1.0f;
    if (_resume)
        if (const auto* canvas = _canvas.TryGet()) from = std::clamp(canvas->Alpha, 0.0f, 1.0f);
    _resume = false;
    // The part of a full fade still to go takes its share of the time.
    const double duration = time::DurationSeconds(_transitionTime) * std::abs(target - from);
    const double start = Now();
    while (Now() - start + time::ClockTolerance < duration) {
        const float t = std::clamp(static_cast<float>((Now() - start) / duration), 0.0f, 1.0f);
        if (auto* canvas = _canvas.TryGet()) canvas->Alpha = from + (target - from) * t;
        co_await time::WaitForNextFrame{};
    }
    if (auto* canvas = _canvas.TryGet()) canvas->Alpha = target;
    Finish(showing);
}

void FadeScreenSwitch::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_canvas", _canvas, platform::scene::Required);
    v.Field("_raycaster", _raycaster);
    v.Field("_transitionTime", _transitionTime, {0.0, 10.0});
    v.Field("_unscaledTime", _unscaledTime);
}

} // namespace ui
