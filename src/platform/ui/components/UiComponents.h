#pragma once
// The UI as scene components. A Canvas object's subtree is the UI: objects with a RectTransform
// are laid out inside their parent's rectangle (scaled from the canvas's reference resolution;
// the object's Transform local x, y moves it further, in canvas units, which is how panels slide),
// and drawn parent first, siblings in order. The UI system (UiSystem.h) lays out, draws and
// dispatches the pointer; these types only hold what scene files set.

#include "platform/render/Font.h"
#include "platform/render/QuadList.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/tween/IColorTarget.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <string_view>

namespace platform::ui::components {

/// The root of a UI tree, covering the display.
class Canvas final : public scene::Component {
public:
    int SortOrder = 0; ///< higher is drawn later and gets the pointer first
    CanvasScaler Scaler;
    /// Opacity of everything the canvas draws, 0..1; multiplied by the canvases above it, so a
    /// screen fades as one piece.
    float Alpha = 1.0f;

    /// Alpha times the Alpha of every canvas above this one.
    float GetEffectiveAlpha() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;
};

/// The canvas's pointer raycaster: while disabled, the canvas is shown but taps go through it.
class GraphicRaycaster final : public scene::Component {};

/// Where an object sits in its parent rectangle (see platform::ui::RectTransform).
class RectTransform final : public scene::Component {
public:
    ui::RectTransform Layout;

    /// Where the last layout put it, in display pixels.
    const Rect& GetScreenRect() const { return _screenRect; }
    void SetScreenRect(const Rect& r) { _screenRect = r; }
    void Fields(scene::FieldVisitor& v) override;

private:
    Rect _screenRect;
};

/// A coloured (or sprite) rectangle; with Type "Filled" only FillAmount of it shows.
class Image final : public scene::Component, public tween::IColorTarget {
public:
    /// A built-in sprite ("rounded", "disc", "ring", "hand", "white") or a PNG under assets/;
    /// empty draws plain colour.
    std::string Sprite;
    scene::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    /// 0 simple, 1 sliced (rounded corners keep their size), 2 filled.
    int Type = 0;
    /// Filled images: 0 horizontal, 1 vertical.
    int FillMethod = 0;
    int FillOrigin = 0; ///< 0 from the left / bottom, 1 from the right / top
    float FillAmount = 1.0f;
    bool RaycastTarget = true;

    scene::Color GetColor() const override { return Color; }
    void SetColor(const scene::Color& color) override { Color = color; }
    void Fields(scene::FieldVisitor& v) override;
};

/// A text label inside the object's rectangle.
class Text final : public scene::Component, public tween::IColorTarget {
public:
    std::string Value;
    float FontSize = 64.0f; ///< canvas units per line
    scene::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    /// 0 left, 1 centre, 2 right.
    int Alignment = 1;
    /// 0 top, 1 middle, 2 bottom.
    int VerticalAlignment = 1;
    bool Shadow = true; ///< a soft drop shadow, which keeps white text readable on bright art
    /// A ring of OutlineColor around every glyph: readable on a background that varies (the 3D
    /// scene behind a HUD), since the glyph then always meets the outline colour.
    bool Outline = false;
    scene::Color OutlineColor{0.05f, 0.07f, 0.16f, 1.0f};
    float OutlineWidth = 0.06f; ///< fraction of the font size
    bool RaycastTarget = false;

    /// Replaces the text, reusing storage (no allocation once it is long enough).
    void SetText(std::string_view text) { Value.assign(text.data(), text.size()); }
    const std::string& GetText() const { return Value; }
    scene::Color GetColor() const override { return Color; }
    void SetColor(const scene::Color& color) override { Color = color; }
    void Fields(scene::FieldVisitor& v) override;
};

/// Makes its object pressable: the object's Image darkens and shrinks a little while held, and
/// OnClick is raised when the pointer is released over it.
class Button final : public scene::Component {
public:
    bool Interactable = true;
    float PressedTint = 0.78f;
    float PressedScale = 0.96f;
    scene::Event OnClick;

    bool IsPressed() const { return _pressed; }

    bool HandlesPointerEvents() const override { return true; }
    void OnPointerDown(const scene::PointerEventData&) override { _pressed = Interactable; }
    void OnPointerUp(const scene::PointerEventData&) override { _pressed = false; }
    void OnPointerClick(const scene::PointerEventData&) override;
    void OnDisable() override { _pressed = false; }
    void Fields(scene::FieldVisitor& v) override;

private:
    bool _pressed = false;
};

/// A horizontal slider: track, fill up to the value and a round handle; pressing or dragging
/// along it sets the value. Also a plain progress bar with Interactable off.
class Slider final : public scene::Component {
public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    bool Interactable = true;
    bool ShowHandle = true;
    scene::Color TrackColor{0.0f, 0.0f, 0.0f, 0.25f};
    scene::Color FillColor{0.35f, 0.85f, 0.45f, 1.0f};
    scene::Color HandleColor{1.0f, 1.0f, 1.0f, 1.0f};
    scene::Event OnValueChanged;

    float GetValue() const { return Value; }
    /// Clamps (and rounds for whole numbers); raises OnValueChanged when the value changes.
    void SetValue(float value);
    float GetNormalizedValue() const;
    /// Sets the value from a display x position over the slider's rectangle.
    void SetFromPointer(float displayX);

    bool HandlesPointerEvents() const override { return Interactable; }
    void OnPointerDown(const scene::PointerEventData& e) override { SetFromPointer(e.Position.x); }
    void Fields(scene::FieldVisitor& v) override;

    float Value = 0.0f;
};

} // namespace platform::ui::components
