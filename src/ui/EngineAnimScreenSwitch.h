#pragma once

#include "platform/anim/Animator.h"
#include "ui/ATimedSwitcher.h"

#include <string>

namespace ui {

/// Plays an animation state on a controller, waits for it, settles on its last pose and hands on.
/// Hiding can pass straight on (`_hideAnim` false). A stopped animation keeps its pose with its
/// controller disabled.
class EngineAnimScreenSwitch final : public ATimedSwitcher {
public:
    using ATimedSwitcher::Hide;
    using ATimedSwitcher::Show;
    void Hide(int current) override;
    void StopChain() override;
    bool HandsOnAtOnceWhenHiding() const override { return !_hideAnim; }
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::anim::Animator> _anim;
    std::string _showAnimKeyword;
    std::string _hideAnimKeyword;
    float _animTime = 0.0f; ///< seconds the show state plays
    float _hideTime = 0.0f; ///< seconds the hide state plays
    bool _hideAnim = false;

protected:
    platform::time::Routine Step(bool showing) override;
};

} // namespace ui
