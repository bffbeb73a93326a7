#pragma once
// Keeps a panel inside the part of the display not covered by notches or rounded corners. Fitted
// once, when its screen is initialised.

#include "platform/ui/Display.h"
#include "platform/ui/Rect.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

#include <glm/vec2.hpp>

namespace ui {

/// Simulated phone models for trying layouts on a desktop; None uses the display's own safe area.
enum class SimDevice : int {
    None = 0,
    NotchPhone = 1,
    TallNotchPhone = 2,
    PunchHolePhone = 3,
    RoundedPhone = 4
};

class SafeArea final : public AUIEntity {
public:
    /// Takes the object's rect transform as the panel and fits it; without one, logs an error and
    /// destroys the object.
    void Init(ecs::World& world, ecs::Entity screen) override;
    /// A panel on no screen (a level's HUD canvas) is never initialised by one: it fits itself
    /// once, when it starts, the same way.
    void Start() override;
    /// Fits the panel when the safe area, the display size or the orientation changed since last time.
    void Refresh();
    /// The safe area in display pixels (the simulated model's when Sim is set).
    platform::ui::Rect GetSafeArea() const;
    /// Sets the panel's anchors to `r` (an axis that does not conform spans the whole display).
    void ApplySafeArea(platform::ui::Rect r);

    void Fields(platform::scene::FieldVisitor& v) override;

    platform::scene::Ref<platform::ui::components::RectTransform> Panel;
    platform::ui::Rect LastSafeArea{0, 0, 0, 0};
    glm::ivec2 LastScreenSize{0, 0};
    platform::ui::ScreenOrientation LastOrientation = platform::ui::ScreenOrientation::AutoRotation;
    bool ConformX = true;
    bool ConformY = true;
    /// On a display wider than tall, the panel keeps to a centred column this many heights wide,
    /// so the HUD stands beside the field (which the camera centres) instead of in the far
    /// corners; 0 lets it span the width.
    float LandscapeColumn = 1.1f;
    bool Logging = false;

    /// Development switch shared by every instance.
    static SimDevice Sim;

private:
    const platform::ui::IDisplay* TryGetDisplay() const;
    void Fit();

    ecs::World* _world = nullptr;
    bool _fitted = false;
};

} // namespace ui
