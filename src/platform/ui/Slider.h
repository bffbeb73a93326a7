#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Image.h"

namespace platform::ui {

/// A horizontal slider drawn as a rounded track, a fill up to the value and a round handle;
/// pressing or dragging along it sets the value.
class Slider : public Element {
public:
    explicit Slider(std::string name = {});

    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    bool Interactable = true;
    glm::vec4 TrackColor{0.0f, 0.0f, 0.0f, 0.25f};
    glm::vec4 FillColor{0.35f, 0.85f, 0.45f, 1.0f};
    glm::vec4 HandleColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool ShowHandle = true;
    const platform::render::Sprite* TrackSprite = nullptr; ///< not owned; rounded bars look best
    const platform::render::Sprite* HandleSprite = nullptr;
    Event<float> OnValueChanged;

    float GetValue() const { return _value; }
    /// Clamps (and rounds for whole numbers); raises OnValueChanged when the value changes.
    void SetValue(float value);
    /// 0..1 position of the value between MinValue and MaxValue.
    float GetNormalizedValue() const;

    bool HandlesPointer() const override { return Interactable; }
    void OnPointer(const PointerEvent& event) override;
    void Draw(DrawContext& context) const override;

private:
    float _value = 0.0f;
};

} // namespace platform::ui
