#pragma once

#include "levels/LevelLoadingView.h"
#include "platform/anim/Animator.h"
#include "platform/ui/components/UiComponents.h"

#include <string>

namespace levels {

/// A loading view with a show and a hide animation state and an optional progress bar. The hide
/// state leaves the object active; whether it ends hidden is the controller's business.
class AnimatedLevelLoadingView final : public LevelLoadingView {
public:
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Enables the view; plays the show state unless the show state was the last one played.
    void Show() override;
    void Hide() override;
    void RecordProgress(float progress) override;
    /// Activates the object and empties the bar.
    void Enable();
    void Disable();

    platform::scene::Ref<platform::anim::Animator> _animator;
    platform::scene::Ref<platform::ui::components::Slider> _progress;
    bool _hasProgressView = false;
    std::string _showCode = "Show";
    std::string _hideCode = "Hide";
    /// The first Show after start only enables the view, as if it had just been shown.
    bool _shown = true;
};

} // namespace levels
