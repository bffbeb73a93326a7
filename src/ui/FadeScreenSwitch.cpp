#include "ui/FadeScreenSwitch.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace time = platform::time;

namespace {
// A fade's first frame is drawn one frame into it: a screen shown is seen, and takes taps, in the
// frame it appears instead of drawing nothing there, and the one it replaces starts going in the
// same frame, so the two stay in step.
constexpr double FirstFrameStep = 1.0 / 60.0;
} // namespace

void FadeScreenSwitch::Begin(bool showing, int current) {
    time::Scheduler& scheduler = GetSceneManager().GetScheduler();
    if (_alongside != 0 && scheduler.IsRunning(_alongside)) {
        _resume = true;
        StopRoutine(_alongside);
    }
    _alongside = 0;
    if (IsRunning()) _resume = true;
    if (!showing) {
        ATimedSwitcher::Hide(current);
        return;
    }
    if (_holdChain) {
        ATimedSwitcher::Show(current);
        return;
    }
    if (IsRunning()) ATimedSwitcher::StopChain();
    // Like a held step, it ends only with the switcher itself (or a new fade), not with the
    // activity of an object the chain may switch off.
    const platform::scene::RefBase self(this);
    const time::RoutineId id = scheduler.Start(
        Alongside(), [self] { return self.IsAlive(); }, GetInstanceKey());
    if (id != 0 && scheduler.IsRunning(id)) _alongside = id;
    ShowNext(current);
}

void FadeScreenSwitch::StopChain() {
    if (IsRunning()) _resume = true;
    ATimedSwitcher::StopChain();
}

double FadeScreenSwitch::Now() const {
    const time::Clock& clock = GetSceneManager().GetClock();
    return _unscaledTime ? clock.GetUnscaledTimeAsDouble() : clock.GetTimeAsDouble();
}

FadeScreenSwitch::Fade FadeScreenSwitch::Plan(bool showing) {
    if (!showing)
        if (auto* raycaster = _raycaster.TryGet()) raycaster->SetEnabled(false);
    Fade fade;
    fade.To = showing ? 1.0f : 0.0f;
    fade.From = showing ? 0.0f : 1.0f;
    if (_resume)
        if (const auto* canvas = _canvas.TryGet()) fade.From = std::clamp(canvas->Alpha, 0.0f, 1.0f);
    _resume = false;
    // The part of a full fade still to go takes its share of the time.
    fade.Duration = time::DurationSeconds(_transitionTime) * std::abs(fade.To - fade.From);
    fade.Start = Now() - FirstFrameStep;
    return fade;
}

bool FadeScreenSwitch::Apply(const Fade& fade) const {
    const double elapsed = Now() - fade.Start;
    const bool done = elapsed + time::ClockTolerance >= fade.Duration;
    const float t = done ? 1.0f : std::clamp(static_cast<float>(elapsed / fade.Duration), 0.0f, 1.0f);
    if (auto* canvas = _canvas.TryGet()) canvas->Alpha = fade.From + (fade.To - fade.From) * t;
    return done;
}

time::Routine FadeScreenSwitch::Step(bool showing) {
    LockChain();
    const Fade fade = Plan(showing);
    while (!Apply(fade))
        co_await time::WaitForNextFrame{};
    Finish(showing);
}

time::Routine FadeScreenSwitch::Alongside() {
    const Fade fade = Plan(true);
    while (!Apply(fade))
        co_await time::WaitForNextFrame{};
    _alongside = 0;
}

void FadeScreenSwitch::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_canvas", _canvas, platform::scene::Required);
    v.Field("_raycaster", _raycaster);
    v.Field("_transitionTime", _transitionTime, {0.0, 10.0});
    v.Field("_unscaledTime", _unscaledTime);
    v.Field("_holdChain", _holdChain);
}

} // namespace ui
