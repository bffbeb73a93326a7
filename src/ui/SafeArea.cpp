/*
 * Turns the usable rectangle of the display into anchors for a panel. Init, or Start when no Init
 * came first, leads to Fit, which finds the RectTransform and calls Refresh; Refresh calls
 * ApplySafeArea only when something differs from the last fit. Rectangles stay in display pixels
 * until the last step converts them to anchors. A run without a UI system leaves the panel as it
 * is.
 */
#include "ui/SafeArea.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/components/UiSystem.h"

#include <algorithm>

namespace ui {

using platform::ui::Rect;

SimDevice SafeArea::Sim = SimDevice::None;

namespace {

// Safe areas of the simulated models as fractions of the display: upright, then sideways.
struct SimModel {
    Rect Portrait;
    Rect Landscape;
};

const SimModel* TryGetSimModel(SimDevice device) {
    static const SimModel models[] = {
        {{0.0f, 102.0f / 2436.0f, 1.0f, 2202.0f / 2436.0f},
         {132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f, 1062.0f / 1125.0f}},
        {{0.0f, 102.0f / 2688.0f, 1.0f, 2454.0f / 2688.0f},
         {132.0f / 2688.0f, 63.0f / 1242.0f, 2424.0f / 2688.0f, 1179.0f / 1242.0f}},
        {{0.0f, 0.0f, 1.0f, 0.955f}, {0.045f, 0.0f, 0.955f, 1.0f}},
        {{0.0f, 0.02f, 1.0f, 0.96f}, {0.02f, 0.0f, 0.96f, 1.0f}},
    };
    // Rows follow the order of SimDevice from NotchPhone = 1, hence the minus one. None becomes -1
    // and a value above 4 runs past the table; both give nullptr, and the display's own area is
    // used. A new model needs its row at the matching place.
    const int index = static_cast<int>(device) - 1;
    if (index < 0 || index >= static_cast<int>(std::size(models))) return nullptr;
    return &models[index];
}

} // namespace

const platform::ui::IDisplay* SafeArea::TryGetDisplay() const {
    auto* system = GetEngine().TryGetSubsystem<platform::ui::components::UiSystem>();
    return system ? &system->GetDisplay() : nullptr;
}

void SafeArea::Init(ecs::World& world, ecs::Entity) {
    _world = &world;
    Fit();
}

void SafeArea::Start() {
    if (!_fitted) Fit();
}

void SafeArea::Fit() {
    // Set before the lookup, so when Init finds no RectTransform, Start does not try again and log
    // the error twice.
    _fitted = true;
    Panel = platform::scene::Ref<platform::ui::components::RectTransform>(
        TryGetComponent<platform::ui::components::RectTransform>());
    if (!Panel) {
        platform::log::Log::Error("Cannot apply safe area - no RectTransform found on " +
                                  GetGameObject().GetName());
        GetGameObject().Destroy();
        return;
    }
    Refresh();
}

void SafeArea::Refresh() {
    const platform::ui::IDisplay* display = TryGetDisplay();
    if (!display) return; // no UI in this run: nothing to fit
    const Rect area = GetSafeArea();
    const glm::ivec2 size{display->GetWidth(), display->GetHeight()};
    // The stored size starts at 0 x 0, so the first call on a real display passes. Only these
    // three values are compared: changing ConformX or LandscapeColumn alone refits nothing.
    if (area != LastSafeArea || size != LastScreenSize || display->GetOrientation() != LastOrientation) {
        LastScreenSize = size;
        LastOrientation = display->GetOrientation();
        ApplySafeArea(area);
    }
}

Rect SafeArea::GetSafeArea() const {
    const platform::ui::IDisplay* display = TryGetDisplay();
    if (!display) return {};
    if (const SimModel* model = TryGetSimModel(Sim)) {
        const float w = static_cast<float>(display->GetWidth());
        const float h = static_cast<float>(display->GetHeight());
        // A square display counts as landscape. Example: NotchPhone on 1125 x 2436 takes Portrait
        // and gives x 0, y 102, width 1125, height 2202.
        const Rect& f = display->GetHeight() > display->GetWidth() ? model->Portrait : model->Landscape;
        return {f.X * w, f.Y * h, f.Width * w, f.Height * h};
    }
    return display->GetSafeArea();
}

void SafeArea::ApplySafeArea(Rect r) {
    // Stored before the steps below change `r`, because Refresh compares it with the unaltered
    // area; storing the adjusted one would make later calls refit for no reason.
    LastSafeArea = r;
    const platform::ui::IDisplay* display = TryGetDisplay();
    auto* panel = Panel.TryGet();
    if (!display || !panel) return;
    const glm::ivec2 size{display->GetWidth(), display->GetHeight()};
    if (!ConformX) {
        r.X = 0;
        r.Width = static_cast<float>(size.x);
    }
    if (!ConformY) {
        r.Y = 0;
        r.Height = static_cast<float>(size.y);
    }
    // Example: 2436 x 1125 with a safe area from x 132, 2172 wide, and a column of 1.1. The width
    // is min(2172, 1237.5) = 1237.5, the centre stays at 1218, and x becomes 599.25. The clamp
    // moves the column off the display's middle only where it would otherwise leave the safe area.
    if (size.x > size.y && LandscapeColumn > 0.0f) {
        const float width = std::min(r.Width, static_cast<float>(size.y) * LandscapeColumn);
        const float centre =
            std::clamp(0.5f * static_cast<float>(size.x), r.X + 0.5f * width, r.X + r.Width - 0.5f * width);
        r.X = centre - 0.5f * width;
        r.Width = width;
    }
    platform::ui::ComputeSafeAreaAnchors(r, size, true, true, panel->Layout.AnchorMin,
                                         panel->Layout.AnchorMax);
    if (Logging) {
        platform::log::Log::Info(
            "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
            GetGameObject().GetName(), r.X, r.Y, r.Width, r.Height, size.x, size.y);
    }
}

void SafeArea::Fields(platform::scene::FieldVisitor& v) {
    v.Field("ConformX", ConformX);
    v.Field("ConformY", ConformY);
    v.Field("LandscapeColumn", LandscapeColumn, {0.0, 100.0});
    v.Field("Logging", Logging);
}

} // namespace ui
