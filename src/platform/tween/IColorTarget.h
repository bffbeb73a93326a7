#pragma once

#include "platform/scene/Color.h"

namespace platform::tween {

/// Something with one colour that tweens and animation clips may change (a renderer's material
/// colour, a UI image's tint). Implemented by scene components or assets, which are Objects, so
/// a tween can tell through a weak reference when the owner is gone.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual scene::Color GetColor() const = 0;
    virtual void SetColor(const scene::Color& color) = 0;
};

} // namespace platform::tween
