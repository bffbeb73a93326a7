#pragma once

#include "platform/ui/components/UiComponents.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// Lets taps through a screen while it is hidden: enables the raycaster when showing, disables it
/// when hiding.
class RaycasterSwitcher final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::GraphicRaycaster> _raycaster;
};

} // namespace ui
