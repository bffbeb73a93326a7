// The switchers that take time. Each runs one routine at a time, advanced once per rendered frame
// by the engine, holds the screen's lock while it runs and hands on when it is done. Stopping
// ends the routine where it is and touches nothing else.
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "ui/EngineAnimScreenSwitch.h"
#include "ui/MoveScreenSwitch.h"
#include "ui/SleepSwithcer.h"

#include <glm/common.hpp>

#include <algorithm>

namespace ui {

namespace time = platform::time;

// --- MoveScreenSwitch ------------------------------------------------------------------------

void MoveScreenSwitch::Show(int current) {
    Run(true, current);
}
void MoveScreenSwitch::Hide(int current) {
    Run(false, current);
}

void MoveScreenSwitch::Run(bool showing, int current) {
    _current = current;
    // One routine at a time. The first step runs inside StartRoutine, so the id is cleared first
    // and a routine that ends at once leaves none behind.
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
    const time::RoutineId id = StartRoutine(Move(showing));
    if (id != 0 && GetSceneManager().GetScheduler().IsRunning(id)) _enumerator = id;
}

time::Routine MoveScreenSwitch::Move(bool showing) {
    LockChain();
    const time::Clock& clock = GetSceneManager().GetClock();
    const double start = clock.GetTimeAsDouble();
    const platform::scene::Ref<platform::scene::Transform> from = showing ? _hidepoint : _showPoint;
    const platform::scene::Ref<platform::scene::Transform> to = showing ? _showPoint : _hidepoint;
    const glm::vec3 startPosition = from ? from->GetPosition() : glm::vec3(0.0f);
    while (clock.GetTimeAsDouble() - start < _transitionTime) {
        const float t =
            _transitionTime > 0.0f
                ? std::clamp(static_cast<float>((clock.GetTimeAsDouble() - start) / _transitionTime), 0.0f,
                             1.0f)
                : 1.0f;
        if (_screenTransform && to)
            _screenTransform->SetPosition(glm::mix(startPosition, to->GetPosition(), t));
        co_await time::WaitForNextFrame{};
    }
    if (_screenTransform && to) _screenTransform->SetPosition(to->GetPosition());
    _enumerator = 0;
    UnlockChain();
    if (showing) {
        ShowNext(_current);
    } else {
        HideNext(_current);
    }
}

void MoveScreenSwitch::StopChain() {
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
}

void MoveScreenSwitch::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_hidepoint", _hidepoint);
    v.Field("_showPoint", _showPoint);
    v.Field("_screenTransform", _screenTransform);
    v.Field("_transitionTime", _transitionTime);
}

// --- SleepSwithcer ---------------------------------------------------------------------------

void SleepSwithcer::Show(int current) {
    Run(true, current);
}
void SleepSwithcer::Hide(int current) {
    Run(false, current);
}

void SleepSwithcer::Run(bool showing, int current) {
    _current = current;
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
    const time::RoutineId id = StartRoutine(Sleep(showing));
    if (id != 0 && GetSceneManager().GetScheduler().IsRunning(id)) _enumerator = id;
}

time::Routine SleepSwithcer::Sleep(bool showing) {
    LockChain();
    if (_unscaledTime) {
        co_await time::WaitForRealSeconds{_sleepTime};
    } else {
        co_await time::WaitForSeconds{_sleepTime};
    }
    _enumerator = 0;
    UnlockChain();
    if (showing) {
        ShowNext(_current);
    } else {
        HideNext(_current);
    }
}

void SleepSwithcer::StopChain() {
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
}

void SleepSwithcer::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_sleepTime", _sleepTime);
    v.Field("_unscaledTime", _unscaledTime);
}

// --- EngineAnimScreenSwitch ------------------------------------------------------------------

void EngineAnimScreenSwitch::Show(int current) {
    Run(true, current);
}

void EngineAnimScreenSwitch::Hide(int current) {
    if (!_hideAnim) {
        HideNext(current);
        return;
    }
    Run(false, current);
}

void EngineAnimScreenSwitch::Run(bool showing, int current) {
    _current = current;
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
    const time::RoutineId id = StartRoutine(Animate(showing));
    if (id != 0 && GetSceneManager().GetScheduler().IsRunning(id)) _enumerator = id;
}

time::Routine EngineAnimScreenSwitch::Animate(bool showing) {
    LockChain();
    const std::string& state = showing ? _showAnimKeyword : _hideAnimKeyword;
    const float duration = showing ? _animTime : _hideTime;
    platform::anim::Animator* anim = _anim.TryGet();
    if (anim) {
        anim->SetEnabled(true);
        anim->Play(state, 0, 0.0f);
    }
    if (anim && anim->GetUpdateMode() == platform::anim::AnimatorUpdateMode::Unscaled) {
        co_await time::WaitForRealSeconds{duration};
    } else {
        co_await time::WaitForSeconds{duration};
    }
    // Settle on the last pose before the controller is switched off.
    if ((anim = _anim.TryGet())) anim->Play(state, 0, 1.0f);
    co_await time::WaitForNextFrame{};
    if ((anim = _anim.TryGet())) anim->SetEnabled(false);
    _enumerator = 0;
    UnlockChain();
    if (showing) {
        ShowNext(_current);
    } else {
        HideNext(_current);
    }
}

void EngineAnimScreenSwitch::StopChain() {
    if (_enumerator != 0) StopRoutine(_enumerator);
    _enumerator = 0;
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
