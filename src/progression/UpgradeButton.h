#pragma once

#include "platform/scene/FieldVisitor.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/WordEventButton.h"

namespace progression {

/// A shop row's buy button: each click asks for the next level of its upgrade. The labels and
/// the greying are written by the shop system from the saved levels and the player's coins.
class UpgradeButton final : public ui::WordEventButton {
public:
    /// Registers the row with the world, then stores the world as every screen button does.
    void Init(ecs::World& world, ecs::Entity screen) override;
    /// Posts a PurchaseRequest for `Upgrade`.
    void Do() override;
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Index of the upgrade in the progression settings.
    int Upgrade = 0;
    platform::scene::Ref<platform::ui::components::Text> Title;
    /// "LV 3".
    platform::scene::Ref<platform::ui::components::Text> Level;
    /// "0.45s > 0.41s": the value now and after the next level.
    platform::scene::Ref<platform::ui::components::Text> Value;
    /// "BUY 120" on the button; "MAX" once the last level is bought.
    platform::scene::Ref<platform::ui::components::Text> Price;
    /// The button's face, in Ready or Greyed.
    platform::scene::Ref<platform::ui::components::Image> Face;
    platform::scene::Color Ready{0.2f, 0.78f, 0.32f, 1.0f};
    platform::scene::Color Greyed{0.42f, 0.44f, 0.5f, 1.0f};
};

} // namespace progression
