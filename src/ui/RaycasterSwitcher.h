#pragma once

#include "platform/ui/components/UiComponents.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// Enables the raycaster when showing and disables it when hiding. First in a hide chain, it keeps
/// a screen on its way out from taking taps while the rest of the chain plays.
class RaycasterSwitcher final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    bool StopsTapsWhenHiding(const platform::scene::GameObject& button) const override {
        return IsRaycasterOf(_raycaster.TryGet(), button);
    }
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::GraphicRaycaster> _raycaster;
};

} // namespace ui
