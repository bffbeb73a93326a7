/*
 * Keeps a list of enabled animators and steps each with the delta its update mode asks for,
 * dropping dead or disabled ones as it meets them.
 */
#include "platform/anim/AnimationSystem.h"

namespace platform::anim {

void AnimationSystem::Add(Animator& animator) {
    if (animator._registered) return;
    animator._registered = true;
    _animators.emplace_back(animator);
}

void AnimationSystem::Advance(float scaledDelta, float unscaledDelta) {
    for (std::size_t i = 0; i < _animators.size();) {
        Animator* a = _animators[i].TryGet();
        if (!a || !a->IsActiveAndEnabled()) {
            // Disabled ones leave the list and join it again from OnEnable.
            if (a) a->_registered = false;
            // The last entry fills the gap and the index stays put, so the moved animator is still
            // visited in this pass; list order is not kept.
            _animators[i] = _animators.back();
            _animators.pop_back();
            continue;
        }
        a->Advance(a->GetUpdateMode() == AnimatorUpdateMode::Unscaled ? unscaledDelta : scaledDelta);
        ++i;
    }
}

void AnimationSystem::LateFrame(float deltaTime) {
    Advance(deltaTime, _clock->GetUnscaledDeltaTime());
}

} // namespace platform::anim
