#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Image.h"

namespace platform::ui {

/// An image that can be pressed: darker and a little smaller while held, raising `OnClick` when
/// the pointer is released over it.
class Button : public Image {
public:
    explicit Button(std::string name = {});

    bool Interactable = true;
    float PressedTint = 0.78f;  ///< colour factor while held
    float PressedScale = 0.96f; ///< size factor while held
    glm::vec4 DisabledTint{0.7f, 0.7f, 0.7f, 0.6f};
    Event<> OnClick;

    bool IsPressed() const { return _pressed; }

    bool HandlesPointer() const override { return true; }
    void OnPointer(const PointerEvent& event) override;

protected:
    glm::vec4 GetDrawColor() const override;
    Rect GetDrawRect() const override;

private:
    bool _pressed = false;
};

} // namespace platform::ui
