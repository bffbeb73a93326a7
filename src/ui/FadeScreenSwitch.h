#pragma once

#include "platform/ui/components/UiComponents.h"
#include "ui/ATimedSwitcher.h"

namespace ui {

/// Fades a screen's canvas in when showing and out when hiding. A fade starts from fully hidden
/// (showing) or fully shown (hiding), its first frame drawn one frame's step in, except that one cutting
/// another short goes on from the alpha the cut fade left, at the same speed, so a screen hidden and shown
/// again in quick succession never blinks. It holds the lock and hands on when done; with `_holdChain` off a
/// show hands on at once and fades in alongside the rest of the chain (a slide), while a hide
/// still waits, since what follows it in a hide chain usually switches the screen off.
/// Placed after the switchers that activate the screen in the show chain and before those that
/// deactivate it in the hide chain, a new screen fades in while the old one fades out: some
/// screen is drawn in every frame.
class FadeScreenSwitch final : public ATimedSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override { Begin(true, current); }
    void Hide(int current) override { Begin(false, current); }
    void StopChain() override;
    bool StopsTapsWhenHiding(const platform::scene::GameObject& button) const override {
        return IsRaycasterOf(_raycaster.TryGet(), button);
    }
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::Canvas> _canvas;
    /// Switched off at the start of a hide, so a screen on its way out takes no taps; optional.
    platform::scene::Ref<platform::ui::components::GraphicRaycaster> _raycaster;
    float _transitionTime = 0.25f; ///< seconds for a full fade
    bool _unscaledTime = true;     ///< real time, so a paused game still finishes its fades
    bool _holdChain = true;        ///< showing: wait for the fade before handing on

protected:
    platform::time::Routine Step(bool showing) override;

private:
    struct Fade {
        float From = 0.0f;
        float To = 1.0f;
        double Duration = 0.0;
        double Start = 0.0;
    };
    void Begin(bool showing, int current);
    Fade Plan(bool showing);
    /// Sets the alpha for now; true once the fade has reached its end.
    bool Apply(const Fade& fade) const;
    platform::time::Routine Alongside(); // a show that does not hold the chain
    double Now() const;

    bool _resume = false; // a fade was cut short: the next one starts from the alpha it left
    platform::time::RoutineId _alongside = 0;
};

} // namespace ui
