#pragma once

#include "platform/ui/components/UiComponents.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// Enables a canvas and its pointer raycaster when showing, disables both when hiding: the
/// screen stays laid out but is neither drawn nor tappable.
class CanvasSwitcher final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    bool StopsTapsWhenHiding(const platform::scene::GameObject& button) const override {
        const auto* canvas = _canvas.TryGet();
        return (canvas && canvas == FindCanvasOf(button)) || IsRaycasterOf(_raycaster.TryGet(), button);
    }
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::ui::components::Canvas* Canvas() const { return _canvas.TryGet(); }

    platform::scene::Ref<platform::ui::components::Canvas> _canvas;
    platform::scene::Ref<platform::ui::components::GraphicRaycaster> _raycaster;
};

} // namespace ui
