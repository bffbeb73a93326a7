#pragma once

#include "platform/ui/components/UiComponents.h"
#include "ui/ATimedSwitcher.h"

namespace ui {

/// Fades a screen's canvas in when showing and out when hiding, holding the lock while it fades.
/// A fade starts from fully hidden (showing) or fully shown (hiding), except that one cutting
/// another short goes on from the alpha the cut fade left, at the same speed, so a screen that is
/// hidden and shown again in quick succession never blinks. Placed after the switchers that
/// activate the screen in the show chain and before those that deactivate it in the hide chain, a
/// new screen fades in while the old one fades out: some screen is drawn in every frame.
class FadeScreenSwitch final : public ATimedSwitcher {
public:
    void StopChain() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::Canvas> _canvas;
    /// Switched off at the start of a hide, so a screen on its way out takes no taps; optional.
    platform::scene::Ref<platform::ui::components::GraphicRaycaster> _raycaster;
    float _transitionTime = 0.25f; ///< seconds for a full fade
    bool _unscaledTime = true;     ///< real time, so a paused game still finishes its fades

protected:
    platform::time::Routine Step(bool showing) override;

private:
    double Now() const;
    bool _resume = false; // a fade was cut short: the next one starts from the alpha it left
};

} // namespace ui
