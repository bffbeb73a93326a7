/*
 * Plays an animation and keeps at most one pending stop, whose routine id is held in _stopper.
 */
#include "utils/AnimTween.h"

#include "platform/scene/FieldVisitor.h"

namespace utils {

void AnimTween::Do() {
    // Without this, a second Do one second into a three-second wait would have its animation cut
    // off after two seconds.
    if (_stopper != 0) {
        StopRoutine(_stopper);
        _stopper = 0;
    }
    platform::anim::Animator* animator = _animator.TryGet();
    if (!animator) return;
    animator->SetEnabled(true);
    animator->Play(_animKey, 0, 0.0f);
    _stopper = StartRoutine(Stopper());
}

platform::time::Routine AnimTween::Stopper() {
    co_await platform::time::WaitForSeconds{_endTime};
    if (platform::anim::Animator* animator = _animator.TryGet()) animator->SetEnabled(false);
    _stopper = 0;
}

void AnimTween::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_animKey", _animKey);
    v.Field("_endTime", _endTime);
}

} // namespace utils
