// The switchers that take time: a slide, a pause and an animation.
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "ui/ATimedSwitcher.h"
#include "ui/EngineAnimScreenSwitch.h"
#include "ui/MoveScreenSwitch.h"
#include "ui/SleepSwithcer.h"

#include <glm/common.hpp>

#include <algorithm>

namespace ui {

namespace time = platform::time;

// --- ATimedSwitcher --------------------------------------------------------------------------

void ATimedSwitcher::Run(bool showing, int current) {
    _current = current;
    // One routine at a time. The first step runs inside Start, so the id is cleared first
    // and a routine that ends at once leaves none behind.
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
    // Not StartRoutine: that stops with the object's activity, and a chain often deactivates its
    // own screen before a later step; a stalled step would keep the screen locked for good. The
    // step ends only with the switcher itself (or a stop).
    time::Scheduler& scheduler = GetSceneManager().GetScheduler();
    const platform::scene::RefBase self(this);
    const time::RoutineId id = scheduler.Start(
        Step(showing), [self] { return self.IsAlive(); }, GetInstanceKey());
    if (id != 0 && scheduler.IsRunning(id)) _enumerator = id;
}

void ATimedSwitcher::Finish(bool showing) {
    _enumerator = 0;
    UnlockChain();
    if (showing) {
        ShowNext(_current);
    } else {
        HideNext(_current);
    }
}

void ATimedSwitcher::StopChain() {
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
}

// --- MoveScreenSwitch ------------------------------------------------------------------------

time::Routine MoveScreenSwitch::Step(bool showing) {
    LockChain();
    const time::Clock& clock = GetSceneManager().GetClock();
    const double start = clock.GetTimeAsDouble();
    const double duration = time::DurationSeconds(_transitionTime);
    const platform::scene::Ref<platform::scene::Transform> from = showing ? _hidepoint : _showPoint;
    const platform::scene::Ref<platform::scene::Transform> to = showing ? _showPoint : _hidepoint;
    const glm::vec3 startPosition = from ? from->GetPosition() : glm::vec3(0.0f);
    while (clock.GetTimeAsDouble() - start + time::ClockTolerance < duration) {
        const float t =
            duration > 0.0
                ? std::clamp(static_cast<float>((clock.GetTimeAsDouble() - start) / duration), 0.0f, 1.0f)
                : 1.0f;
        if (_screenTransform && to)
            _screenTransform->SetPosition(glm::mix(startPosition, to->GetPosition(), t));
        co_await time::WaitForNextFrame{};
    }
    if (_screenTransform && to) _screenTransform->SetPosition(to->GetPosition());
    Finish(showing);
}

void MoveScreenSwitch::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_hidepoint", _hidepoint, platform::scene::Required);
    v.Field("_showPoint", _showPoint, platform::scene::Required);
    v.Field("_screenTransform", _screenTransform, platform::scene::Required);
    v.Field("_transitionTime", _transitionTime);
}

// --- SleepSwithcer ---------------------------------------------------------------------------

time::Routine SleepSwithcer::Step(bool showing) {
    LockChain();
    co_await time::WaitForTime{_sleepTime, _unscaledTime};
    Finish(showing);
}

void SleepSwithcer::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_sleepTime", _sleepTime);
    v.Field("_unscaledTime", _unscaledTime);
}

// --- EngineAnimScreenSwitch ------------------------------------------------------------------

void EngineAnimScreenSwitch::Hide(int current) {
    if (!_hideAnim) {
        HideNext(current);
        return;
    }
    Run(false, current);
}

time::Routine EngineAnimScreenSwitch::Step(bool showing) {
    LockChain();
    const std::string& state = showing ? _showAnimKeyword : _hideAnimKeyword;
    const float duration = showing ? _animTime : _hideTime;
    platform::anim::Animator* anim = _anim.TryGet();
    if (anim) {
        anim->SetEnabled(true);
        anim->Play(state, 0, 0.0f);
    }
    const bool unscaled = anim && anim->GetUpdateMode() == platform::anim::AnimatorUpdateMode::Unscaled;
    co_await time::WaitForTime{duration, unscaled};
    // Settle on the last pose before the controller is switched off.
    if ((anim = _anim.TryGet())) anim->Play(state, 0, 1.0f);
    co_await time::WaitForNextFrame{};
    if ((anim = _anim.TryGet())) anim->SetEnabled(false);
    Finish(showing);
}

void EngineAnimScreenSwitch::StopChain() {
    ATimedSwitcher::StopChain();
    if (auto* anim = _anim.TryGet()) anim->SetEnabled(false);
}

void EngineAnimScreenSwitch::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_anim", _anim);
    v.Field("_showAnimKeyword", _showAnimKeyword);
    v.Field("_hideAnimKeyword", _hideAnimKeyword);
    v.Field("_animTime", _animTime);
    v.Field("_hideTime", _hideTime);
    v.Field("_hideAnim", _hideAnim);
}

} // namespace ui
