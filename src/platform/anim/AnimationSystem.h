#pragma once

#include "platform/anim/Animator.h"
#include "platform/app/ISubsystem.h"
#include "platform/scene/Object.h"
#include "platform/time/Clock.h"

#include <vector>

namespace platform::anim {

/// Advances every enabled Animator once per frame, after routines and tweens: animators in game
/// time by the frame's scaled delta, the others by the real frame time. Add it to the engine
/// before scenes are loaded; animators join it when they are enabled.
class AnimationSystem final : public app::ISubsystem {
public:
    explicit AnimationSystem(const time::Clock& clock) : _clock(&clock) { _animators.reserve(64); }

    /// Called by Animator::OnEnable; an animator is listed once while it stays enabled.
    void Add(Animator& animator);
    /// Enabled animators currently listed.
    std::size_t GetCount() const { return _animators.size(); }

    /// Advances with explicit deltas (LateFrame uses the frame's and the clock's).
    void Advance(float scaledDelta, float unscaledDelta);
    void LateFrame(float deltaTime) override;

private:
    const time::Clock* _clock;
    // Weak references: an animator destroyed with its scene simply drops out, and the system
    // never needs to be told (it may even be gone before the scenes are).
    std::vector<scene::Ref<Animator>> _animators;
};

} // namespace platform::anim
