#pragma once

#include "platform/scene/GameObject.h"
#include "ui/AScreenSwitcher.h"

namespace ui {

/// Activates an object when showing and deactivates it when hiding.
class ActiveSwitcher final : public AScreenSwitcher {
public:
    using AScreenSwitcher::Hide;
    using AScreenSwitcher::Show;
    void Show(int current) override;
    void Hide(int current) override;
    bool StopsTapsWhenHiding(const platform::scene::GameObject& button) const override {
        return IsAtOrAbove(_screen.TryGet(), button);
    }
    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::scene::GameObject> _screen;
};

} // namespace ui
