#pragma once

#include <string_view>

namespace ui {

/// What a screen animation needs of an animation controller component: play a state from a
/// normalised time and say which clock it follows. Enabling and disabling go through the
/// component itself.
class IAnimController {
public:
    virtual ~IAnimController() = default;
    virtual void Play(std::string_view state, int layer, float normalizedTime) = 0;
    /// True when the controller advances in real time rather than game time.
    virtual bool IsUnscaledTime() const = 0;
};

} // namespace ui
