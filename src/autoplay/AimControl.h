#pragma once
// How the launcher answers the finger: the aim angle comes from the pointer's horizontal position
// alone, scaled by the control sensitivity and the display width. The automatic player inverts
// that mapping to find where to hold the finger for the angle it wants.

namespace autoplay {

class AimControl {
public:
    /// `sensitivity`: the game's SensitivityOfControl; `width`: display width in whole pixels.
    AimControl(float sensitivity, int width) : _sensitivity(sensitivity), _width(width) {}

    /// The launcher's angle in degrees for a finger at display x (the game's own formula).
    float AngleFor(float x) const;
    /// A display x (inside the display) whose angle is as close as the display allows to
    /// `degrees`; the screen centre when the sensitivity is 0.
    float PointerXFor(float degrees) const;
    /// The widest angle either way a finger on the display can reach.
    float GetReach() const;

    static constexpr float MaxAngle = 85.0f;

private:
    float _sensitivity;
    int _width;
};

} // namespace autoplay
