/*
 * Gives the UI components their behaviour: canvases join and leave the UiSystem as they are
 * enabled and disabled, buttons turn clicks into events, and sliders turn pointer positions into
 * values. The Fields methods hand the members to a visitor under text names. Nothing here draws or
 * searches for the pointer's target; UiSystem does that, and stores the screen rectangles that the
 * slider reads back.
 */
#include "platform/ui/components/UiComponents.h"

#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/trace/Trace.h"
#include "platform/ui/components/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::components {

// A canvas joins the list only here, so the UiSystem has to be in the engine before canvases are
// enabled.
void Canvas::OnEnable() {
    if (auto* system = GetEngine().TryGetSubsystem<UiSystem>()) system->Add(*this);
}

// The UiSystem holds raw pointers, so a canvas must leave the list before it goes away.
void Canvas::OnDisable() {
    if (auto* system = GetEngine().TryGetSubsystem<UiSystem>()) system->Remove(*this);
}

// Each factor is clamped before multiplying: 0.5 below a canvas at 0.5 gives 0.25, and an Alpha of
// 2 counts as 1. The climb ends early at 0, which no further factor can change.
float Canvas::GetEffectiveAlpha() const {
    float alpha = std::clamp(Alpha, 0.0f, 1.0f);
    for (const scene::Transform* t = GetTransform().TryGetParent(); t && alpha > 0.0f; t = t->TryGetParent())
        if (const auto* above = t->GetGameObject().TryGetComponent<Canvas>())
            alpha *= std::clamp(above->Alpha, 0.0f, 1.0f);
    return alpha;
}

void Canvas::Fields(scene::FieldVisitor& v) {
    v.Field("SortOrder", SortOrder);
    v.Field("ReferenceResolution", Scaler.ReferenceResolution);
    v.Field("ScreenMatchMode", Scaler.Mode);
    v.Field("MatchWidthOrHeight", Scaler.MatchWidthOrHeight);
    v.Field("Alpha", Alpha, {0.0, 1.0});
}

void RectTransform::Fields(scene::FieldVisitor& v) {
    v.Field("AnchorMin", Layout.AnchorMin);
    v.Field("AnchorMax", Layout.AnchorMax);
    v.Field("Pivot", Layout.Pivot);
    v.Field("AnchoredPosition", Layout.AnchoredPosition);
    v.Field("SizeDelta", Layout.SizeDelta);
}

void Image::Fields(scene::FieldVisitor& v) {
    v.Field("Sprite", Sprite, render::components::ImageSpritePath);
    v.Field("Color", Color);
    v.Field("Type", Type);
    v.Field("FillMethod", FillMethod);
    v.Field("FillOrigin", FillOrigin);
    v.Field("FillAmount", FillAmount);
    v.Field("RaycastTarget", RaycastTarget);
}

void Text::Fields(scene::FieldVisitor& v) {
    v.Field("Text", Value);
    v.Field("FontSize", FontSize);
    v.Field("Color", Color);
    v.Field("Alignment", Alignment);
    v.Field("VerticalAlignment", VerticalAlignment);
    v.Field("Shadow", Shadow);
    v.Field("Outline", Outline);
    v.Field("OutlineColor", OutlineColor);
    v.Field("OutlineWidth", OutlineWidth, {0.0, 0.5});
    v.Field("RaycastTarget", RaycastTarget);
}

// Interactable is tested again here, so a button switched off while it is held makes no sound and
// raises no event on release.
void Button::OnPointerClick(const scene::PointerEventData&) {
    if (!Interactable) return;
    // Traced before the handlers run, so the click comes before whatever it causes.
    if (Trace::Get().IsOpen()) Trace::Get().Emit("click", {{"object", GetGameObject().GetName()}});
    audio::Audio::Get().Play(audio::SoundEffect::Button);
    OnClick.Invoke();
}

void Button::Fields(scene::FieldVisitor& v) {
    v.Field("Interactable", Interactable);
    v.Field("PressedTint", PressedTint);
    v.Field("PressedScale", PressedScale);
    v.Field("OnClick", OnClick);
}

// Ordering the bounds first keeps std::clamp valid for a reversed range such as 10 to 0. With
// whole numbers on 0 to 10, 3.6 becomes 4 and 12.4 becomes 10.
void Slider::SetValue(float value) {
    float v = std::clamp(value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
    if (WholeNumbers) v = std::round(v);
    if (v == Value) return;
    // Stored before the event, so handlers that call GetValue see the new value.
    Value = v;
    OnValueChanged.Invoke();
}

// Works for reversed ranges too: 7.5 on 10 to 0 is -2.5 / -10 = 0.25. An empty range gives 0
// instead of dividing by zero.
float Slider::GetNormalizedValue() const {
    if (MaxValue == MinValue) return 0.0f;
    return std::clamp((Value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

// Uses the rectangle of the last layout. With X 100 and Width 400, a pointer at 200 is a quarter
// of the way, so 0 to 10 gives 2.5; positions beyond either end give that end's value.
void Slider::SetFromPointer(float displayX) {
    if (!Interactable) return;
    const auto* rect = TryGetComponent<RectTransform>();
    if (!rect || rect->GetScreenRect().Width <= 0) return;
    const Rect& r = rect->GetScreenRect();
    SetValue(MinValue + std::clamp((displayX - r.X) / r.Width, 0.0f, 1.0f) * (MaxValue - MinValue));
}

void Slider::Fields(scene::FieldVisitor& v) {
    // The visitor gets the member itself, not SetValue, so a value set this way raises no
    // OnValueChanged.
    v.Field("Value", Value);
    v.Field("MinValue", MinValue);
    v.Field("MaxValue", MaxValue);
    v.Field("WholeNumbers", WholeNumbers);
    v.Field("Interactable", Interactable);
    v.Field("ShowHandle", ShowHandle);
    v.Field("TrackColor", TrackColor);
    v.Field("FillColor", FillColor);
    v.Field("HandleColor", HandleColor);
    v.Field("OnValueChanged", OnValueChanged);
}

} // namespace platform::ui::components
