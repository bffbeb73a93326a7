/*
 * Plays the show and hide animations of the loading screen and drives an optional progress bar.
 * _shown keeps a repeated Show from restarting the animation.
 */
#include "levels/AnimatedLevelLoadingView.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace levels {

void AnimatedLevelLoadingView::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_progress", _progress);
    v.Field("_hasProgressView", _hasProgressView);
    v.Field("_showCode", _showCode);
    v.Field("_hideCode", _hideCode);
    // Read from the file as well: a screen stored as shown skips the animation on its first Show.
    v.Field("_shown", _shown);
}

void AnimatedLevelLoadingView::Show() {
    // Runs before the _shown test, so a repeated Show still resets the bar to 0.
    Enable();
    if (_shown) return;
    if (auto* animator = _animator.TryGet()) animator->Play(_showCode, 0, 0.0f);
    _shown = true;
}

// The object stays active; only Disable switches it off.
void AnimatedLevelLoadingView::Hide() {
    if (auto* animator = _animator.TryGet()) animator->Play(_hideCode, 0, 0.0f);
    _shown = false;
}

void AnimatedLevelLoadingView::RecordProgress(float progress) {
    if (!_hasProgressView) return;
    if (auto* slider = _progress.TryGet()) slider->SetValue(progress);
}

void AnimatedLevelLoadingView::Enable() {
    GetGameObject().SetActive(true);
    if (!_hasProgressView) return;
    if (auto* slider = _progress.TryGet()) slider->SetValue(0.0f);
}

void AnimatedLevelLoadingView::Disable() {
    GetGameObject().SetActive(false);
}

} // namespace levels
