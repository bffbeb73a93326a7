#pragma once

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <string>

namespace utils {

/// Plays one animation state for a fixed time: Do enables the animator, plays `_animKey` from its
/// start and disables the animator `_endTime` seconds of game time later. Calling Do again while
/// waiting restarts both.
class AnimTween final : public platform::scene::Component {
public:
    /// Also callable by name from events ("Do").
    void Do();
    /// The wait started by Do.
    platform::time::Routine Stopper();
    bool IsStopPending() const { return _stopper != 0; }

    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& m) { m.Add("Do", &AnimTween::Do); }

    platform::scene::Ref<platform::anim::Animator> _animator;
    std::string _animKey;
    float _endTime = 0.0f;

private:
    platform::time::RoutineId _stopper = 0; ///< the pending stop; 0 for none
};

} // namespace utils
