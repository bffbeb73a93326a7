#pragma once

#include "platform/anim/Animator.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"
#include "ui/AScreenSwitcher.h"

#include <string>

namespace ui {

/// Plays an animation state on a controller, waits for it, settles on its last pose and hands on.
/// Hiding can pass straight on (`_hideAnim` false). A stopped animation keeps its pose with its
/// controller disabled.
class EngineAnimScreenSwitch final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    void StopChain() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    bool IsRunning() const { return _enumerator != 0; }

    platform::scene::Ref<platform::anim::Animator> _anim;
    std::string _showAnimKeyword;
    std::string _hideAnimKeyword;
    float _animTime = 0.0f; ///< seconds the show state plays
    float _hideTime = 0.0f; ///< seconds the hide state plays
    bool _hideAnim = false;

private:
    platform::time::Routine Animate(bool showing);
    void Run(bool showing, int current);

    int _current = 0;
    platform::time::RoutineId _enumerator = 0;
};

} // namespace ui
