#include "autoplay/AimControl.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {
// The game takes the centre in whole pixels, rounding toward zero.
float Centre(int width) {
    return static_cast<float>(width / 2);
}
} // namespace

float AimControl::AngleFor(float x) const {
    if (_width <= 0) return 0.0f;
    const float angle = ((_sensitivity * -10.0f) * (x - Centre(_width))) / static_cast<float>(_width);
    return std::clamp(angle, -MaxAngle, MaxAngle);
}

float AimControl::PointerXFor(float degrees) const {
    if (_width <= 0) return 0.0f;
    if (_sensitivity == 0.0f) return Centre(_width);
    const float wanted = std::clamp(degrees, -MaxAngle, MaxAngle);
    const float x = Centre(_width) - wanted * static_cast<float>(_width) / (_sensitivity * 10.0f);
    // Half a pixel in from the edges: a pointer exactly on the border is outside some displays.
    return std::clamp(x, 0.5f, static_cast<float>(_width) - 0.5f);
}

float AimControl::GetReach() const {
    return std::min(std::abs(AngleFor(0.5f)), std::abs(AngleFor(static_cast<float>(_width) - 0.5f)));
}

} // namespace autoplay
